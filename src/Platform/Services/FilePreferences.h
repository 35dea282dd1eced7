#pragma once

#include "Platform/Services/IPreferences.h"

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Platform {

// The preferences store kept in one JSON file in a folder (the persistent data folder in the app).
// Writes stay in memory until Flush, which writes the whole store to a temporary file of its own in
// the same folder and renames it over the old file, so that a crash leaves either the old or the new
// file, never a half-written one. Saves hold an advisory lock on "<name>.lock" beside the file, so
// that processes sharing the folder save one after the other, and clear the temporary files that
// killed saves left. A file that cannot be parsed is moved aside as "<name>.corrupt" (or
// "<name>.corrupt.N" when that exists) with a warning, and the store starts empty. A file that can
// be neither read nor moved aside, or something else than a file in its place, is never written
// over. Main thread only.
//
// Format: { "<key>": { "int": 1 } | { "float": 0.5 } | { "float": "NaN" } | { "string": "text" } }.
class FilePreferences final : public IPreferences {
public:
    using Value = std::variant<int, float, std::string>;
    // Arrays and objects nested in one another that a file may hold; the format needs two.
    static constexpr int MaxDepth = 8;

    explicit FilePreferences(std::filesystem::path folder, std::string fileName = "preferences.json");

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue) const override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    std::optional<std::string> GetString(std::string_view key, std::optional<std::string> defaultValue) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    // A key or value that is not valid UTF-8 cannot be saved: it is refused with an error line.
    void SetString(std::string_view key, const std::optional<std::string>& value) override;
    // Failures are logged; the changes then stay in memory and the next Flush tries again.
    void Flush() override;

    const std::filesystem::path& FilePath() const { return _path; }

private:
    void Load();
    void Set(std::string_view key, Value value);
    bool Write(const std::string& text);

    std::filesystem::path _folder;
    std::filesystem::path _path;
    std::map<std::string, Value, std::less<>> _entries;
    bool _dirty { false };
    bool _writeBlocked { false };
};

} // namespace Platform
