#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Services/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Testing::TemporaryFolder;

class FolderGalleryTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        gallery.SetPermission(GalleryPermission::Granted);
        TemporaryFolder::Write(source, "picture");
    }

    struct Result {
        bool Success { false };
        std::optional<std::string> Path;
        bool OnMainThread { false };
    };

    void Save(std::string_view fileName, const std::filesystem::path& file)
    {
        gallery.SaveImage(file, "KelvarraQX", fileName, [this](bool success, const std::optional<std::string>& path) {
            results.push_back({ success, path, MainThread::IsCurrent() });
        });
    }

    TemporaryFolder folder;
    std::filesystem::path source { folder.Path() / "temp.png" };
    FolderGallery gallery { folder.Path() / "gallery" };
    std::vector<Result> results;
};

TEST_F(FolderGalleryTest, AnswersThePermissionItIsSetToInTheNextFrame)
{
    for (const GalleryPermission permission : { GalleryPermission::Denied, GalleryPermission::Granted, GalleryPermission::ShouldAsk }) {
        gallery.SetPermission(permission);
        std::vector<GalleryPermission> answers;
        gallery.RequestImageWritePermission([&](GalleryPermission answer) { answers.push_back(answer); });
        EXPECT_TRUE(answers.empty());
        Steps(1);
        EXPECT_EQ(answers, (std::vector { permission }));
    }
}

TEST_F(FolderGalleryTest, CopiesTheFileIntoTheAlbumFolderAndCallsBackOnce)
{
    Save("KelvarraQX_20240131T154502.png", source);
    EXPECT_TRUE(results.empty());
    Steps(1);
    const auto saved = folder.Path() / "gallery" / "KelvarraQX" / "KelvarraQX_20240131T154502.png";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].Success);
    EXPECT_EQ(results[0].Path, saved.string());
    EXPECT_TRUE(results[0].OnMainThread);
    EXPECT_EQ(TemporaryFolder::Read(saved), "picture");
    EXPECT_TRUE(std::filesystem::exists(source)) << "the caller deletes its own file";
    Steps(2);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(FolderGalleryTest, ASecondItemOfTheSameNameIsKeptBesideTheFirst)
{
    Save("shot.png", source);
    Steps(1);
    TemporaryFolder::Write(source, "second");
    Save("shot.png", source);
    Save("shot.png", source);
    Steps(1);
    const auto album = folder.Path() / "gallery" / "KelvarraQX";
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[1].Path, (album / "shot (1).png").string());
    EXPECT_EQ(results[2].Path, (album / "shot (2).png").string());
    EXPECT_EQ(TemporaryFolder::Read(album / "shot.png"), "picture");
    EXPECT_EQ(TemporaryFolder::Read(album / "shot (1).png"), "second");
}

TEST_F(FolderGalleryTest, FailedSavesCallBackWithFalseAndNoPath)
{
    Save("missing.png", folder.Path() / "missing.png");
    gallery.SetPermission(GalleryPermission::ShouldAsk);
    Save("refused.png", source);
    Steps(1);
    ASSERT_EQ(results.size(), 2u);
    for (const Result& result : results) {
        EXPECT_FALSE(result.Success);
        EXPECT_EQ(result.Path, std::nullopt);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gallery" / "KelvarraQX" / "refused.png"));
}

TEST_F(FolderGalleryTest, RefusesNamesThatLeaveTheAlbum)
{
    const auto done = [](bool, const std::optional<std::string>&) { ADD_FAILURE() << "a refused call never calls back"; };
    for (const auto& [album, fileName] : std::vector<std::pair<std::string, std::string>> {
             { "KelvarraQX", "../escape.png" }, { "..", "shot.png" }, { "a/b", "shot.png" }, { "KelvarraQX", "" }, { "", "shot.png" } }) {
        EXPECT_THROW(gallery.SaveImage(source, album, fileName, done), std::invalid_argument) << album << " " << fileName;
    }
    Steps(1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "gallery"));
}

TEST_F(FolderGalleryTest, InstallingNoneRestoresTheDefaultGallery)
{
    auto mine = std::make_shared<FolderGallery>(folder.Path());
    const auto previous = Gallery::Install(mine);
    EXPECT_EQ(Gallery::Current(), mine);
    Gallery::Install(nullptr);
    auto fallback = std::dynamic_pointer_cast<FolderGallery>(Gallery::Current());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Permission(), GalleryPermission::Granted);
    Gallery::Install(previous);
}

} // namespace
