#include "Platform/Media/PngCodec.h"

#include <cctype>
#include <csetjmp>
#include <cstring>
#include <new>
#include <utility>

#include <fmt/format.h>
#include <png.h>

namespace Platform {

namespace {

// A debug picture's settings, measured in bench/PngEncode.cpp.
constexpr int FastLevel = 1;
constexpr int FastFilters = PNG_FILTER_SUB;

int ColorType(int channels)
{
    switch (channels) {
    case 1:
        return PNG_COLOR_TYPE_GRAY;
    case 3:
        return PNG_COLOR_TYPE_RGB;
    case 4:
        return PNG_COLOR_TYPE_RGBA;
    default:
        return -1;
    }
}

// The encoded bytes. A failed append is only marked: libpng's error path is a long jump, which
// must not leave a frame with a live exception.
struct Output {
    std::vector<std::uint8_t>* Bytes;
    bool Failed;
};

void WriteBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<Output*>(png_get_io_ptr(png));
    if (output->Failed) {
        return;
    }
    try {
        output->Bytes->insert(output->Bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        output->Failed = true;
    }
}

void FlushBytes(png_structp) { }

// libpng's message goes nowhere: the caller reports the failure with what it was writing.
void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void OnWarning(png_structp, png_const_charp) { }

void WriteRows(png_structp png, const std::uint8_t* pixels, int height, std::size_t rowBytes)
{
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixels + static_cast<std::size_t>(y) * rowBytes);
    }
}

// One pass of filtering and deflate. The only frame libpng's error jump leaves: it holds no object
// with a destructor, and what it changes lives in the caller's frame.
bool Compress(png_structp png, png_infop info, Output& output, const std::uint8_t* pixels, int width, int height, int colorType,
    std::size_t rowBytes, PngCodec::Compression compression)
{
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &output, WriteBytes, FlushBytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colorType, PNG_INTERLACE_NONE,
        PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (compression == PngCodec::Compression::Fast) {
        png_set_compression_level(png, FastLevel);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, FastFilters);
    }
    png_write_info(png, info);
    WriteRows(png, pixels, height, rowBytes);
    png_write_end(png, info);
    return true;
}

// libpng allocates the length a chunk claims before it reads the chunk, so a 100-byte file can ask
// for 2 GB: every chunk must lie within the bytes before libpng sees them. Says what is wrong, or
// nothing; bytes without a PNG's signature are left to libpng.
std::string ChunkPastTheEnd(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t Signature = 8;
    constexpr std::size_t Header = 8;
    constexpr std::size_t Checksum = 4;
    if (bytes.size() < Signature || png_sig_cmp(bytes.data(), 0, Signature) != 0) {
        return {};
    }
    for (std::size_t at = Signature; bytes.size() - at >= Header;) {
        const std::uint32_t length = (std::uint32_t { bytes[at] } << 24) | (std::uint32_t { bytes[at + 1] } << 16)
            | (std::uint32_t { bytes[at + 2] } << 8) | std::uint32_t { bytes[at + 3] };
        std::string type(reinterpret_cast<const char*>(bytes.data() + at + 4), 4);
        for (char& c : type) {
            if (!std::isalpha(static_cast<unsigned char>(c))) {
                c = '?';
            }
        }
        const std::size_t left = bytes.size() - at - Header;
        if (length > left || left - length < Checksum) {
            return fmt::format("it is cut short: its {} chunk claims {} bytes, more than the file holds", type, length);
        }
        if (type == "IEND") {
            break;
        }
        at += Header + length + Checksum;
    }
    return {};
}

} // namespace

std::vector<std::uint8_t> PngCodec::Encode(std::span<const std::uint8_t> pixels, int width, int height, int channels, Compression compression)
{
    const int colorType = ColorType(channels);
    if (colorType < 0 || width <= 0 || height <= 0
        || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(channels)) {
        return {};
    }
    std::vector<std::uint8_t> out;
    Output output { &out, false };
    // The usual picture compresses to a fraction of its pixels; the buffer grows if it does not.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    try {
        out.reserve(rowBytes * static_cast<std::size_t>(height) / 4 + 1024);
    } catch (const std::bad_alloc&) {
        return {};
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    const bool written = info && Compress(png, info, output, pixels.data(), width, height, colorType, rowBytes, compression);
    png_destroy_write_struct(&png, &info);
    if (!written || output.Failed) {
        return {};
    }
    return out;
}

std::optional<PngCodec::Image> PngCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error)
{
    const auto fail = [error](std::string why) -> std::optional<Image> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (std::string cut = ChunkPastTheEnd(bytes); !cut.empty()) {
        return fail(std::move(cut));
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // Reads the header only.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return fail(fmt::format("it is not a PNG image ({})", image.message));
    }
    if (image.width > MaxSide || image.height > MaxSide || std::uint64_t { image.width } * image.height > MaxPixels) {
        png_image_free(&image);
        return fail(fmt::format("its {} x {} pixels are more than an image may have (sides up to {}, {} pixels in all)", image.width,
            image.height, MaxSide, MaxPixels));
    }
    Image result;
    const bool grey = (image.format & PNG_FORMAT_FLAG_COLOR) == 0 && (image.format & PNG_FORMAT_FLAG_ALPHA) == 0;
    const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = grey ? PNG_FORMAT_GRAY : alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    result.Width = static_cast<int>(image.width);
    result.Height = static_cast<int>(image.height);
    result.Channels = grey ? 1 : alpha ? 4 : 3;
    result.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.Pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return fail(fmt::format("its pixels cannot be read ({})", image.message));
    }
    return result;
}

} // namespace Platform
