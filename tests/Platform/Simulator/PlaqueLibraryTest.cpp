// The authored reference-image library and the plaque faces made from it.
#include "AR/Story.h"
#include "Platform/Media/ClaimedSizePng.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Simulator/PlaqueLibrary.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Platform::PlaqueLibrary;
using testing::HasSubstr;

// Ties the library to the stories by name. The two sorted lists must be equal, so a story without
// an image and an image without a story both fail.
TEST(PlaqueLibrary, TheAuthoredLibraryHasOneSizedImageWithALegibleFacePerStory)
{
    std::vector<std::string> stories;
    for (const std::string& asset : Platform::ResourceStore::ListFolder("Stories", ".json")) {
        std::string error;
        // A story that can't be read is parsed as empty text, so it fails on the next line with
        // its asset named.
        const auto story = KelvarraAR::Story::FromJson(asset, Platform::ResourceStore::ReadText(asset).value_or(""), error);
        ASSERT_TRUE(story) << asset << ": " << error;
        stories.push_back(story->IdentifiableName);
    }
    ASSERT_EQ(stories.size(), 3u);

    const PlaqueLibrary library = PlaqueLibrary::Load();
    std::vector<std::string> names;
    for (const auto& entry : library.Entries()) {
        SCOPED_TRACE(entry.Name);
        names.push_back(entry.Name);
        ASSERT_TRUE(entry.Face);
        // 1200 pixels a metre.
        EXPECT_EQ(entry.Face->Width(), static_cast<int>(entry.Size.x * 1200.0f + 0.5f));
        EXPECT_EQ(entry.Face->Height(), static_cast<int>(entry.Size.y * 1200.0f + 0.5f));
        EXPECT_FALSE(entry.Title.empty());
        EXPECT_FALSE(entry.Inscription.empty());
        // Light text on a dark ground: mostly dark, with some bright strokes.
        std::vector<std::uint8_t> levels(entry.Face->Pixels().begin(), entry.Face->Pixels().end());
        // Puts the median in the middle without a full sort. A median under 60 means at least half
        // of the pixels are darker than that. The reordering doesn't affect the count that
        // follows.
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        EXPECT_LT(levels[levels.size() / 2], 60);
        // More than one pixel in fifty must be bright: for a 720 x 480 face, over 6912 of 345600.
        EXPECT_GT(std::count_if(levels.begin(), levels.end(), [](std::uint8_t v) { return v > 200; }), static_cast<long>(levels.size() / 50));
    }
    std::sort(names.begin(), names.end());
    std::sort(stories.begin(), stories.end());
    EXPECT_EQ(names, stories);

    const auto& reference = *library.ReferenceLibrary();
    ASSERT_EQ(reference.Count(), 3);
    for (const auto& image : reference.Images()) {
        EXPECT_TRUE(image.SizeSpecified) << image.Name;
        EXPECT_EQ(image.Size, library.Find(image.Name)->Size);
    }
    const auto plaque = library.Plaque("Old Mill", {});
    // Compares pointers: the plaque shares the library's face instead of holding a copy.
    EXPECT_EQ(plaque.Face, library.Find("Old Mill")->Face);
    // An unknown name throws here, so a misspelt plaque can't end up in a site without a face.
    EXPECT_THROW(library.Plaque("Old Windmill", {}), std::out_of_range);
}

// Points the resource root, which the whole process shares, at a temporary folder holding a
// content tree of its own. The root is put back in TearDown, before the folder member is
// destroyed, so it never names a deleted folder.
class LibraryFiles : public testing::Test {
protected:
    void SetUp() override
    {
        _previous = Platform::ResourceStore::Root();
        Platform::ResourceStore::SetRoot(Folder.Path() / "content");
        std::filesystem::create_directories(Folder.Path() / "content" / "ReferenceImages");
    }
    void TearDown() override { Platform::ResourceStore::SetRoot(_previous); }

    void WriteLibrary(const std::string& json) const { Testing::TemporaryFolder::Write(Folder.Path() / "content" / "ReferenceImages" / "library.json", json); }

    Testing::TemporaryFolder Folder;

private:
    std::filesystem::path _previous;
};

TEST_F(LibraryFiles, BadLibrariesFailWithTheirFaultNamed)
{
    Testing::TemporaryFolder::Write(Folder.Path() / "content" / "ReferenceImages" / "broken.png", "not a png");
    // Lies one level above the library's folder and does exist, so its case is refused for where
    // it is and not for being missing.
    Testing::TemporaryFolder::Write(Folder.Path() / "content" / "outside.png", "not a png");
    // Claims 30000 x 30000 pixels of 4 channels, 3.6 GB once decoded, so it has to be refused by
    // its stated size before memory is taken for it.
    Platform::FileSystem::WriteAllBytes(Folder.Path() / "content" / "ReferenceImages" / "huge.png", Testing::ClaimedSizePng(30000, 30000, 4));
    struct Case {
        const char* Json;
        const char* Fault;
    };
    // Each row has one fault and a part of the message that must name it. In the last row every
    // number is within its own range, but 90 m at 10000 pixels a metre is 900000 pixels a side, so
    // the product needs a check of its own.
    const Case cases[] = {
        { nullptr, "cannot be read" },
        { "{ \"Images\": [ ", "is not valid JSON" },
        // Too large for a double: not a syntax error, but still a library that cannot load.
        { R"({ "Images": [ { "Name": "A", "Width": 1e999, "Height": 0.4, "Title": "T" } ] })", "is not valid JSON" },
        { "{ \"Name\": \"x\" }", "has no list 'Images'" },
        { R"({ "Images": [ { "Width": 0.6, "Height": 0.4, "Title": "T" } ] })", "has an image without a 'Name'" },
        { R"({ "Images": [ { "Name": "A", "Height": 0.4, "Title": "T" } ] })", "has an image 'A' without a number 'Width'" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.01, "Height": 0.4, "Title": "T" } ] })", "whose 'Width' is not between 0.01 and 100 metres" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.6, "Height": 0.4 } ] })", "with neither an 'Image' nor a 'Title' or 'Inscription'" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.6, "Height": 0.4, "Title": "T", "Inscription": [ 1 ] } ] })", "whose 'Inscription' is not a list of strings" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.6, "Height": 0.4, "Title": "T" }, { "Name": "A", "Width": 0.6, "Height": 0.4, "Title": "T" } ] })", "names the image 'A' twice" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.6, "Height": 0.4, "Image": "../outside.png" } ] })", "whose file '../outside.png' is not a file in its folder" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.6, "Height": 0.4, "Image": "missing.png" } ] })", "whose file 'missing.png' is not a file in its folder" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.6, "Height": 0.4, "Image": "broken.png" } ] })", "whose face cannot be loaded" },
        { R"({ "Images": [ { "Name": "A", "Width": 0.6, "Height": 0.4, "Image": "huge.png" } ] })",
            "huge.png cannot be decoded: its 30000 x 30000 pixels are more than an image may have" },
        { R"({ "PixelsPerMetre": 5, "Images": [] })", "'PixelsPerMetre' that is not a number from 50 to 10000" },
        { R"({ "PixelsPerMetre": 10000, "Images": [ { "Name": "A", "Width": 90, "Height": 90, "Title": "T" } ] })", "too large to render" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Fault);
        // Null stands for a library file that doesn't exist. That case must stay first: the others
        // each write library.json over the last one and leave it there.
        if (c.Json) {
            WriteLibrary(c.Json);
        }
        try {
            // Only a runtime_error is caught. Another type, such as one let through from the JSON
            // parser, would escape and fail the test.
            PlaqueLibrary::Load();
            ADD_FAILURE() << "loaded";
        } catch (const std::runtime_error& error) {
            // The start of the message is the same for every fault and gives the file by its path
            // below the resource root.
            EXPECT_THAT(error.what(), HasSubstr("The plaque library 'ReferenceImages/library.json' "));
            EXPECT_THAT(error.what(), HasSubstr(c.Fault));
        }
    }
}

// A face from a PNG keeps the file's own pixels, 2 x 1 here, whatever PixelsPerMetre says. A text
// face is rendered at that density: 0.5 m x 0.25 m at 100 gives 50 x 25.
TEST_F(LibraryFiles, APngFaceBecomesGreyAndATextFaceFollowsThePixelsPerMetre)
{
    // 2 x 1 RGBA: pure green, and white at half opacity over black.
    const std::vector<std::uint8_t> rgba { 0, 255, 0, 255, 255, 255, 255, 128 };
    Platform::FileSystem::WriteAllBytes(Folder.Path() / "content" / "ReferenceImages" / "Face.png", Platform::PngCodec::Encode(rgba, 2, 1, 4));
    WriteLibrary(R"({ "Name": "Test", "PixelsPerMetre": 100, "Images": [
        { "Name": "Png", "Width": 0.5, "Height": 0.25, "Image": "Face.png" },
        { "Name": "Text", "Width": 0.5, "Height": 0.25, "Inscription": [ "ONE LINE" ] } ] })");
    const PlaqueLibrary library = PlaqueLibrary::Load();
    EXPECT_EQ(library.Name(), "Test");
    const auto& png = *library.Find("Png");
    EXPECT_EQ(png.ImageFile, "Face.png");
    ASSERT_EQ(png.Face->Width(), 2);
    // Green counts for 0.587 of the brightness: 0.587 * 255 = 149.7, rounded to 150. White at
    // alpha 128 over black is 255 * 128 / 255 = 128.
    EXPECT_EQ(std::vector<std::uint8_t>(png.Face->Pixels().begin(), png.Face->Pixels().end()), (std::vector<std::uint8_t> { 150, 128 }));
    const auto& text = *library.Find("Text");
    // No file name is kept for a face made from text, which tells the two kinds apart.
    EXPECT_EQ(text.ImageFile, std::nullopt);
    EXPECT_EQ(text.Face->Width(), 50);
    EXPECT_EQ(text.Face->Height(), 25);
}

// Sample takes a position from 0 to 1 across the face and a level, each level having half the
// texels of the one before on a side. LevelFor picks the level from how many texels fall on one
// pixel.
TEST(PlaqueFace, SamplesBilinearlyWithTheBorderRepeatedAndPicksCoarserLevelsForDistantPlaques)
{
    // 0 | 100 over 200 | 255, 64 x 64 so that it has levels.
    std::vector<std::uint8_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            pixels[static_cast<std::size_t>(y * 64 + x)] = y < 32 ? (x < 32 ? 0 : 100) : (x < 32 ? 200 : 255);
        }
    }
    const auto face = Platform::PlaqueFace::FromGray(64, 64, pixels);
    EXPECT_EQ(face->LevelCount(), 4) << "64, 32, 16 and 8 texels";
    // The corner lies half a texel outside the first texel's centre, so the border has to be
    // repeated; blending with anything else would change the value. The opposite corner is the
    // same.
    EXPECT_FLOAT_EQ(face->Sample(0.0f, 0.0f, 0), 0.0f);
    EXPECT_FLOAT_EQ(face->Sample(1.0f, 1.0f, 0), 255.0f);
    // 0.5 * 64 - 0.5 = 31.5, midway between column 31 with 0 and column 32 with 100.
    EXPECT_FLOAT_EQ(face->Sample(0.5f, 0.25f, 0), 50.0f) << "halfway across the vertical edge";
    // On the 8 x 8 level this falls at column 1.5 and row 5.5, well inside the lower left
    // quadrant, so no other value is mixed in.
    EXPECT_FLOAT_EQ(face->Sample(0.25f, 0.75f, 3), 200.0f) << "the coarsest level keeps the quadrants";
    EXPECT_EQ(face->LevelFor(0.5f), 0);
    EXPECT_EQ(face->LevelFor(1.9f), 0);
    // A level is taken once its full halving is reached: 1.9 still uses the finest and 2.0 the
    // next. Below 1 there is nothing finer than level 0, and 100 would ask for level 6 but is held
    // to the last, 3.
    EXPECT_EQ(face->LevelFor(2.0f), 1);
    EXPECT_EQ(face->LevelFor(100.0f), 3);
    // 64 x 63 needs 4032 values and gets 4096: the count must match exactly, so too many is
    // refused as well.
    EXPECT_THROW(Platform::PlaqueFace::FromGray(64, 63, pixels), std::invalid_argument);
    EXPECT_THROW(Platform::PlaqueFace::FromText("T", {}, 8, 64), std::invalid_argument);
}

} // namespace
