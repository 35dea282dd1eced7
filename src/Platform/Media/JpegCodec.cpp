/*
 * Compresses RGBA pixels to a JPEG in memory, with its own callbacks for libjpeg's errors and
 * output. Encode keeps all the state in its own frame and hands it to Compress, which makes the
 * library calls under a setjmp. A fatal error there jumps back and comes out as false, while the
 * destination callbacks grow the buffer that Encode then copies from and frees.
 */
#include "Platform/Media/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace Platform {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: jump back out of the
// encoder instead of letting the library end the process.
struct ErrorManager {
    // Must stay first: OnError casts the library's pointer to this base back to the whole struct.
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

// The encoded bytes, in a buffer from malloc that doubles as it fills.
struct MemoryDestination {
    // First for the same reason: the destination callbacks cast info->dest.
    jpeg_destination_mgr Base;
    unsigned char* Data;
    std::size_t Capacity;
    std::size_t Used;
};

constexpr std::size_t FirstCapacity = 64 * 1024;

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->Jump, 1); }

void OnMessage(j_common_ptr) { }

void InitDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    dest->Data = static_cast<unsigned char*>(std::malloc(FirstCapacity));
    if (!dest->Data) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    dest->Capacity = FirstCapacity;
    dest->Base.next_output_byte = dest->Data;
    dest->Base.free_in_buffer = dest->Capacity;
}

// The library calls this when the buffer is full, so the whole capacity counts as data: 65536
// bytes grow to 131072 and writing goes on at offset 65536.
boolean EmptyOutputBuffer(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    const std::size_t filled = dest->Capacity;
    auto* grown = static_cast<unsigned char*>(std::realloc(dest->Data, filled * 2));
    // A failed realloc leaves the old block in dest->Data, where Encode still frees it.
    if (!grown) {
        info->err->msg_code = JERR_OUT_OF_MEMORY;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    dest->Data = grown;
    dest->Capacity = filled * 2;
    dest->Base.next_output_byte = dest->Data + filled;
    dest->Base.free_in_buffer = dest->Capacity - filled;
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<MemoryDestination*>(info->dest);
    dest->Used = dest->Capacity - dest->Base.free_in_buffer;
}

// The only frame a long jump leaves: it holds no object with a destructor, and everything the
// encoder changes lives in the caller's frame.
bool Compress(jpeg_compress_struct& info, ErrorManager& errors, MemoryDestination& dest, const std::uint8_t* rgba, int width,
    int height, int quality)
{
    // Set before the first library call, since creating the compressor can already fail.
    if (setjmp(errors.Jump) != 0) {
        return false;
    }
    jpeg_create_compress(&info);
    dest.Base.init_destination = InitDestination;
    dest.Base.empty_output_buffer = EmptyOutputBuffer;
    dest.Base.term_destination = TermDestination;
    // Only after jpeg_create_compress, which clears the struct apart from its error manager.
    info.dest = &dest.Base;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    // Needs in_color_space set already, and resets the quality, so that follows.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgba + static_cast<std::size_t>(info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Runs TermDestination, without which Used would stay 0.
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

std::vector<std::uint8_t> JpegCodec::Encode(std::span<const std::uint8_t> rgba, int width, int height, int quality)
{
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    jpeg_compress_struct info {};
    ErrorManager errors {};
    MemoryDestination dest {};
    info.err = jpeg_std_error(&errors.Base);
    errors.Base.error_exit = OnError;
    errors.Base.output_message = OnMessage;
    const bool encoded = Compress(info, errors, dest, rgba.data(), width, height, std::clamp(quality, 1, 100));
    // Also runs after a failed Compress; the zeroed info and dest make this and the free harmless
    // if nothing was allocated.
    jpeg_destroy_compress(&info);
    std::vector<std::uint8_t> bytes;
    if (encoded) {
        bytes.assign(dest.Data, dest.Data + dest.Used);
    }
    std::free(dest.Data);
    return bytes;
}

} // namespace Platform
