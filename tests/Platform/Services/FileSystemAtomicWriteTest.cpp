/*
 * Checks the atomic write by what a folder holds afterwards: the bytes under the target name, the
 * kind and mode of the file, and the full list of names. Comparing the whole list means a leftover
 * temporary file shows whatever it is called. The cases go from plain creation and replacement
 * through symlinks to targets that cannot be written.
 */
#include "Platform/Services/FileSystem.h"
#include "TemporaryFolder.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Platform::FileSystem;

// Directory iteration has no fixed order; the set sorts the names so that ElementsAre can list
// them alphabetically.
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
    // The 0 and 255 would expose any handling of the data as text or as a terminated string.
    const std::vector<std::uint8_t> first { 1, 2, 3, 0, 255 };
    FileSystem::WriteAllBytesAtomically(file, first);
    EXPECT_EQ(FileSystem::ReadAllBytes(file), first);

    // 1000 bytes give way to 2 below, so any tail of the old content would show.
    Testing::TemporaryFolder::Write(file, std::string(1000, 'x'));
    const std::vector<std::uint8_t> shorter { 9, 8 };
    FileSystem::WriteAllBytesAtomically(file, shorter);
    EXPECT_EQ(FileSystem::ReadAllBytes(file), shorter) << "replaced, not written over";
    // Empty input still leaves a file, of length 0.
    FileSystem::WriteAllBytesAtomically(file, {});
    EXPECT_EQ(FileSystem::Length(file), 0u);
    EXPECT_THAT(Names(folder.Path()), testing::ElementsAre("eng.traineddata"));
}

// A symlink planted under the name, to a file or to nowhere, gives way to the new file; what it
// points at is not written. The file is readable as a new file normally is.
TEST(FileSystemAtomicWrite, ReplacesASymlinkInsteadOfFollowingIt)
{
    Testing::TemporaryFolder folder;
    const fs::path victim = folder.Path() / "victim";
    Testing::TemporaryFolder::Write(victim, "keep");
    const fs::path toFile = folder.Path() / "a.png";
    const fs::path toNowhere = folder.Path() / "b.png";
    fs::create_symlink(victim, toFile);
    // Following this link would create "made", which the list of names below would reveal.
    fs::create_symlink(folder.Path() / "made", toNowhere);
    const std::vector<std::uint8_t> bytes { 1, 2, 3 };
    // The mode of a new file depends on the umask, so it is fixed here: 0666 without 022 is 0644,
    // the permissions expected below. The umask belongs to the whole process and is put back after
    // the writes.
    const mode_t previous = ::umask(022);
    FileSystem::WriteAllBytesAtomically(toFile, bytes);
    FileSystem::WriteAllBytesAtomically(toNowhere, bytes);
    ::umask(previous);
    EXPECT_EQ(Testing::TemporaryFolder::Read(victim), "keep");
    EXPECT_THAT(Names(folder.Path()), testing::ElementsAre("a.png", "b.png", "victim"));
    for (const fs::path& path : { toFile, toNowhere }) {
        SCOPED_TRACE(path);
        // symlink_status looks at the entry itself; status would follow a link and report its
        // target.
        EXPECT_EQ(fs::symlink_status(path).type(), fs::file_type::regular);
        EXPECT_EQ(FileSystem::ReadAllBytes(path), bytes);
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    }
}

TEST(FileSystemAtomicWrite, AFailureNamesThePathKeepsWhatWasThereAndLeavesNoTemporaryFile)
{
    Testing::TemporaryFolder folder;
    // A folder in the way, with something in it, and a folder that does not exist.
    const fs::path inTheWay = folder.Path() / "eng.traineddata";
    fs::create_directory(inTheWay);
    // A folder with content cannot be replaced by renaming a file onto it.
    Testing::TemporaryFolder::Write(inTheWay / "kept", "kept");
    const fs::path noFolder = folder.Path() / "missing" / "eng.traineddata";
    for (const fs::path& path : { inTheWay, noFolder }) {
        SCOPED_TRACE(path);
        try {
            FileSystem::WriteAllBytesAtomically(path, std::vector<std::uint8_t>(64, 7));
            ADD_FAILURE() << "no error";
        } catch (const fs::filesystem_error& error) {
            // The error carries the path the caller passed, not the name of some temporary file.
            EXPECT_EQ(error.path1(), path);
        }
    }
    EXPECT_EQ(Testing::TemporaryFolder::Read(inTheWay / "kept"), "kept");
    // The absent "missing" folder was not created along the way either.
    EXPECT_THAT(Names(folder.Path()), testing::ElementsAre("eng.traineddata"));
}

} // namespace
