/*
 * Builds immutable clip records from values, from JSON text or from the resource store. Load reads
 * the record's text and passes it to FromJson, which checks the fields and then calls Create. All
 * routes meet the same limits in Check, but they report differently: Create throws, FromJson fills
 * an error string, and Load logs and returns none.
 */
#include "Platform/Media/VideoClip.h"

#include "Platform/Core/Log.h"
#include "Platform/Services/ResourceStore.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Platform {

namespace {

// Empty when the values make a clip.
std::string Check(std::string_view name, int width, int height, int frameCount, double frameRate)
{
    if (name.empty()) {
        return "the name is empty";
    }
    if (width < 1 || width > VideoClip::MaxSize || height < 1 || height > VideoClip::MaxSize) {
        return fmt::format("the size {}x{} is outside 1..{}", width, height, VideoClip::MaxSize);
    }
    if (frameCount < 1 || frameCount > VideoClip::MaxFrameCount) {
        return fmt::format("the frame count {} is outside 1..{}", frameCount, VideoClip::MaxFrameCount);
    }
    // The finiteness test is needed because NaN compares false with everything and would pass both
    // range tests.
    if (!std::isfinite(frameRate) || frameRate <= 0.0 || frameRate > VideoClip::MaxFrameRate) {
        return fmt::format("the frame rate {} is outside (0, {}]", frameRate, VideoClip::MaxFrameRate);
    }
    return {};
}

} // namespace

VideoClip::VideoClip(std::string name, int width, int height, int frameCount, double frameRate, std::filesystem::path file)
    : _name(std::move(name))
    , _file(std::move(file))
    , _width(width)
    , _height(height)
    , _frameCount(frameCount)
    , _frameRate(frameRate)
{
}

std::shared_ptr<const VideoClip> VideoClip::Create(std::string name, int width, int height, int frameCount, double frameRate,
    std::filesystem::path file)
{
    // Create is public, so it checks for itself instead of relying on its callers.
    if (const std::string problem = Check(name, width, height, frameCount, frameRate); !problem.empty()) {
        throw std::invalid_argument("video clip: " + problem);
    }
    return std::shared_ptr<const VideoClip>(new VideoClip(std::move(name), width, height, frameCount, frameRate, std::move(file)));
}

std::shared_ptr<const VideoClip> VideoClip::FromJson(std::string_view json, std::filesystem::path file, std::string& error)
{
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& parseError) {
        // Not only syntax: a number too large for a double is an out_of_range.
        error = std::string("it is not valid JSON: ") + parseError.what();
        return nullptr;
    }
    if (!document.is_object()) {
        error = "it is not a JSON object";
        return nullptr;
    }
    const auto name = document.find("name");
    if (name == document.end() || !name->is_string()) {
        error = "the field 'name' is missing or not a string";
        return nullptr;
    }
    const auto readInt = [&](const char* field, int& value) {
        const auto it = document.find(field);
        // The range is tested on the JSON number before it is narrowed to int, so 3000000000 is
        // refused instead of being cut down to another value. A number written as 5.0 is a float
        // in JSON terms and is refused too.
        if (it == document.end() || !it->is_number_integer() || *it < std::numeric_limits<int>::min()
            || *it > std::numeric_limits<int>::max()) {
            error = std::string("the field '") + field + "' is missing or not a 32-bit integer";
            return false;
        }
        value = it->get<int>();
        return true;
    };
    int width = 0;
    int height = 0;
    int frameCount = 0;
    // Stops at the first bad field, so the error names that one and is not overwritten by a later
    // field.
    if (!readInt("width", width) || !readInt("height", height) || !readInt("frameCount", frameCount)) {
        return nullptr;
    }
    const auto rate = document.find("frameRate");
    if (rate == document.end() || !rate->is_number()) {
        error = "the field 'frameRate' is missing or not a number";
        return nullptr;
    }
    const std::string clipName = name->get<std::string>();
    const double frameRate = rate->get<double>();
    // Running the check here turns bad values into an error text; otherwise Create would throw for
    // them. A good clip leaves the error empty, also when the caller passed in an old message.
    error = Check(clipName, width, height, frameCount, frameRate);
    if (!error.empty()) {
        return nullptr;
    }
    return Create(clipName, width, height, frameCount, frameRate, std::move(file));
}

std::shared_ptr<const VideoClip> VideoClip::Load(std::string_view name)
{
    const std::string asset = "Videos/" + std::string(name) + ".json";
    const auto text = ResourceStore::ReadText(asset);
    if (!text) {
        Log::Error(fmt::format("[VideoClip] No clip {}: the file is missing or its name is refused", asset));
        return nullptr;
    }
    std::string error;
    // The video's path is only stored in the clip; nothing here opens it.
    auto clip = FromJson(*text, ResourceStore::Root() / "Videos" / (std::string(name) + ".webm"), error);
    if (!clip) {
        Log::Error(fmt::format("[VideoClip] The clip {} is not loaded: {}", asset, error));
        return nullptr;
    }
    // The record must carry the name it was asked for, so a copied record whose name was not
    // changed is refused instead of posing as another clip.
    if (clip->Name() != name) {
        Log::Error(fmt::format("[VideoClip] The clip {} is not loaded: it is named '{}'", asset, clip->Name()));
        return nullptr;
    }
    return clip;
}

} // namespace Platform
