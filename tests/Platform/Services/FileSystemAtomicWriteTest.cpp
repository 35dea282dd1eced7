#include "Platform/Services/FileSystem.h"
#include "TemporaryFolder.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Platform::FileSystem;

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(FileSystemAtomicWrite, CreatesOrReplacesTheFileWholeAndLeavesNothingBeside)
{
    Testing::TemporaryFolder folder;
    const fs::path file = folder.Path() / "eng.traineddata";
    const std::vector<std::uint8_t> first { 1, 2, 3, 0, 255 };
    FileSystem::WriteAllBytesAtomically(file, first);
    EXPECT_EQ(FileSystem::ReadAllBytes(file), first);

    Testing::TemporaryFolder::Write(file, std::string(1000, 'x'));
    const std::vector<std::uint8_t> shorter { 9, 8 };
    FileSystem::WriteAllBytesAtomically(file, shorter);
    EXPECT_EQ(FileSystem::ReadAllBytes(file), shorter) << "replaced, not written over";
    FileSystem::WriteAllBytesAtomically(file, {});
    EXPECT_EQ(FileSystem::Length(file), 0u);
    EXPECT_THAT(Names(folder.Path()), testing::ElementsAre("eng.traineddata"));
}

TEST(FileSystemAtomicWrite, AFailureNamesThePathKeepsWhatWasThereAndLeavesNoTemporaryFile)
{
    Testing::TemporaryFolder folder;
    // A folder in the way, with something in it, and a folder that does not exist.
    const fs::path inTheWay = folder.Path() / "eng.traineddata";
    fs::create_directory(inTheWay);
    Testing::TemporaryFolder::Write(inTheWay / "kept", "kept");
    const fs::path noFolder = folder.Path() / "missing" / "eng.traineddata";
    for (const fs::path& path : { inTheWay, noFolder }) {
        SCOPED_TRACE(path);
        try {
            FileSystem::WriteAllBytesAtomically(path, std::vector<std::uint8_t>(64, 7));
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error& error) {
            EXPECT_EQ(error.path1(), path);
        }
    }
    EXPECT_EQ(Testing::TemporaryFolder::Read(inTheWay / "kept"), "kept");
    EXPECT_THAT(Names(folder.Path()), testing::ElementsAre("eng.traineddata"));
}

} // namespace
