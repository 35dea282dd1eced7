// The OCR debug output as a scan produces it: the two debug files of every completed job and the
// preview of each, in a development build with saving on.
#include "AR/ScannerScanScene.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/BuildFlags.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/TemporaryFolder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Testing::Reading;
using testing::ElementsAre;
using testing::IsEmpty;

const Reading OldMillPlaque { "THE OLD MILL\n1862", 78.0f };

class ScannerScanDebug : public Testing::ScannerScanScene {
protected:
    void SetUp() override
    {
        ScannerScanScene::SetUp();
        _wasDevelopment = Platform::BuildFlags::IsDevelopment();
        Platform::BuildFlags::SetDevelopment(true);
        Platform::Folders::SetPersistentDataPath(_data.Path());
        Scanner().SaveDebugImages = true;
        Scanner().OnRectifiedPreview.Subscribe([this](const std::shared_ptr<Platform::Texture2D>& texture) {
            Previews.push_back(texture ? std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) : "none");
        });
    }

    void TearDown() override
    {
        Platform::Folders::SetPersistentDataPath({});
        Platform::BuildFlags::SetDevelopment(_wasDevelopment);
        ScannerScanScene::TearDown();
    }

    // A scan of 'Old Mill' with these readings, to its end.
    void Scan(std::vector<Reading> readings)
    {
        Script->Readings = std::move(readings);
        Script->Next = 0;
        Scanner().EnableSystem();
        Added({ Plaque() });
        RunScan();
        Scanner().DisableSystem();
    }

    // The debug files' names without their time of day, which must be six digits and a "_".
    std::vector<std::string> DebugFiles() const
    {
        std::vector<std::string> names;
        const std::filesystem::path folder = _data.Path() / "ocr_debug";
        if (!std::filesystem::exists(folder)) {
            return names;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const bool timed = name.size() > 7 && name[6] == '_'
                && std::all_of(name.begin(), name.begin() + 6, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
            names.push_back(timed ? name.substr(7) : name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The size of each preview raised: the job's output, 750 x 500 for the capture scene's plaque.
    std::vector<std::string> Previews;

private:
    Testing::TemporaryFolder _data;
    bool _wasDevelopment { false };
};

TEST_F(ScannerScanDebug, EveryCompletedJobWritesTwoFilesNamedFromTheCallCountAndRaisesOnePreview)
{
    // A faulted job, one that read nothing, and the reading that decides.
    Scan({ { {}, 0.0f, true, "engine lost" }, { std::nullopt, -1.0f, false }, OldMillPlaque });
    ASSERT_THAT(Found, ElementsAre("Old Mill"));
    ASSERT_EQ(JobsRun(), 3);
    EXPECT_THAT(DebugFiles(),
        ElementsAre("002_Old_Mill_frame.png", "002_Old_Mill_rectified.png", "003_Old_Mill_frame.png", "003_Old_Mill_rectified.png"));
    EXPECT_EQ(Log.Count("[OCR-DEBUG] saved:"), 2);
    EXPECT_THAT(Previews, ElementsAre("750x500", "750x500"));

    // The next scan's first job is the scanner's fourth call.
    Scan({ OldMillPlaque });
    EXPECT_THAT(Found, ElementsAre("Old Mill", "Old Mill"));
    ASSERT_EQ(DebugFiles().size(), 6u);
    EXPECT_EQ(DebugFiles()[4], "004_Old_Mill_frame.png");
    EXPECT_EQ(Previews.size(), 3u);
}

TEST_F(ScannerScanDebug, NothingIsWrittenWithSavingOffOrOutsideADevelopmentBuild)
{
    struct Case {
        const char* Name;
        bool Saving;
        bool Development;
    };
    for (const Case c : { Case { "saving off", false, true }, Case { "release build", true, false } }) {
        SCOPED_TRACE(c.Name);
        Scanner().SaveDebugImages = c.Saving;
        Platform::BuildFlags::SetDevelopment(c.Development);
        Previews.clear();
        Log.Clear();
        Scan({ OldMillPlaque });
        EXPECT_EQ(JobsRun(), 1);
        EXPECT_THAT(DebugFiles(), IsEmpty());
        EXPECT_FALSE(Log.Contains("[OCR-DEBUG]"));
        EXPECT_FALSE(Log.Contains("[OCR-GEOM]"));
        EXPECT_EQ(Previews.size(), 1u) << "the preview needs only its subscriber";
    }
}

} // namespace
