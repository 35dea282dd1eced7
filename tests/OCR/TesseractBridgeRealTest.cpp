// The bridge on the system's OCR library and the packaged English model.
#include "OCR/TesseractDriver.h"
#include "OCR/TesseractWrapper.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Platform::LogLevel;
using testing::StartsWith;
using Line = Testing::LogCapture::Line;

const fs::path PackagedModel = fs::path(KELVARRA_PACKAGED_DIR) / "tessdata" / "eng.traineddata";

constexpr int PlaqueWidth = 800;
constexpr int PlaqueHeight = 200;

// Dark text on a light ground, one byte per pixel, as the OCR job hands over a warped plaque.
std::vector<std::uint8_t> RenderPlaque(const char* text)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PlaqueWidth, PlaqueHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.92, 0.90, 0.85);
    cairo_paint(cr);
    if (text) {
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 60);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text, &extents);
        cairo_move_to(cr, (PlaqueWidth - extents.width) / 2 - extents.x_bearing, (PlaqueHeight - extents.height) / 2 - extents.y_bearing);
        cairo_show_text(cr, text);
    }
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(PlaqueWidth) * PlaqueHeight);
    for (int y = 0; y < PlaqueHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < PlaqueWidth; ++x) {
            gray[static_cast<std::size_t>(y) * PlaqueWidth + x] = static_cast<std::uint8_t>((row[x] >> 8) & 0xFF);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return gray;
}

std::string Trimmed(const std::optional<std::string>& text)
{
    std::string s = text.value_or("<none>");
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) {
        s.pop_back();
    }
    return s;
}

std::string PackagedFolder() { return PackagedModel.parent_path().string() + "/"; }

TEST(TesseractEngine, ReadsARenderedPlaqueInEveryModeAndABlankImageAsEmpty)
{
    TesseractWrapper tesseract;
    ASSERT_TRUE(tesseract.Init("eng", PackagedFolder())) << tesseract.GetErrorMessage().value_or("");
    EXPECT_EQ(tesseract.GetErrorMessage(), std::nullopt);
    EXPECT_THAT(tesseract.Version(), StartsWith("5."));

    std::vector<std::uint8_t> plaque = RenderPlaque("OLD MILL 1820");
    // Bytes past width x height are not part of the image.
    plaque.resize(plaque.size() + 3 * PlaqueWidth, 0);
    for (int pageSegMode : { 3, 6, 11 }) {
        SCOPED_TRACE(pageSegMode);
        std::optional<std::string> text;
        float confidence = 0.0f;
        ASSERT_TRUE(tesseract.RecognizeGray(plaque, PlaqueWidth, PlaqueHeight, pageSegMode, text, confidence));
        EXPECT_EQ(Trimmed(text), "OLD MILL 1820");
        EXPECT_GT(confidence, 50.0f);
        EXPECT_LE(confidence, 100.0f);
    }

    std::optional<std::string> text;
    float confidence = 0.0f;
    EXPECT_TRUE(tesseract.RecognizeGray(RenderPlaque(nullptr), PlaqueWidth, PlaqueHeight, 6, text, confidence));
    EXPECT_EQ(text, "");
}

TEST(TesseractEngine, InitFailsOnAMissingOrDamagedLanguageFile)
{
    const std::vector<std::uint8_t> model = Platform::FileSystem::ReadAllBytes(PackagedModel);
    struct Case {
        const char* Name;
        std::optional<std::size_t> Keep;
    };
    for (const Case& c : { Case { "missing", std::nullopt }, Case { "empty", 0 }, Case { "truncated", model.size() / 3 } }) {
        SCOPED_TRACE(c.Name);
        Testing::TemporaryFolder folder;
        if (c.Keep) {
            Platform::FileSystem::WriteAllBytes(folder.Path() / "eng.traineddata", std::span(model.data(), *c.Keep));
        }
        TesseractWrapper tesseract;
        EXPECT_FALSE(tesseract.Init("eng", folder.Path().string() + "/"));
        EXPECT_THAT(tesseract.GetErrorMessage().value_or(""), StartsWith("TessAPIInit failed. Output: "));

        std::optional<std::string> text;
        float confidence = 0.0f;
        EXPECT_FALSE(tesseract.RecognizeGray(RenderPlaque("OLD MILL"), PlaqueWidth, PlaqueHeight, 6, text, confidence))
            << "the rejected engine is closed";
        EXPECT_EQ(confidence, -1.0f);
    }
}

// The language-data install into a fresh persistent data folder, with the packaged file read by a
// worker job that the test runs by hand.
class TesseractInstall : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        _previous = Platform::WorkerPool::Install(Reads);
        Platform::Folders::SetPersistentDataPath(Data);
    }
    void TearDown() override
    {
        Platform::Folders::SetPersistentDataPath({});
        Platform::Folders::SetPackagedDataPath({});
        Platform::WorkerPool::Install(_previous);
        LoopFixture::TearDown();
    }

    // One run of the app's setup: returns the log lines of Setup itself and of its whole end.
    struct Run {
        std::vector<Line> AtSetup;
        std::vector<Line> Afterwards;
        int Completed { 0 };
        std::shared_ptr<TesseractDriver> Driver;
    };
    Run RunSetup()
    {
        Run run;
        run.Driver = TesseractDriver::Create();
        Testing::LogCapture log;
        run.Driver->Setup([&completed = run.Completed] { ++completed; });
        run.AtSetup = log.Lines();
        log.Clear();
        Reads->RunAll();
        Steps(2);
        run.Afterwards = log.Lines();
        return run;
    }
    static std::vector<std::string> Texts(const std::vector<Line>& lines)
    {
        std::vector<std::string> texts;
        for (const Line& line : lines) {
            texts.push_back((line.Level == LogLevel::Error ? "error: " : "") + line.Text);
        }
        return texts;
    }

    Testing::TemporaryFolder Folder;
    const fs::path Data { Folder.Path() / "data" };
    const fs::path Installed { Data / "tessdata" / "eng.traineddata" };
    std::shared_ptr<Platform::ManualWorkerExecutor> Reads { std::make_shared<Platform::ManualWorkerExecutor>() };

private:
    std::shared_ptr<Platform::IWorkerExecutor> _previous;
};

TEST_F(TesseractInstall, TheFirstRunCopiesTheModelAndLaterRunsUseIt)
{
    Run first = RunSetup();
    EXPECT_EQ(Texts(first.AtSetup),
        (std::vector<std::string> { "Created tessdata directory at: " + (Data / "tessdata").string(),
            "Copying eng.traineddata from " + PackagedModel.string() + " to " + Installed.string() }))
        << "Setup returns at the wait for the read";
    EXPECT_EQ(Texts(first.Afterwards),
        (std::vector<std::string> { "Successfully copied eng.traineddata to " + Installed.string()
                + " (Size: " + std::to_string(fs::file_size(PackagedModel)) + " bytes)",
            "Tessdata copying complete!", "Init Successful" }));
    EXPECT_EQ(first.Completed, 1);
    EXPECT_TRUE(first.Driver->DidSetup());
    EXPECT_EQ(Platform::FileSystem::ReadAllBytes(Installed), Platform::FileSystem::ReadAllBytes(PackagedModel));
    EXPECT_EQ(std::distance(fs::directory_iterator(Data / "tessdata"), fs::directory_iterator()), 1) << "no partial file left";

    Run later = RunSetup();
    EXPECT_EQ(Texts(later.AtSetup),
        (std::vector<std::string> { "eng.traineddata already exists, skipping copy", "Tessdata copying complete!", "Init Successful" }))
        << "the whole setup runs within Setup";
    EXPECT_EQ(later.Completed, 1);
    EXPECT_TRUE(later.Afterwards.empty());

    std::optional<std::string> text;
    float confidence = 0.0f;
    EXPECT_TRUE(later.Driver->RecognizeGray(RenderPlaque("OLD MILL 1820"), PlaqueWidth, PlaqueHeight, 6, text, confidence));
    EXPECT_EQ(Trimmed(text), "OLD MILL 1820");
}

TEST_F(TesseractInstall, AnExistingDamagedModelIsNeverReplaced)
{
    const std::vector<std::uint8_t> model = Platform::FileSystem::ReadAllBytes(PackagedModel);
    const std::vector<std::uint8_t> damaged(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(model.size() / 3));
    Platform::FileSystem::CreateDirectory(Installed.parent_path());
    Platform::FileSystem::WriteAllBytes(Installed, damaged);

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        Run run = RunSetup();
        ASSERT_EQ(run.AtSetup.size(), 3u);
        EXPECT_EQ(run.AtSetup[0].Text, "eng.traineddata already exists, skipping copy");
        EXPECT_EQ(run.AtSetup[1].Text, "Tessdata copying complete!");
        EXPECT_EQ(run.AtSetup[2].Level, LogLevel::Error);
        EXPECT_THAT(run.AtSetup[2].Text, StartsWith("TessAPIInit failed. Output: "));
        EXPECT_EQ(run.Completed, 0);
        EXPECT_FALSE(run.Driver->DidSetup());
        EXPECT_EQ(Platform::FileSystem::ReadAllBytes(Installed), damaged);

        std::optional<std::string> text;
        float confidence = 0.0f;
        EXPECT_FALSE(run.Driver->RecognizeGray(RenderPlaque("OLD MILL"), PlaqueWidth, PlaqueHeight, 6, text, confidence));
        EXPECT_EQ(text, std::nullopt);
        EXPECT_EQ(confidence, -1.0f);
    }
}

TEST_F(TesseractInstall, AnUnreadablePackagedModelInstallsNothingAndLeavesOcrNotReady)
{
    Testing::TemporaryFolder emptyPackage;
    Platform::Folders::SetPackagedDataPath(emptyPackage.Path());
    Run run = RunSetup();
    EXPECT_EQ(run.AtSetup.size(), 2u);
    ASSERT_EQ(run.Afterwards.size(), 3u);
    EXPECT_EQ(run.Afterwards[0].Level, LogLevel::Error);
    EXPECT_THAT(run.Afterwards[0].Text, StartsWith("Failed to load eng.traineddata: "));
    EXPECT_GT(run.Afterwards[0].Text.size(), std::string("Failed to load eng.traineddata: ").size()) << "with the read's error";
    EXPECT_EQ(run.Afterwards[1].Text, "Tessdata copying complete!");
    EXPECT_THAT(run.Afterwards[2].Text, StartsWith("TessAPIInit failed. Output: "));
    EXPECT_EQ(run.Completed, 0);
    EXPECT_TRUE(fs::is_empty(Data / "tessdata"));
}

TEST_F(TesseractInstall, AnInstallErrorEndsTheSetupWithoutInitialisingOrALeftover)
{
    // A file where the folder should be: the copy cannot be written.
    Platform::FileSystem::CreateDirectory(Data);
    Testing::TemporaryFolder::Write(Data / "tessdata", "not a folder");
    Run run = RunSetup();
    EXPECT_EQ(Texts(run.AtSetup),
        (std::vector<std::string> { "Copying eng.traineddata from " + PackagedModel.string() + " to " + Installed.string() }));
    ASSERT_EQ(run.Afterwards.size(), 1u);
    EXPECT_EQ(run.Afterwards[0].Level, LogLevel::Error);
    EXPECT_THAT(run.Afterwards[0].Text, StartsWith("The OCR language-data install ended by an exception: "));
    EXPECT_EQ(run.Completed, 0);
    EXPECT_EQ(run.Driver->GetErrorMessage(), std::nullopt) << "no initialisation was tried";
    EXPECT_EQ(std::distance(fs::directory_iterator(Data), fs::directory_iterator()), 1);
}

TEST_F(TesseractInstall, AnInstallWhoseDriverIsGoneDoesNothingMore)
{
    Testing::LogCapture log;
    int completed = 0;
    auto driver = TesseractDriver::Create();
    driver->Setup([&completed] { ++completed; });
    driver.reset();
    log.Clear();
    Reads->RunAll();
    Steps(2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(fs::exists(Installed));
}

} // namespace
