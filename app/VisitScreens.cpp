/*
 * Turns the phone's screen into numbered PNG files, one for each capture, and ends with a
 * storyboard built from their thumbnails. A capture composes, names and writes the picture and
 * only then records it, so the count of recorded thumbnails also supplies the next number.
 * Encoding and file system failures come out as std::runtime_error with the path in the message.
 */
#include "app/VisitScreens.h"

#include "Platform/Media/PngCodec.h"
#include "Platform/Services/FileSystem.h"

#include <fmt/format.h>

#include <cctype>
#include <stdexcept>
#include <system_error>

namespace Kelvarra {

namespace {

// Whole or not at all: a kill or a full disk never leaves a short picture under its name, and a
// symlink planted under the name is replaced rather than written through.
void WritePng(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, int width, int height)
{
    const auto bytes = Platform::PngCodec::Encode(rgba, width, height, 4);
    if (bytes.empty()) {
        throw std::runtime_error(fmt::format("The screen could not be written to '{}': it cannot be encoded as PNG", path.string()));
    }
    try {
        Platform::FileSystem::WriteAllBytesAtomically(path, bytes);
    } catch (const std::filesystem::filesystem_error& error) {
        throw std::runtime_error(fmt::format("The screen could not be written to '{}': {}", path.string(), error.code().message()));
    }
}

} // namespace

VisitScreens::VisitScreens(std::filesystem::path folder) : _folder(std::move(folder))
{
    std::error_code error;
    std::filesystem::create_directories(_folder, error);
    // A folder that already exists is no error and is used again; the second test catches a path
    // that is taken by something else.
    if (error || !std::filesystem::is_directory(_folder)) {
        throw std::runtime_error(fmt::format("The screens folder '{}' cannot be made: {}", _folder.string(),
            error ? error.message() : std::string("it is not a folder")));
    }
}

std::string VisitScreens::FileStem(std::string_view caption)
{
    std::string stem;
    for (const char c : caption) {
        // std::isalnum and std::tolower are undefined for negative values, which a plain char
        // holding a UTF-8 byte can have.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte)) {
            stem.push_back(static_cast<char>(std::tolower(byte)));
        } else if (!stem.empty() && stem.back() != '-') {
            // A run of other characters gives one dash: in "Home, again" the comma adds it and the
            // space finds it there, so the stem is "home-again".
            stem.push_back('-');
        }
    }
    while (!stem.empty() && stem.back() == '-') {
        stem.pop_back();
    }
    return stem.empty() ? std::string("screen") : stem;
}

std::filesystem::path VisitScreens::Capture(std::string_view caption, Platform::Camera* camera, Platform::UI::UIDocument* document)
{
    _screen.Compose(camera, document);
    const std::vector<std::uint8_t> rgba = _screen.Rgba();
    // A third capture captioned "Home" goes to "03_home.png", so repeated captions stay apart. A
    // failed write throws before the lists grow and leaves the number free.
    const auto path = _folder / fmt::format("{:02}_{}.png", _pictures.size() + 1, FileStem(caption));
    WritePng(path, rgba, _screen.Width(), _screen.Height());
    _pictures.push_back(Storyboard::Thumbnail(std::string(caption), rgba, _screen.Width(), _screen.Height()));
    _files.push_back(path);
    return path;
}

std::filesystem::path VisitScreens::WriteStoryboard() const
{
    const Storyboard::Image image = Storyboard::Compose(_pictures, "A visit to the plaque trail");
    if (image.Rgba.empty()) {
        throw std::runtime_error("There are no screens for a storyboard");
    }
    const auto path = _folder / StoryboardName;
    WritePng(path, image.Rgba, image.Width, image.Height);
    return path;
}

} // namespace Kelvarra
