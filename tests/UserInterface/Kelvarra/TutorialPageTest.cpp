/*
 * Checks how tutorial pages are read, from the real content, from JSON strings and from a folder
 * with faulty files. Single pages go through FromJson, which hands back its reason in a string;
 * whole folders go through LoadAll, which logs a line for a skipped file and carries on. The log
 * is captured before loading starts. The folder test also swaps the shared resource root, and
 * restores it before its assertions.
 */
#include "UserInterface/Kelvarra/TutorialPage.h"

#include "Platform/Media/Texture2D.h"
#include "Platform/Media/VideoClip.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using KelvarraUI::TutorialPage;

TEST(TutorialPage, TheAuthoredPagesLoadInListingOrderWithTheirClipsAndPlaceholders)
{
    Testing::LogCapture log;
    const auto pages = TutorialPage::LoadAll();
    // An assertion rather than an expectation, because the lines below index both pages.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(log.Texts().empty());

    const auto& scan = *pages[0]->VideoSequence;
    EXPECT_FALSE(pages[0]->Description.empty());
    ASSERT_TRUE(scan.hasStartVideo);
    // Checked before the entries are dereferenced; a null one ends the test here instead of
    // crashing it.
    ASSERT_TRUE(scan.StartVideoEntry && scan.LoopVideoEntry);
    EXPECT_EQ(scan.StartVideoEntry->Name(), "Tutorial_ScanIntro");
    EXPECT_EQ(scan.LoopVideoEntry->Name(), "Tutorial_ScanLoop");
    ASSERT_TRUE(scan.StartVideoEntry->LoadingPlaceHolder);
    EXPECT_EQ(scan.StartVideoEntry->LoadingPlaceHolder->Name, "VideoPlaceholder_Tutorial_ScanIntro");
    EXPECT_EQ(scan.StartVideoEntry->LoadingPlaceHolder->Width(), 375);
    EXPECT_EQ(scan.StartVideoEntry->LoadingPlaceHolder->Format(), Platform::TextureFormat::RGB24);

    const auto& place = *pages[1]->VideoSequence;
    EXPECT_FALSE(place.hasStartVideo);
    EXPECT_FALSE(place.StartVideoEntry);
    ASSERT_TRUE(place.LoopVideoEntry);
    EXPECT_EQ(place.LoopVideoEntry->Name(), "Tutorial_PlaceLoop");
    ASSERT_TRUE(place.LoopVideoEntry->LoadingPlaceHolder);
    EXPECT_EQ(place.LoopVideoEntry->LoadingPlaceHolder->Name, "VideoPlaceholder_Tutorial_PlaceLoop");
}

TEST(TutorialPage, APageIsRefusedWithTheReason)
{
    const std::string entry = R"({ "VideoClip": "Tutorial_ScanLoop" })";
    // Wraps a sequence in an otherwise valid page, so that only the sequence can be at fault.
    const auto page = [&](const std::string& sequence) {
        return R"({ "Title": "T", "Description": "D", "VideoSequence": )" + sequence + "}";
    };
    // One level deeper: "{}" becomes a page whose sequence is complete except for an empty loop
    // entry.
    const auto loopOnlyWith = [&](const std::string& loopEntry) {
        return page(R"({ "hasStartVideo": false, "LoopVideoEntry": )" + loopEntry + "}");
    };
    struct Case {
        std::string Json;
        std::string Error;
    };
    // Several rows have more than one fault and so fix the order of checking: the row without a
    // Title also lacks a VideoSequence, yet Title is the reason expected. 1e999 is too large for a
    // double and must count as invalid JSON, even in a field such as Order. Names with "../" would
    // lead back to a real file if simply joined to the folder, and must be refused all the same.
    const Case cases[] = {
        { "{", "it is not valid JSON" },
        { "[]", "it is not a JSON object" },
        { R"({ "Title": "T", "Description": "D", "Order": 1e999 })", "it is not valid JSON" },
        { R"({ "Description": "D" })", "the field 'Title' is missing" },
        { R"({ "Title": "T", "Description": 3 })", "the field 'Description' is not a string" },
        { R"({ "Title": "T", "Description": "D" })", "the field 'VideoSequence' is missing or not an object" },
        { page(R"({ "LoopVideoEntry": )" + entry + "}"), "the field 'VideoSequence.hasStartVideo' is missing or not true or false" },
        { page(R"({ "hasStartVideo": true, "LoopVideoEntry": )" + entry + "}"),
            "the field 'VideoSequence.StartVideoEntry' is missing or not an object" },
        { page(R"({ "hasStartVideo": false })"), "the field 'VideoSequence.LoopVideoEntry' is missing or not an object" },
        { loopOnlyWith("{}"), "the field 'VideoSequence.LoopVideoEntry.VideoClip' is missing" },
        { loopOnlyWith(R"({ "VideoClip": "Nothing" })"), "the clip 'Nothing' is not in the store" },
        { loopOnlyWith(R"({ "VideoClip": "../Videos/Tutorial_ScanLoop" })"), "the clip '../Videos/Tutorial_ScanLoop' is not in the store" },
        { loopOnlyWith(R"({ "VideoClip": "Tutorial_ScanLoop", "LoadingPlaceHolder": "Nothing" })"),
            "the placeholder image 'Nothing' is not in the store" },
        { loopOnlyWith(R"({ "VideoClip": "Tutorial_ScanLoop", "LoadingPlaceHolder": "../Images/VideoPlaceholder_Tutorial_ScanLoop" })"),
            "the placeholder image '../Images/VideoPlaceholder_Tutorial_ScanLoop' is not in the store" },
        { loopOnlyWith(R"({ "VideoClip": "Tutorial_ScanLoop", "LoadingPlaceHolder": 1 })"),
            "the field 'VideoSequence.LoopVideoEntry.LoadingPlaceHolder' is not a string" },
    };
    for (const Case& c : cases) {
        std::string error;
        Testing::LogCapture log;
        EXPECT_FALSE(TutorialPage::FromJson(c.Json, error)) << c.Json;
        // Only the beginning is compared, so a reason may go on with details, such as where
        // parsing stopped.
        EXPECT_TRUE(error.starts_with(c.Error)) << c.Json << "\n" << error;
    }

    // Without a placeholder the video cache captures the first frame; a start entry is ignored
    // without a start video.
    std::string error;
    // The 5 is no object and would be refused if hasStartVideo were true, as a row above shows for
    // a missing entry.
    const auto loopOnly
        = TutorialPage::FromJson(page(R"({ "hasStartVideo": false, "StartVideoEntry": 5, "LoopVideoEntry": )" + entry + "}"), error);
    ASSERT_TRUE(loopOnly) << error;
    EXPECT_FALSE(loopOnly->VideoSequence->LoopVideoEntry->LoadingPlaceHolder);
    EXPECT_FALSE(loopOnly->VideoSequence->StartVideoEntry);
}

TEST(TutorialPage, AFaultyFileIsSkippedAndTheOthersLoad)
{
    Testing::TemporaryFolder root;
    const auto real = Platform::ResourceStore::Root();
    for (const char* folder : { "Videos", "Images" }) {
        // The copied pages name real clips and placeholders, which must be found under the
        // temporary root too.
        std::filesystem::create_directory_symlink(real / folder, root.Path() / folder);
    }
    const auto pages = root.Path() / "TutorialPages";
    std::filesystem::create_directory(pages);
    // Copied in reverse and renamed, so that the page order expected below can come only from the
    // file names, with 02 left free for a broken file between two good ones.
    std::filesystem::copy_file(real / "TutorialPages" / "02_PlaceObject.json", pages / "03_Place.json");
    std::filesystem::copy_file(real / "TutorialPages" / "01_ScanPlaque.json", pages / "01_Scan.json");
    Testing::TemporaryFolder::Write(pages / "02_Broken.json", R"({ "Title": "Broken" })");
    // The number fails while parsing, so the reason is invalid JSON and not a Description of the
    // wrong type.
    Testing::TemporaryFolder::Write(pages / "04_Huge.json", R"({ "Title": "Huge", "Description": 1e999 })");
    Testing::TemporaryFolder::Write(pages / "notes.txt", "not a page");
    Platform::ResourceStore::SetRoot(root.Path());

    Testing::LogCapture log;
    const auto loaded = TutorialPage::LoadAll();
    // Restored before the assertions, since a failing one would leave later tests with a root that
    // is about to be deleted.
    Platform::ResourceStore::SetRoot(real);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->VideoSequence->LoopVideoEntry->Name(), "Tutorial_ScanLoop");
    EXPECT_EQ(loaded[1]->VideoSequence->LoopVideoEntry->Name(), "Tutorial_PlaceLoop");
    const auto lines = log.Texts();
    // One line each for 02 and 04; notes.txt must be passed over without a word.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[TutorialPage] Skipped tutorial page 'TutorialPages/02_Broken.json': the field 'Description' is missing");
    EXPECT_TRUE(lines[1].starts_with("[TutorialPage] Skipped tutorial page 'TutorialPages/04_Huge.json': it is not valid JSON")) << lines[1];
}

} // namespace
