#include "Platform/Services/FilePreferences.h"

#include "Platform/Core/Log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Platform {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float ParseFloat(const Json& value)
{
    if (value.is_number()) {
        return static_cast<float>(value.get<double>());
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") {
            return std::numeric_limits<float>::quiet_NaN();
        }
        if (text == "Infinity") {
            return std::numeric_limits<float>::infinity();
        }
        if (text == "-Infinity") {
            return -std::numeric_limits<float>::infinity();
        }
    }
    throw Malformed("a float entry holds " + value.dump());
}

Json FloatToJson(float value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    return static_cast<double>(value);
}

FilePreferences::Value ParseEntry(const std::string& key, const Json& entry)
{
    if (!entry.is_object() || entry.size() != 1) {
        throw Malformed("the entry '" + key + "' is not one typed value");
    }
    const auto only = entry.begin();
    const std::string& kind = only.key();
    const Json& value = only.value();
    if (kind == "int") {
        if (!value.is_number_integer()) {
            throw Malformed("the int entry '" + key + "' is not an integer");
        }
        const bool inRange = value.is_number_unsigned()
            ? value.get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
            : value.get<long long>() >= std::numeric_limits<int>::min() && value.get<long long>() <= std::numeric_limits<int>::max();
        if (!inRange) {
            throw Malformed("the int entry '" + key + "' is out of range");
        }
        const long long number = value.get<long long>();
        return static_cast<int>(number);
    }
    if (kind == "float") {
        return ParseFloat(value);
    }
    if (kind == "string") {
        if (!value.is_string()) {
            throw Malformed("the string entry '" + key + "' is not a string");
        }
        return value.get<std::string>();
    }
    throw Malformed("the entry '" + key + "' has the unknown kind '" + kind + "'");
}

bool IsValidUtf8(std::string_view text)
{
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

std::string SystemError(int error) { return std::error_code(error, std::generic_category()).message(); }

fs::path CorruptPath(const fs::path& path)
{
    fs::path candidate = path;
    candidate += ".corrupt";
    std::error_code error;
    for (int n = 1; fs::exists(candidate, error); ++n) {
        candidate = path;
        candidate += fmt::format(".corrupt.{}", n);
    }
    return candidate;
}

} // namespace

FilePreferences::FilePreferences(fs::path folder, std::string fileName)
    : _folder(std::move(folder)), _path(_folder / fileName)
{
    Load();
}

void FilePreferences::Load()
{
    std::error_code error;
    if (!fs::exists(_path, error)) {
        if (error) {
            _writeBlocked = true;
            Log::Error(fmt::format("[Preferences] Could not look for {}: {}; the preferences start empty and are not saved.",
                _path.string(), error.message()));
        }
        return;
    }
    errno = 0;
    std::ifstream in(_path, std::ios::binary);
    std::string text;
    if (in) {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (!in && !in.eof()) {
        _writeBlocked = true;
        Log::Error(fmt::format("[Preferences] Could not read {}: {}; the preferences start empty and are not saved over it.",
            _path.string(), SystemError(errno != 0 ? errno : EIO)));
        return;
    }
    try {
        const Json document = Json::parse(text);
        if (!document.is_object()) {
            throw Malformed("the document is not an object");
        }
        std::map<std::string, Value, std::less<>> entries;
        for (const auto& [key, entry] : document.items()) {
            entries.emplace(key, ParseEntry(key, entry));
        }
        _entries = std::move(entries);
    } catch (const std::exception& malformed) {
        const fs::path aside = CorruptPath(_path);
        fs::rename(_path, aside, error);
        if (error) {
            _writeBlocked = true;
            Log::Error(fmt::format("[Preferences] {} is malformed ({}) and could not be moved aside: {}; the preferences start "
                                   "empty and are not saved over it.",
                _path.string(), malformed.what(), error.message()));
            return;
        }
        Log::Warning(fmt::format("[Preferences] {} is malformed ({}); it was moved aside to {} and the preferences start empty.",
            _path.string(), malformed.what(), aside.string()));
    }
}

bool FilePreferences::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

int FilePreferences::GetInt(std::string_view key, int defaultValue) const
{
    const auto it = _entries.find(key);
    const int* value = it == _entries.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

float FilePreferences::GetFloat(std::string_view key, float defaultValue) const
{
    const auto it = _entries.find(key);
    const float* value = it == _entries.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::optional<std::string> FilePreferences::GetString(std::string_view key, std::optional<std::string> defaultValue) const
{
    const auto it = _entries.find(key);
    const std::string* value = it == _entries.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? std::optional<std::string>(*value) : defaultValue;
}

void FilePreferences::SetInt(std::string_view key, int value) { Set(key, value); }

void FilePreferences::SetFloat(std::string_view key, float value) { Set(key, value); }

void FilePreferences::SetString(std::string_view key, const std::optional<std::string>& value)
{
    Set(key, value.value_or(std::string()));
}

void FilePreferences::Set(std::string_view key, Value value)
{
    const std::string* text = std::get_if<std::string>(&value);
    if (!IsValidUtf8(key)) {
        Log::Error("[Preferences] A preference key is not valid UTF-8 and cannot be saved; the value was not stored.");
        return;
    }
    if (text && !IsValidUtf8(*text)) {
        Log::Error(fmt::format("[Preferences] The value for '{}' is not valid UTF-8 and cannot be saved; it was not stored.", key));
        return;
    }
    _entries.insert_or_assign(std::string(key), std::move(value));
    _dirty = true;
}

void FilePreferences::Flush()
{
    if (!_dirty) {
        return;
    }
    if (_writeBlocked) {
        Log::Error(fmt::format("[Preferences] Not saving over {}, which could not be read or moved aside; the changes stay in memory.",
            _path.string()));
        return;
    }
    Json document = Json::object();
    for (const auto& [key, value] : _entries) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>) {
                    document[key] = Json { { "int", v } };
                } else if constexpr (std::is_same_v<V, float>) {
                    document[key] = Json { { "float", FloatToJson(v) } };
                } else {
                    document[key] = Json { { "string", v } };
                }
            },
            value);
    }
    if (Write(document.dump(2) + "\n")) {
        _dirty = false;
    }
}

bool FilePreferences::Write(const std::string& text)
{
    std::error_code error;
    fs::create_directories(_folder, error);
    fs::path temporary = _path;
    temporary += ".tmp";
    const auto fail = [&](const char* step, int code) {
        Log::Error(fmt::format("[Preferences] Could not save {} ({}: {}); the changes stay in memory.", _path.string(), step,
            SystemError(code)));
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail("open", errno);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            ::close(fd);
            return fail("write", code);
        }
        written += static_cast<std::size_t>(n);
    }
    // The bytes must be on disk before the rename makes them the store.
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail("fsync", code);
    }
    if (::close(fd) != 0) {
        return fail("close", errno);
    }
    if (::rename(temporary.c_str(), _path.c_str()) != 0) {
        return fail("rename", errno);
    }
    // Makes the rename itself durable; a failure here leaves a whole file either way.
    const int folder = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace Platform
