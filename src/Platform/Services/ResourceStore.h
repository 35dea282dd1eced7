#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The packaged, read-only resources (layouts, images, story assets, tutorial pages), addressed by
// names relative to the content folder such as "Stories/OldMill.json". A name that would leave the
// content folder is refused.
class ResourceStore {
public:
    static const std::filesystem::path& Root();
    // Tests and the app's options may point the store at another folder.
    static void SetRoot(std::filesystem::path root);

    // The file's full path, or none when the name is unsafe or no such file exists.
    static std::optional<std::filesystem::path> Resolve(std::string_view name);
    static std::optional<std::string> ReadText(std::string_view name);
    static std::optional<std::vector<unsigned char>> ReadBytes(std::string_view name);
    // Names of the files directly in a folder with the given extension (".json"; empty for all),
    // sorted ordinally, so the order is the same on every machine.
    static std::vector<std::string> ListFolder(std::string_view folder, std::string_view extension = {});

    static bool IsSafeName(std::string_view name);
};

} // namespace Platform
