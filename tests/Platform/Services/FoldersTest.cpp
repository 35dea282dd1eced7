/*
 * Checks how the application's folders are chosen, from environment variables or from explicit
 * settings, and then the whole-file operations of FileSystem. Both the environment and the folder
 * settings are shared by the whole process, so the tests put them back: ScopedEnvironment does so
 * in its destructor, and the settings are reset with empty paths.
 */
#include "TemporaryFolder.h"

#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Platform::FileSystem;
using Platform::Folders;

// Sets an environment variable for the test's life.
class ScopedEnvironment {
public:
    // A null value removes the variable for the scope, which differs from setting it to an empty
    // string.
    ScopedEnvironment(const char* name, const char* value) : _name(name)
    {
        // Copied into a string because a later setenv or unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment()
    {
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than left empty.
        if (_old) {
            ::setenv(_name, _old->c_str(), 1);
        } else {
            ::unsetenv(_name);
        }
    }

private:
    // Just the pointer is kept, so the name must outlive the object; string literals do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(Folders, PersistentDataFollowsXdgDataHomeOrTheHomeFolder)
{
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(Folders::DefaultPersistentDataPath(), fs::path("/srv/data/kelvarra"));
    }
    ScopedEnvironment home("HOME", "/home/visitor");
    // A relative path, an empty value and an unset variable all fall back to the home folder. The
    // cast gives the list one element type, since a bare nullptr would stop it from being deduced.
    for (const char* ignored : { "relative/data", "", static_cast<const char*>(nullptr) }) {
        ScopedEnvironment data("XDG_DATA_HOME", ignored);
        EXPECT_EQ(Folders::DefaultPersistentDataPath(), fs::path("/home/visitor/.local/share/kelvarra"));
    }
    // The folder above it is left unchecked, as it may depend on the machine.
    EXPECT_EQ(Folders::DefaultTemporaryCachePath().filename(), "kelvarra");
}

TEST(Folders, ASettingMovesAFolderWhichIsMadeWhenAskedFor)
{
    Testing::TemporaryFolder root;
    Folders::SetPersistentDataPath(root.Path() / "data");
    Folders::SetTemporaryCachePath(root.Path() / "cache");
    Folders::SetPackagedDataPath(root.Path() / "packaged");
    // The folder does not exist until this getter is called; the next check sees it made.
    EXPECT_EQ(Folders::PersistentDataPath(), root.Path() / "data");
    EXPECT_TRUE(fs::is_directory(root.Path() / "data"));
    EXPECT_EQ(Folders::TemporaryCachePath(), root.Path() / "cache");
    EXPECT_TRUE(fs::is_directory(root.Path() / "cache"));
    EXPECT_EQ(Folders::PackagedDataPath(), root.Path() / "packaged");

    // An empty path drops the setting. The settings outlive this test, so later code would
    // otherwise still be pointed at its temporary root.
    Folders::SetPersistentDataPath({});
    Folders::SetTemporaryCachePath({});
    Folders::SetPackagedDataPath({});
    EXPECT_EQ(Folders::PackagedDataPath(), fs::path(KELVARRA_PACKAGED_DIR));
}

TEST(FileSystem, WholeFileOperationsAndTheirFailures)
{
    Testing::TemporaryFolder root;
    const fs::path folder = root.Path() / "tessdata";
    const fs::path file = folder / "eng.traineddata";
    const std::vector<std::uint8_t> bytes { 0, 1, 2, 255 };

    EXPECT_THROW(FileSystem::WriteAllBytes(file, bytes), fs::filesystem_error) << "no folder yet";
    FileSystem::CreateDirectory(folder);
    // Repeated on purpose: an existing folder is not an error.
    FileSystem::CreateDirectory(folder);
    FileSystem::WriteAllBytes(file, bytes);
    EXPECT_TRUE(FileSystem::Exists(file));
    EXPECT_EQ(FileSystem::Length(file), 4u);
    EXPECT_EQ(FileSystem::ReadAllBytes(file), bytes);
    FileSystem::WriteAllBytes(file, std::vector<std::uint8_t> { 9 });
    EXPECT_EQ(FileSystem::ReadAllBytes(file), std::vector<std::uint8_t> { 9 }) << "replaced, not appended";

    EXPECT_TRUE(FileSystem::Delete(file));
    // Deleting a missing file reports false, whereas reading it or asking its length throws.
    EXPECT_FALSE(FileSystem::Delete(file));
    EXPECT_FALSE(FileSystem::Exists(file));
    EXPECT_THROW(FileSystem::ReadAllBytes(file), fs::filesystem_error);
    EXPECT_THROW(FileSystem::Length(file), fs::filesystem_error);
    FileSystem::WriteAllBytes(folder / "blocked", bytes);
    // An existing path is accepted just when it is a folder, so a regular file there raises an
    // error.
    EXPECT_THROW(FileSystem::CreateDirectory(folder / "blocked"), fs::filesystem_error) << "a file stands there";
}

} // namespace
