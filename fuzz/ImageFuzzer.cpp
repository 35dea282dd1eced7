// A packaged image as the screen's image cache reads it from a scratch content folder: a PNG when
// the bytes start as one, else an SVG drawing, drawn for a box (and tinted) of a size taken from
// the input's length.
#include "FuzzCheck.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Screen/ImageCache.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/UI/Color.h"
#include "QuietLog.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Feeds each input through the packaged image path: the bytes become a file in a scratch content
// folder, a PNG is also decoded directly, and the image cache is then asked for the file twice.
// Initialisation must come first, since it creates the folder held here and makes it the resource
// root. Broken input may yield no surface, but one that is returned has to be valid and within the
// pixel limit.
std::unique_ptr<Testing::TemporaryFolder> Content;

void CheckSurface(cairo_surface_t* surface)
{
    if (!surface) {
        return;
    }
    FUZZ_CHECK(cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS);
    // Widened before multiplying: 65536 by 65536 would overflow a 32-bit product.
    const auto width = static_cast<std::uint64_t>(cairo_image_surface_get_width(surface));
    const auto height = static_cast<std::uint64_t>(cairo_image_surface_get_height(surface));
    FUZZ_CHECK(width >= 1 && height >= 1 && width * height <= Platform::PngCodec::MaxPixels);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    Content = std::make_unique<Testing::TemporaryFolder>();
    std::filesystem::create_directories(Content->Path() / "Images");
    Platform::ResourceStore::SetRoot(Content->Path());
    std::atexit([] { Content.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The escape ends before P, which is no hex digit. These four bytes alone decide, so a PNG
    // damaged further on still takes this path.
    const bool png = bytes.starts_with("\x89PNG");
    const std::string name = png ? "Images/Fuzz.png" : "Images/Fuzz.svg";
    Testing::TemporaryFolder::Write(Content->Path() / name, std::string(bytes));

    if (png) {
        std::string error;
        const auto image = Platform::PngCodec::Decode({ data, size }, &error);
        if (image) {
            FUZZ_CHECK(image->Width >= 1 && image->Height >= 1);
            FUZZ_CHECK(static_cast<std::uint64_t>(image->Width) * static_cast<std::uint64_t>(image->Height) <= Platform::PngCodec::MaxPixels);
            FUZZ_CHECK(image->Pixels.size()
                == static_cast<std::size_t>(image->Width) * static_cast<std::size_t>(image->Height) * static_cast<std::size_t>(image->Channels));
        } else {
            FUZZ_CHECK(!error.empty());
        }
    }

    // For 1000 bytes, 1000 % 397 = 206 gives width 207, and 1000 / 397 = 2 gives height 3. The
    // added 1 rules out an empty box.
    const int width = 1 + static_cast<int>(size % 397);
    const int height = 1 + static_cast<int>(size / 397 % 409);
    // A new cache for each input, as the file name repeats and an earlier drawing might otherwise
    // be returned.
    Platform::ImageCache cache;
    CheckSurface(cache.Packaged(name, width, height, std::nullopt));
    CheckSurface(cache.Packaged(name, height, width, Platform::UI::Color { 0.2f, 0.5f, 0.9f, 0.7f }));
    return 0;
}
