// The bridge on the system's OCR library and the packaged English model.
#include "OCR/TesseractDriver.h"
#include "OCR/TesseractWrapper.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/PackagedFileRequest.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <algorithm>
#include <cstdint>
#include <functional>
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

// The tests read or copy this file and write their damaged variants elsewhere, since every test in
// the binary starts from the same intact model.
const fs::path PackagedModel = fs::path(KELVARRA_PACKAGED_DIR) / "tessdata" / "eng.traineddata";

// RenderPlaque sizes its buffer from these two and the callers pass the same pair to
// RecognizeGray, so buffer and stated size agree as long as both use the constants.
constexpr int PlaqueWidth = 800;
constexpr int PlaqueHeight = 200;

// Dark text on a light ground, one byte per pixel, as the OCR job hands over a warped plaque.
std::vector<std::uint8_t> RenderPlaque(const char* text)
{
    // CAIRO_FORMAT_RGB24 keeps each pixel in a native-endian 32-bit word with the top byte unused,
    // which is why the rows are read below as uint32_t and not as three bytes.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, PlaqueWidth, PlaqueHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.92, 0.90, 0.85);
    cairo_paint(cr);
    // A null text leaves the bare ground, which is how the blank image is made.
    if (text) {
        cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 60);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text, &extents);
        // The bearings are the offset from the pen position to the ink's top left corner, so
        // subtracting them centres the ink itself. With a height of 44 and a y_bearing of -44 the
        // baseline lands at (200 - 44) / 2 + 44 = 122, and the ink fills rows 78 to 122.
        cairo_move_to(cr, (PlaqueWidth - extents.width) / 2 - extents.x_bearing, (PlaqueHeight - extents.height) / 2 - extents.y_bearing);
        cairo_show_text(cr, text);
    }
    // Cairo requires a flush before the pixel memory is read directly; without it, pending drawing
    // might be absent from the data.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(PlaqueWidth) * PlaqueHeight);
    for (int y = 0; y < PlaqueHeight; ++y) {
        // The stride counts bytes and may exceed the width times four, so the row offset is added
        // to the byte pointer before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < PlaqueWidth; ++x) {
            // Bits 8 to 15 are the green channel, taken as the gray value without weighting: the
            // ground's 0.90 becomes about 230 and the text's 0.12 about 31.
            gray[static_cast<std::size_t>(y) * PlaqueWidth + x] = static_cast<std::uint8_t>((row[x] >> 8) & 0xFF);
        }
    }
    // The data pointer belongs to the surface, so both objects are released after the last pixel
    // has been copied into the vector.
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

// Init is given the folder that holds eng.traineddata, with a closing slash; the tests that use a
// temporary folder build the same form.
std::string PackagedFolder() { return PackagedModel.parent_path().string() + "/"; }

// One engine serves all the calls, so this also covers repeated recognition and a change of mode
// without a new Init.
TEST(TesseractEngine, ReadsARenderedPlaqueInEveryModeAndABlankImageAsEmpty)
{
    TesseractWrapper tesseract;
    ASSERT_TRUE(tesseract.Init("eng", PackagedFolder())) << tesseract.GetErrorMessage().value_or("");
    EXPECT_EQ(tesseract.GetErrorMessage(), std::nullopt);
    EXPECT_THAT(tesseract.Version(), StartsWith("5."));

    std::vector<std::uint8_t> plaque = RenderPlaque("OLD MILL 1820");
    // Bytes past width x height are not part of the image.
    plaque.resize(plaque.size() + 3 * PlaqueWidth, 0);
    // Page segmentation modes in Tesseract's numbering: 3 is fully automatic, 6 takes the image as
    // one uniform block and 11 looks for sparse text.
    for (int pageSegMode : { 3, 6, 11 }) {
        SCOPED_TRACE(pageSegMode);
        std::optional<std::string> text;
        // Declared anew for each mode, so a value left by the previous mode cannot satisfy the
        // checks.
        float confidence = 0.0f;
        ASSERT_TRUE(tesseract.RecognizeGray(plaque, PlaqueWidth, PlaqueHeight, pageSegMode, text, confidence));
        EXPECT_EQ(Trimmed(text), "OLD MILL 1820");
        EXPECT_GT(confidence, 50.0f);
        EXPECT_LE(confidence, 100.0f);
    }

    std::optional<std::string> text;
    float confidence = 0.0f;
    // Finding no text counts as success: the call returns true and sets the text to an empty
    // string, which differs from the nullopt of a failed call.
    EXPECT_TRUE(tesseract.RecognizeGray(RenderPlaque(nullptr), PlaqueWidth, PlaqueHeight, 6, text, confidence));
    EXPECT_EQ(text, "");
}

TEST(TesseractEngine, InitFailsOnAMissingOrDamagedLanguageFile)
{
    const std::vector<std::uint8_t> model = Platform::FileSystem::ReadAllBytes(PackagedModel);
    struct Case {
        const char* Name;
        // How many leading bytes of the model to write. No value means that no file is written at
        // all, while 0 writes a file without content.
        std::optional<std::size_t> Keep;
    };
    for (const Case& c : { Case { "missing", std::nullopt }, Case { "empty", 0 }, Case { "truncated", model.size() / 3 } }) {
        SCOPED_TRACE(c.Name);
        Testing::TemporaryFolder folder;
        if (c.Keep) {
            // The span covers the first Keep bytes of the model, so the truncated file starts with
            // a valid beginning and breaks off after a third.
            Platform::FileSystem::WriteAllBytes(folder.Path() / "eng.traineddata", std::span(model.data(), *c.Keep));
        }
        TesseractWrapper tesseract;
        EXPECT_FALSE(tesseract.Init("eng", folder.Path().string() + "/"));
        EXPECT_THAT(tesseract.GetErrorMessage().value_or(""), StartsWith("TessAPIInit failed. Output: "));

        std::optional<std::string> text;
        float confidence = 0.0f;
        // Recognition after a failed Init must return false and set the confidence to -1. It
        // starts at 0 here, so the -1 can come from nowhere but the call.
        EXPECT_FALSE(tesseract.RecognizeGray(RenderPlaque("OLD MILL"), PlaqueWidth, PlaqueHeight, 6, text, confidence))
            << "the rejected engine is closed";
        EXPECT_EQ(confidence, -1.0f);
    }
}

// A colour plaque: a line of text, and under it a scribble that the library takes for a word it is
// unsure of. Rows from the top, in the texture's format.
constexpr int ColourWidth = 900;
constexpr int ColourHeight = 300;
// A row between the two drawings. The text stands on baseline 120, and the highest scribble points
// lie at 230 - 30 - 10 = 190, with the stroke's width and pointed corners still below row 170. The
// highlight test uses it to tell the text's half from the scribble's.
constexpr int ScribbleTop = 170;

// Draws the same picture on each call with the same format, so a second texture can serve as the
// untouched original after the engine has drawn on the first.
std::shared_ptr<Platform::Texture2D> RenderColourPlaque(Platform::TextureFormat format)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, ColourWidth, ColourHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.92, 0.90, 0.85);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.12, 0.12, 0.12);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 60);
    cairo_move_to(cr, 60, 120);
    cairo_show_text(cr, "OLD MILL 1820");
    cairo_set_line_width(cr, 7.5);
    cairo_move_to(cr, 60, 230);
    for (int i = 0; i < 12; ++i) {
        // A zigzag, 15 pixels to the right per step: odd points rise by 30 and the remainder by 3
        // adds 0, 5 or 10, which makes the peaks uneven. Point 4 is (120, 225), point 5 is (135,
        // 190) and point 6 is (150, 230).
        cairo_line_to(cr, 60 + i * 15, 230 - (i % 2 ? 30 : 0) - (i % 3) * 5);
    }
    cairo_stroke(cr);
    cairo_surface_flush(surface);

    auto texture = Platform::Texture2D::Create(ColourWidth, ColourHeight, format);
    const int bytesPerPixel = Platform::BytesPerPixel(format);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < ColourHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < ColourWidth; ++x) {
            // Texture rows are addressed as packed without padding, unlike cairo's rows with their
            // stride. With 4 bytes per pixel, pixel (10, 2) starts at (2 * 900 + 10) * 4 = 7240.
            std::uint8_t* pixel = texture->Pixels().data() + (static_cast<std::size_t>(y) * ColourWidth + x) * bytesPerPixel;
            // The cairo word holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the
            // casts cut off the bits above. Alpha is set to opaque because the word's top byte has
            // no meaning.
            const std::uint8_t rgba[4] = { static_cast<std::uint8_t>(row[x] >> 16), static_cast<std::uint8_t>(row[x] >> 8),
                static_cast<std::uint8_t>(row[x]), 255 };
            // Copying bytesPerPixel bytes lets one array serve both formats: a 3-byte pixel simply
            // drops the alpha. A format with more than 4 bytes would read past the array.
            std::copy_n(rgba, bytesPerPixel, pixel);
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return texture;
}

// Bounds in pixels with all four edges inclusive: Right and Bottom are the last column and row
// that belong to the piece, so a single pixel has Left equal to Right.
struct Frame {
    int Left { 0 };
    int Top { 0 };
    int Right { 0 };
    int Bottom { 0 };
};

// The pure green pixels of a texture, gathered into their connected pieces' bounds.
std::vector<Frame> GreenPieces(const Platform::Texture2D& texture)
{
    const int width = texture.Width();
    const int height = texture.Height();
    const int bytesPerPixel = Platform::BytesPerPixel(texture.Format());
    // Looks at the first three bytes and ignores alpha, so it works for both the 3-byte and the
    // 4-byte format.
    const auto green = [&](int x, int y) {
        const std::uint8_t* p = texture.Pixels().data() + (static_cast<std::size_t>(y) * width + x) * bytesPerPixel;
        return p[0] == 0 && p[1] == 255 && p[2] == 0;
    };
    // A pixel is marked when it is pushed, not when it is popped. Each one therefore enters the
    // stack at most once, even when several neighbours reach it.
    std::vector<bool> seen(static_cast<std::size_t>(width) * height, false);
    std::vector<Frame> pieces;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[static_cast<std::size_t>(y) * width + x] || !green(x, y)) {
                continue;
            }
            Frame piece { x, y, x, y };
            std::vector<std::pair<int, int>> stack { { x, y } };
            seen[static_cast<std::size_t>(y) * width + x] = true;
            // A flood fill with its own stack instead of recursion, so a large piece cannot
            // exhaust the call stack. It widens the bounds by each pixel it takes off.
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                piece = { std::min(piece.Left, px), std::min(piece.Top, py), std::max(piece.Right, px), std::max(piece.Bottom, py) };
                // Only the four direct neighbours connect. Pieces that touch at a corner stay
                // separate, while frames that share an edge would merge into one and lower the
                // count.
                for (const auto& [nx, ny] : { std::pair { px + 1, py }, std::pair { px - 1, py }, std::pair { px, py + 1 }, std::pair { px, py - 1 } }) {
                    // The range checks must come first: they keep the index into seen and the
                    // pixel read inside the texture.
                    if (nx >= 0 && ny >= 0 && nx < width && ny < height && !seen[static_cast<std::size_t>(ny) * width + nx] && green(nx, ny)) {
                        seen[static_cast<std::size_t>(ny) * width + nx] = true;
                        stack.push_back({ nx, ny });
                    }
                }
            }
            // Pieces come in the order in which the row-by-row scan meets their first pixel. A
            // frame that starts at row 68 precedes one at row 70, wherever they stand from left to
            // right, so callers cannot match them to words by index.
            pieces.push_back(piece);
        }
    }
    return pieces;
}

TEST(TesseractEngine, ReadsAColourTextureAndFramesTheWordsItIsSureOf)
{
    TesseractWrapper tesseract;
    ASSERT_TRUE(tesseract.Init("eng", PackagedFolder())) << tesseract.GetErrorMessage().value_or("");
    for (const Platform::TextureFormat format : { Platform::TextureFormat::RGBA32, Platform::TextureFormat::RGB24 }) {
        SCOPED_TRACE(static_cast<int>(format));
        const auto texture = RenderColourPlaque(format);
        // Recognize draws its frames into the texture it is given, so the ink check further down
        // needs a second rendering that has not been drawn on.
        const auto original = RenderColourPlaque(format);
        // Shows that the picture has no pure green of its own, so every piece found later was
        // drawn by Recognize.
        ASSERT_TRUE(GreenPieces(*texture).empty());

        Testing::LogCapture log;
        // Each accepted word is followed by a space, including the last. The scribble is missing
        // from the text although it is logged.
        EXPECT_EQ(tesseract.Recognize(texture), "OLD MILL 1820 ");
        EXPECT_EQ(tesseract.GetHighlightedTexture(), texture);
        // Every word is logged; the scribble with a confidence under the limit.
        const std::vector<std::string> lines = log.Texts();
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_THAT(lines[0], StartsWith("OLD -> "));
        EXPECT_THAT(lines[1], StartsWith("MILL -> "));
        EXPECT_THAT(lines[2], StartsWith("1820 -> "));
        // The 4 skips the separator " -> " itself, and stoi reads the number after it: "ab -> 23"
        // gives 23.
        EXPECT_LT(std::stoi(lines[3].substr(lines[3].find(" -> ") + 4)), TesseractWrapper::MinimumConfidence) << lines[3];

        // Three hollow frames, 3 pixels wide, around all the ink of the line and none round the scribble.
        const std::vector<Frame> frames = GreenPieces(*texture);
        // Also shows that neighbouring frames do not touch, as GreenPieces would join them. The
        // count must hold before the loops below say anything.
        ASSERT_EQ(frames.size(), 3u);
        const int bytesPerPixel = Platform::BytesPerPixel(format);
        const auto pixel = [&](const Platform::Texture2D& t, int x, int y) {
            return t.Pixels().data() + (static_cast<std::size_t>(y) * ColourWidth + x) * bytesPerPixel;
        };
        for (const Frame& frame : frames) {
            EXPECT_LT(frame.Bottom, ScribbleTop);
            // Samples the middle of each side at depths 0, 1 and 2. With Left at 60, columns 60,
            // 61 and 62 must be green. Testing the green byte alone is enough, as the ground has
            // about 230 there and the ink about 31.
            for (int inset = 0; inset < 3; ++inset) {
                EXPECT_EQ(pixel(*texture, frame.Left + inset, (frame.Top + frame.Bottom) / 2)[1], 255);
                EXPECT_EQ(pixel(*texture, frame.Right - inset, (frame.Top + frame.Bottom) / 2)[1], 255);
                EXPECT_EQ(pixel(*texture, (frame.Left + frame.Right) / 2, frame.Top + inset)[1], 255);
                EXPECT_EQ(pixel(*texture, (frame.Left + frame.Right) / 2, frame.Bottom - inset)[1], 255);
            }
            // The first pixel diagonally inside the border: a frame thicker than 3 pixels, or a
            // filled one, would turn it green.
            const std::uint8_t* inside = pixel(*texture, frame.Left + 3, frame.Top + 3);
            EXPECT_FALSE(inside[0] == 0 && inside[1] == 255 && inside[2] == 0) << "drawn inwards, 3 pixels wide";
        }
        for (int y = 0; y < ScribbleTop; ++y) {
            for (int x = 0; x < ColourWidth; ++x) {
                // Red below 128 counts as ink: the ground is at about 235 and the text at about
                // 31, so the darker half of the smoothed edges is included.
                if (pixel(*original, x, y)[0] >= 128) {
                    continue;
                }
                const bool framed = std::any_of(frames.begin(), frames.end(),
                    [x, y](const Frame& f) { return x >= f.Left && x <= f.Right && y >= f.Top && y <= f.Bottom; });
                // An assertion that ends the test at the first stray pixel, which keeps one
                // misplaced frame from reporting thousands of failures.
                ASSERT_TRUE(framed) << "ink at " << x << "," << y;
            }
        }
    }
}

// The language-data install into a fresh persistent data folder, from a packaged folder of its own
// (so that this test is the first to read it), through the platform's file request, which takes
// no worker.
class TesseractInstall : public Testing::LoopFixture {
protected:
    // Replaces the process-wide worker pool and folders, which TearDown must put back. The data
    // folder is left uncreated so that the first run has to make it, while the packaged folder is
    // created because copy_file does not create parents.
    void SetUp() override
    {
        LoopFixture::SetUp();
        _previous = Platform::WorkerPool::Install(Workers);
        Platform::Folders::SetPersistentDataPath(Data);
        Platform::FileSystem::CreateDirectory(Packaged.parent_path());
        fs::copy_file(PackagedModel, Packaged);
        Platform::Folders::SetPackagedDataPath(Package.Path());
    }
    void TearDown() override
    {
        // Runs after every test of the fixture and has to come before the previous executor is put
        // back. A task handed to the pool would show up in this queue.
        EXPECT_EQ(Workers->PendingCount(), 0u) << "the install takes no worker";
        Platform::Folders::SetPersistentDataPath({});
        Platform::Folders::SetPackagedDataPath({});
        Platform::WorkerPool::Install(_previous);
        LoopFixture::TearDown();
    }

    // One run of the app's setup: the log lines of Setup itself and of the frames that follow.
    struct Run {
        // Keeping the two lists apart shows whether a step ran inside Setup or had to wait for
        // later frames.
        std::vector<Line> AtSetup;
        std::vector<Line> Afterwards;
        int Completed { 0 };
        // Held so that the driver outlives RunSetup and can still be queried; an install stops
        // when its driver goes away.
        std::shared_ptr<TesseractDriver> Driver;

        // Joins the lists in the order in which the lines were logged, for tests that don't care
        // where Setup began to wait.
        std::vector<Line> All() const
        {
            std::vector<Line> all = AtSetup;
            all.insert(all.end(), Afterwards.begin(), Afterwards.end());
            return all;
        }
    };
    // Runs enough frames for the whole read. The integer division drops a partial chunk, so 2 is
    // added: a file of 10.5 chunks gets 10 + 2 = 12 frames, 11 for its chunks and one to spare.
    // The count comes from the intact model and so also covers a truncated one.
    Run RunSetup()
    {
        Run run;
        run.Driver = TesseractDriver::Create();
        Testing::LogCapture log;
        run.Driver->Setup([&completed = run.Completed] { ++completed; });
        run.AtSetup = log.Lines();
        // Cleared after the copy, so Afterwards holds nothing from Setup itself.
        log.Clear();
        // The model is read a chunk a frame.
        Steps(static_cast<int>(fs::file_size(PackagedModel) / Platform::PackagedFileRequest::ChunkBytes) + 2);
        run.Afterwards = log.Lines();
        return run;
    }
    // Puts the level in front of warnings and errors and leaves other lines bare, so that
    // comparing strings checks the severity too.
    static std::vector<std::string> Texts(const std::vector<Line>& lines)
    {
        std::vector<std::string> texts;
        for (const Line& line : lines) {
            texts.push_back((line.Level == LogLevel::Error ? "error: " : line.Level == LogLevel::Warning ? "warning: " : "") + line.Text);
        }
        return texts;
    }
    // Goes further than "Init Successful": the installed model has to read a real image through
    // the driver.
    static void ExpectReads(TesseractDriver& driver)
    {
        std::optional<std::string> text;
        float confidence = 0.0f;
        EXPECT_TRUE(driver.RecognizeGray(RenderPlaque("OLD MILL 1820"), PlaqueWidth, PlaqueHeight, 6, text, confidence));
        EXPECT_EQ(Trimmed(text), "OLD MILL 1820");
    }

    Testing::TemporaryFolder Folder;
    Testing::TemporaryFolder Package;
    // Members are initialised in the order of their declaration, so the paths must stay below the
    // two temporary folders they are built from.
    const fs::path Packaged { Package.Path() / "tessdata" / "eng.traineddata" };
    const fs::path Data { Folder.Path() / "data" };
    const fs::path Installed { Data / "tessdata" / "eng.traineddata" };
    std::shared_ptr<Platform::ManualWorkerExecutor> Workers { std::make_shared<Platform::ManualWorkerExecutor>() };

private:
    std::shared_ptr<Platform::IWorkerExecutor> _previous;
};

TEST_F(TesseractInstall, TheFirstRunCopiesTheModelAndLaterRunsUseIt)
{
    Run first = RunSetup();
    EXPECT_EQ(Texts(first.AtSetup), (std::vector<std::string> { "Created tessdata directory at: " + (Data / "tessdata").string() }))
        << "Setup returns at the wait for the read";
    EXPECT_EQ(Texts(first.Afterwards),
        (std::vector<std::string> { "Copying eng.traineddata from " + Packaged.string() + " to " + Installed.string(),
            "Successfully copied eng.traineddata to " + Installed.string() + " (Size: " + std::to_string(fs::file_size(PackagedModel))
                + " bytes)",
            "Tessdata copying complete!", "Init Successful" }));
    EXPECT_EQ(first.Completed, 1);
    EXPECT_TRUE(first.Driver->DidSetup());
    EXPECT_EQ(Platform::FileSystem::ReadAllBytes(Installed), Platform::FileSystem::ReadAllBytes(PackagedModel));
    EXPECT_EQ(std::distance(fs::directory_iterator(Data / "tessdata"), fs::directory_iterator()), 1) << "no temporary file left";
    // Taken after the first install and compared at the end of the test, when two more setups have
    // run over the same file.
    const auto installedAt = fs::last_write_time(Installed);

    // Within the process the packaged copy's fingerprint is known: nothing is read.
    Run later = RunSetup();
    EXPECT_EQ(Texts(later.AtSetup),
        (std::vector<std::string> { "eng.traineddata already exists, skipping copy", "Tessdata copying complete!", "Init Successful" }))
        << "the whole setup runs within Setup";
    EXPECT_EQ(later.Completed, 1);
    // With the fingerprint known there is no read to wait for, so the frames after Setup have
    // nothing left to log.
    EXPECT_TRUE(later.Afterwards.empty());
    ExpectReads(*later.Driver);

    // A later launch reads the packaged copy once more to compare, and keeps the installed one.
    Testing::TemporaryFolder relaunched;
    fs::create_directories(relaunched.Path() / "tessdata");
    fs::copy_file(PackagedModel, relaunched.Path() / "tessdata" / "eng.traineddata");
    // The same bytes under a path not read before: what is known about the first packaged path
    // does not cover this one, so Setup has to wait for a read again.
    Platform::Folders::SetPackagedDataPath(relaunched.Path());
    Run launch = RunSetup();
    EXPECT_TRUE(launch.AtSetup.empty());
    EXPECT_EQ(Texts(launch.Afterwards),
        (std::vector<std::string> { "eng.traineddata already exists, skipping copy", "Tessdata copying complete!", "Init Successful" }));
    EXPECT_EQ(launch.Completed, 1);
    // The contents would be equal even after a needless copy; the write time is what shows that
    // neither later run replaced the file.
    EXPECT_EQ(fs::last_write_time(Installed), installedAt) << "not written again";
}

// A model garbled in its middle would make the library abort the process at every launch; one cut
// short or emptied would keep the OCR from ever starting.
TEST_F(TesseractInstall, ADamagedInstalledModelIsCopiedAgainBeforeTheEngineReadsIt)
{
    const std::vector<std::uint8_t> model = Platform::FileSystem::ReadAllBytes(PackagedModel);
    // 64 KiB in the middle of the recognizer's network, of the same size as the intact model.
    std::vector<std::uint8_t> garbled = model;
    // The garbled range ends at byte 265535, so this keeps the loop inside the vector.
    ASSERT_GT(model.size(), 300000u);
    for (std::size_t i = 200000; i < 200000 + 65536; ++i) {
        // XOR with a nonzero value changes every byte in the range, whatever it held: 0x00 becomes
        // 0x5A and 0xFF becomes 0xA5.
        garbled[i] = static_cast<std::uint8_t>(garbled[i] ^ 0x5A);
    }
    {
        Testing::TemporaryFolder folder;
        Platform::FileSystem::WriteAllBytes(folder.Path() / "eng.traineddata", garbled);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The abort happens in a child process, so the test itself goes on. The "threadsafe" style
        // starts the test binary anew for the child instead of continuing from a fork, and the
        // empty pattern accepts whatever the child prints.
        EXPECT_DEATH(TesseractWrapper().Init("eng", folder.Path().string() + "/"), "") << "the fault this guards against";
    }
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Damaged;
    };
    const std::vector<Case> cases {
        { "garbled in its middle", garbled },
        { "truncated", std::vector<std::uint8_t>(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(model.size() / 3)) },
        { "empty", {} },
        // Once the packaged fingerprint is known, the comparison needs no read.
        { "garbled again, compared with the known fingerprint", garbled },
    };
    // The cases run in order on one packaged path and one data folder. Each overwrites the good
    // model that the case before it had installed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Platform::FileSystem::CreateDirectory(Installed.parent_path());
        Platform::FileSystem::WriteAllBytes(Installed, c.Damaged);
        // Confirms that the damaged file is in place before the setup runs; otherwise a later
        // success would prove nothing.
        ASSERT_EQ(fs::file_size(Installed), c.Damaged.size());
        const Run run = RunSetup();
        EXPECT_EQ(Texts(run.All()),
            (std::vector<std::string> { "warning: eng.traineddata differs from the packaged copy, copying it again: " + Installed.string(),
                "Copying eng.traineddata from " + Packaged.string() + " to " + Installed.string(),
                "Successfully copied eng.traineddata to " + Installed.string() + " (Size: " + std::to_string(model.size()) + " bytes)",
                "Tessdata copying complete!", "Init Successful" }));
        EXPECT_EQ(run.Completed, 1);
        EXPECT_TRUE(Platform::FileSystem::ReadAllBytes(Installed) == model);
        ExpectReads(*run.Driver);
    }
}

TEST_F(TesseractInstall, WhenThePackagedModelIsUnusableTheInitFailsOnceNamingTheFile)
{
    const std::vector<std::uint8_t> model = Platform::FileSystem::ReadAllBytes(PackagedModel);
    struct Case {
        const char* Name;
        // Receives the path of an intact packaged copy and spoils it, after the copy has been made
        // and before the setup starts.
        std::function<void(const fs::path&)> Arrange;
        // Beginnings of the log lines expected between the first line and the closing two.
        std::vector<std::string> Before;
    };
    const std::vector<Case> cases {
        { "missing", [](const fs::path& packaged) { fs::remove(packaged); }, { "Failed to load eng.traineddata: " } },
        { "truncated",
            [&model](const fs::path& packaged) { Platform::FileSystem::WriteAllBytes(packaged, std::span(model.data(), model.size() / 3)); },
            { "Copying eng.traineddata from ", "Successfully copied eng.traineddata to " } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A package of its own: each case is read afresh.
        Testing::TemporaryFolder package;
        const fs::path packaged = package.Path() / "tessdata" / "eng.traineddata";
        fs::create_directories(packaged.parent_path());
        fs::copy_file(PackagedModel, packaged);
        Platform::Folders::SetPackagedDataPath(package.Path());
        // Without an installed model from the previous case, the setup depends on the packaged one
        // again.
        fs::remove_all(Data);
        c.Arrange(packaged);

        const Run run = RunSetup();
        const std::vector<Line> lines = run.All();
        // The 3 are the first line, which the loop skips with i + 1, the completion line and the
        // failure. The missing file gives 1 + 3 = 4 lines and the truncated one 2 + 3 = 5.
        ASSERT_EQ(lines.size(), c.Before.size() + 3);
        for (std::size_t i = 0; i < c.Before.size(); ++i) {
            EXPECT_THAT(lines[i + 1].Text, StartsWith(c.Before[i]));
        }
        EXPECT_EQ(lines[lines.size() - 2].Text, "Tessdata copying complete!");
        const Line& failure = lines.back();
        EXPECT_EQ(failure.Level, LogLevel::Error);
        EXPECT_THAT(failure.Text, StartsWith("TessAPIInit failed. Output: "));
        // The path named is the installed one that the engine was asked to open, even when the
        // packaged file is the cause.
        EXPECT_THAT(failure.Text, testing::HasSubstr(Installed.string()));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const Line& line) { return line.Text.starts_with("TessAPIInit failed"); }), 1);
        EXPECT_EQ(run.Completed, 0);
        EXPECT_FALSE(run.Driver->DidSetup());

        std::optional<std::string> text;
        float confidence = 0.0f;
        EXPECT_FALSE(run.Driver->RecognizeGray(RenderPlaque("OLD MILL"), PlaqueWidth, PlaqueHeight, 6, text, confidence));
        // Stays without a value, unlike the empty string for a blank image, so a caller can tell
        // an engine that is not ready from a plaque without text.
        EXPECT_EQ(text, std::nullopt);
        EXPECT_EQ(confidence, -1.0f);
    }
}

TEST_F(TesseractInstall, AnInstallErrorEndsTheSetupNamingThePathWithoutInitialisingOrALeftover)
{
    struct Case {
        const char* Name;
        std::function<void()> Arrange;
        // The path that the error text must contain. It is the model's path in both cases, also
        // where the obstacle is its parent.
        fs::path Named;
    };
    const std::vector<Case> cases {
        // A file where the folder should be: the copy cannot be written.
        { "the folder is a file", [&] { Testing::TemporaryFolder::Write(Data / "tessdata", "not a folder"); }, Installed },
        // A folder where the model should be is not removed: it may hold what is not ours.
        { "the model is a folder",
            [&] {
                fs::create_directories(Installed);
                Testing::TemporaryFolder::Write(Installed / "kept", "kept");
            },
            Installed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(Data);
        Platform::FileSystem::CreateDirectory(Data);
        c.Arrange();
        const Run run = RunSetup();
        const std::vector<Line> lines = run.All();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().Level, LogLevel::Error);
        EXPECT_THAT(lines.back().Text, StartsWith("The OCR language-data install ended by an exception: "));
        EXPECT_THAT(lines.back().Text, testing::HasSubstr(c.Named.string()));
        EXPECT_EQ(run.Completed, 0);
        // The driver's message comes from the engine's initialisation, so its absence shows that
        // the install error ended the setup earlier.
        EXPECT_EQ(run.Driver->GetErrorMessage(), std::nullopt) << "no initialisation was tried";
        // The one entry is "tessdata", be it the file or the folder, so nothing was left beside
        // it.
        EXPECT_EQ(std::distance(fs::directory_iterator(Data), fs::directory_iterator()), 1);
        // Holds for the second case alone. In the first the parent is a file, so the path does not
        // resolve and is_directory returns false.
        if (fs::is_directory(Installed)) {
            EXPECT_EQ(Testing::TemporaryFolder::Read(Installed / "kept"), "kept");
            EXPECT_EQ(std::distance(fs::directory_iterator(Data / "tessdata"), fs::directory_iterator()), 1) << "no temporary file left";
        }
    }
}

TEST_F(TesseractInstall, AnInstallWhoseDriverIsGoneOrWhoseFrameLoopIsResetDoesNothingMore)
{
    for (const bool reset : { false, true }) {
        SCOPED_TRACE(reset ? "frame loop reset" : "driver gone");
        Testing::LogCapture log;
        // Declared before the driver and so destroyed after it, because the callback kept by the
        // setup refers to it.
        int completed = 0;
        auto driver = TesseractDriver::Create();
        driver->Setup([&completed] { ++completed; });
        // Drops what Setup logged before it began to wait, so the check below covers just the time
        // after the interruption.
        log.Clear();
        if (reset) {
            // The read in progress is dropped with the frame loop, and the install with it.
            Loop().Reset();
        } else {
            driver.reset();
        }
        // Frames go on after the interruption to give any step still queued a chance to log,
        // complete or write.
        Steps(8);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(completed, 0);
        // Also leaves the second pass without an installed model, so it has to wait for the read
        // just as the first did.
        EXPECT_FALSE(fs::exists(Installed));
    }
}

} // namespace
