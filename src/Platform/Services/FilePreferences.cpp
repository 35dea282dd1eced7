/*
 * Keeps typed preferences in memory and stores them as one JSON object, in which each key maps to
 * an object with a single kind and value. The constructor loads the file; getters and setters then
 * work on the map alone, and Flush writes the whole map through Write when something was set. Two
 * flags steer saving: _dirty marks changes not yet on disk, and _writeBlocked stops saves over a
 * path that could not be read or moved aside. Problems with the file or a rejected value are
 * logged, not thrown to the caller.
 */
#include "Platform/Services/FilePreferences.h"

#include "Platform/Core/Log.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Platform {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// How long a save waits for another process's save to end.
constexpr std::chrono::seconds LockWait { 2 };

// Thrown by the parsing helpers for content that is valid JSON but not a valid store; Load catches
// it together with the JSON library's own errors.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

float ParseFloat(const std::string& key, const Json& value)
{
    if (value.is_number()) {
        return static_cast<float>(value.get<double>());
    }
    if (value.is_string()) {
        // JSON has no number for these three, so FloatToJson writes them as strings. The match is
        // exact: "nan" or "1.5" as a string is malformed.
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
    // Only the kind: the value itself may be huge or deep.
    throw Malformed(fmt::format("the float entry '{}' holds {} {}", key, value.is_array() || value.is_object() ? "an" : "a", value.type_name()));
}

Json FloatToJson(float value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // A double holds every float exactly, so the value comes back unchanged after the cast in
    // ParseFloat.
    return static_cast<double>(value);
}

// Reads one entry such as {"int": 5}. The kind must match the value, with no conversion: {"int":
// 5.0} is malformed. One bad entry throws and so rejects the whole document.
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
        // The JSON library keeps non-negative integers as unsigned. They are compared as unsigned,
        // because 18446744073709551615 read as signed would become -1 and pass; 2147483648 is
        // refused as one above the largest int.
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
        return ParseFloat(key, value);
    }
    if (kind == "string") {
        if (!value.is_string()) {
            throw Malformed("the string entry '" + key + "' is not a string");
        }
        return value.get<std::string>();
    }
    throw Malformed("the entry '" + key + "' has the unknown kind '" + kind + "'");
}

// Uses the serialiser itself as the test: dump throws type_error on invalid UTF-8, so what passes
// here can also be written by Flush.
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

// Refuses a document nested deeper than the store allows while it is parsed, before anything walks
// it recursively.
bool BoundedNesting(int depth, Json::parse_event_t event, Json&)
{
    // The outermost object starts at depth 0, so MaxDepth nested levels pass and the next one
    // throws out of the parser.
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) && depth >= FilePreferences::MaxDepth) {
        throw Malformed(fmt::format("nested deeper than {} levels", FilePreferences::MaxDepth));
    }
    return true;
}

// `error` is set only with Failed; NotAFile means that the path opened but is a directory, pipe or
// the like.
enum class ReadResult { Read, NotAFile, Failed };

// Reads the whole file; `error` tells why it failed. Opened without blocking, so a pipe in its
// place does not hang the start-up.
ReadResult ReadFile(const fs::path& path, std::string& text, int& error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno;
        return ReadResult::Failed;
    }
    ReadResult result = ReadResult::Read;
    struct stat status {};
    // Asks about the open descriptor rather than the path, so the file checked is the one that is
    // read.
    if (::fstat(fd, &status) != 0) {
        error = errno;
        result = ReadResult::Failed;
    } else if (!S_ISREG(status.st_mode)) {
        result = ReadResult::NotAFile;
    }
    char buffer[4096];
    while (result == ReadResult::Read) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // An interrupted read is tried again; another error ends the loop through `result`,
            // and the text read so far must not be used.
            if (errno != EINTR) {
                error = errno;
                result = ReadResult::Failed;
            }
            continue;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

// Finds a free name, since a rename would replace an earlier file set aside. With .corrupt and
// .corrupt.1 taken, the result ends in .corrupt.2.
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

// _path is built from the member _folder, as the parameter has been moved from; _folder must
// therefore stay declared before _path.
FilePreferences::FilePreferences(fs::path folder, std::string fileName)
    : _folder(std::move(folder)), _path(_folder / fileName)
{
    Load();
}

void FilePreferences::Load()
{
    std::error_code error;
    // A missing file is the normal first start: nothing is logged and a later Flush creates it.
    // With an error it is unknown whether a file exists, so saving is blocked.
    if (!fs::exists(_path, error)) {
        if (error) {
            _writeBlocked = true;
            Log::Error(fmt::format("[Preferences] Could not look for {}: {}; the preferences start empty and are not saved.",
                _path.string(), error.message()));
        }
        return;
    }
    std::string text;
    int readError = 0;
    switch (ReadFile(_path, text, readError)) {
    case ReadResult::Read:
        break;
    case ReadResult::NotAFile:
        // Someone else's, perhaps: left where it is and never written over.
        _writeBlocked = true;
        Log::Warning(fmt::format("[Preferences] {} is not a file; the preferences start empty and are not saved.", _path.string()));
        return;
    case ReadResult::Failed:
        _writeBlocked = true;
        Log::Error(fmt::format("[Preferences] Could not read {}: {}; the preferences start empty and are not saved over it.",
            _path.string(), SystemError(readError)));
        return;
    }
    try {
        const Json document = Json::parse(text, BoundedNesting);
        if (!document.is_object()) {
            throw Malformed("the document is not an object");
        }
        // Filled aside and moved in only when every entry has parsed, so a malformed file leaves
        // no half-loaded preferences.
        std::map<std::string, Value, std::less<>> entries;
        for (const auto& [key, entry] : document.items()) {
            entries.emplace(key, ParseEntry(key, entry));
        }
        _entries = std::move(entries);
    } catch (const std::exception& malformed) {
        const fs::path aside = CorruptPath(_path);
        // Once the file is out of the way its path is free, so saving stays allowed; if the move
        // fails, saving is blocked to keep the content.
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

// True for an entry of any kind, so a getter for another kind can still return its default.
bool FilePreferences::HasKey(std::string_view key) const { return _entries.find(key) != _entries.end(); }

// A key stored as another kind counts as missing: after SetFloat("x", 2), GetInt("x", 7) returns
// 7.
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

// No value is stored as an empty string, so the key exists afterwards and GetString returns that
// string, not its default.
void FilePreferences::SetString(std::string_view key, const std::optional<std::string>& value)
{
    Set(key, value.value_or(std::string()));
}

// Replaces an existing entry even if its kind differs. Text is checked before it is stored,
// because one invalid string would make the dump in Flush throw and keep all the other entries
// from being saved.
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
    // _dirty stays set, so each further Flush reports this again.
    if (_writeBlocked) {
        Log::Error(fmt::format("[Preferences] Not saving over {}, which could not be read or moved aside; the changes stay in memory.",
            _path.string()));
        return;
    }
    // Built from the whole map, so the file is replaced and not merged with what it holds by then.
    Json document = Json::object();
    // Named, not a structured binding: clang 14 cannot capture those in the lambda.
    for (const auto& entry : _entries) {
        const std::string& key = entry.first;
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
            entry.second);
    }
    // After a failed write _dirty stays set, and the next Flush tries again.
    if (Write(document.dump(2) + "\n")) {
        _dirty = false;
    }
}

// Replaces the store in one step: take the lock, write a temporary file, sync it, rename it over
// the store. Until the rename the old file is untouched, so a failure at an earlier step loses
// nothing on disk.
bool FilePreferences::Write(const std::string& text)
{
    std::error_code error;
    // The error is not looked at here: without the folder, opening the lock file below fails and
    // is reported.
    fs::create_directories(_folder, error);
    fs::path temporary;
    int lock = -1;
    // Usable at every step, since `temporary` is empty and `lock` is -1 until they exist. The
    // error code comes in as an argument because the cleanup may change errno. Closing the
    // descriptor also releases the lock.
    const auto fail = [&](const char* step, int code) {
        Log::Error(fmt::format("[Preferences] Could not save {} ({}: {}); the changes stay in memory.", _path.string(), step,
            SystemError(code)));
        std::error_code ignored;
        if (!temporary.empty()) {
            fs::remove(temporary, ignored);
        }
        if (lock >= 0) {
            ::close(lock);
        }
        return false;
    };

    // Another process on the same folder saves under the same lock, so the two never interleave.
    fs::path lockPath = _path;
    // A file of its own, because the rename replaces the store's file and a lock on the old one
    // would no longer keep others out. It stays in the folder after the save.
    lockPath += ".lock";
    // A symbolic link in its place makes the open fail instead of being followed.
    lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        return fail("lock", errno);
    }
    // A holder that stops in the middle of a save must not stop this one for good.
    const auto deadline = std::chrono::steady_clock::now() + LockWait;
    // flock has no time limit of its own, so it is tried without blocking about every millisecond.
    // Only a held lock or a signal is worth another try; other errors end the save at once.
    while (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
            return fail("lock", errno == EINTR ? EWOULDBLOCK : errno);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // Under the lock, any temporary file is what a killed save left behind.
    const std::string prefix = _path.filename().string() + ".tmp-";
    for (fs::directory_iterator it(_folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }

    // In the same folder as the store, because a rename replaces a file in one step only within
    // one file system. mkostemp writes the name it chose into `pattern`.
    std::string pattern = (_folder / (prefix + "XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return fail("open", errno);
    }
    // Set only once the file exists; from here on `fail` removes it.
    temporary = pattern;
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from `written`.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Saved first, as close may overwrite errno.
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
    // Some file systems report a write error only here. The descriptor is not closed a second time
    // after a failure.
    if (::close(fd) != 0) {
        return fail("close", errno);
    }
    // Anyone opening the store sees either the old content or the new, never a part.
    if (::rename(temporary.c_str(), _path.c_str()) != 0) {
        return fail("rename", errno);
    }
    // Makes the rename itself durable; a failure here leaves a whole file either way.
    const int folder = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new store is already in place, so the save counts as done even if the folder cannot be
    // opened.
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    ::close(lock);
    return true;
}

} // namespace Platform
