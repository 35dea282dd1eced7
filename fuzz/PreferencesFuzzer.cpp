// The preferences file of the data folder, as another program, an older version or a damaged disk
// may leave it. A file the store accepts must come back unchanged from its own save.
#include "FuzzCheck.h"
#include "Platform/Services/FilePreferences.h"
#include "Platform/Services/TemporaryFolder.h"
#include "QuietLog.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<Testing::TemporaryFolder> Scratch;

struct Reading {
    bool Has { false };
    int Int { 0 };
    float Float { 0.0f };
    std::optional<std::string> String;
};

Reading Read(const Platform::FilePreferences& store, const std::string& key)
{
    // Defaults no saved value of that kind could take, so a kind that changed shows.
    return { store.HasKey(key), store.GetInt(key, -12345), store.GetFloat(key, -0.5f), store.GetString(key, std::nullopt) };
}

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

bool Same(const Reading& a, const Reading& b)
{
    return a.Has == b.Has && a.Int == b.Int && SameFloat(a.Float, b.Float) && a.String == b.String;
}

bool MovedAside(const fs::path& folder)
{
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt") != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    Scratch = std::make_unique<Testing::TemporaryFolder>();
    std::atexit([] { Scratch.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path folder = Scratch->Path() / "data";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string text(reinterpret_cast<const char*>(data), size);
    Testing::TemporaryFolder::Write(folder / "preferences.json", text);

    Platform::FilePreferences first(folder);
    if (MovedAside(folder)) {
        FUZZ_CHECK(!fs::exists(first.FilePath()));
        return 0;
    }
    // Accepted, so within the store's nesting bound: safe to walk here.
    std::vector<std::string> keys;
    const nlohmann::json document = nlohmann::json::parse(text);
    for (const auto& [key, value] : document.items()) {
        keys.push_back(key);
        FUZZ_CHECK(first.HasKey(key));
    }
    const std::string probe = "fuzz.probe";
    first.SetInt(probe, 7);
    keys.push_back(probe);
    std::vector<Reading> before;
    for (const std::string& key : keys) {
        before.push_back(Read(first, key));
    }
    first.Flush();

    const Platform::FilePreferences second(folder);
    FUZZ_CHECK(!MovedAside(folder));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        FUZZ_CHECK(Same(before[i], Read(second, keys[i])));
    }
    return 0;
}
