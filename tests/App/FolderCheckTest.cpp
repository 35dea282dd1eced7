// The data and gallery folders are checked before a visit starts: one line names the folder and why.
#include "Platform/Services/TemporaryFolder.h"
#include "app/FolderCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Kelvarra::FolderCheck;

TEST(FolderCheck, NamesTheFolderThatCannotBeUsedAndWhy)
{
    Testing::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "a-file";
    std::ofstream(file) << "not a folder";
    const std::filesystem::path good = folder.Path() / "data";

    struct Case {
        std::filesystem::path Data;
        std::filesystem::path Gallery;
        std::string Problem;
    };
    // Root may write where the permission bits say no; a file in the way and /proc refuse anyone.
    const Case cases[] = {
        { good, {}, "" },
        { good, folder.Path() / "elsewhere" / "gallery", "" },
        { file / "data", {}, "The data folder '" + (file / "data").string() + "' cannot be made: " },
        { file, {}, "The data folder '" + file.string() + "' " },
        { "/proc/kelvarra-data", {}, "The data folder '/proc/kelvarra-data' cannot be made: " },
        { good, file / "gallery", "The gallery folder '" + (file / "gallery").string() + "' cannot be made: " },
        { good, "/proc", "The gallery folder '/proc' cannot be written: " },
    };
    for (const Case& c : cases) {
        Kelvarra::VisitOptions options;
        options.DataFolder = c.Data;
        options.GalleryFolder = c.Gallery;
        const auto problem = FolderCheck::Problem(options);
        if (c.Problem.empty()) {
            EXPECT_FALSE(problem) << c.Data << " " << c.Gallery << ": " << problem.value_or("");
        } else {
            ASSERT_TRUE(problem) << c.Data << " " << c.Gallery;
            EXPECT_THAT(*problem, testing::StartsWith(c.Problem));
            EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line";
        }
    }
    // The usable folders are made and left with nothing of the check in them.
    EXPECT_TRUE(std::filesystem::is_directory(good / "Gallery"));
    EXPECT_TRUE(std::filesystem::is_empty(good / "Gallery"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "elsewhere" / "gallery"));
}

} // namespace
