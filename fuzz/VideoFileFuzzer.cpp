// A video file as the video player opens it (Videos/*.webm): the container, the stream's frames
// and their scaling into a picture.
#include "FuzzCheck.h"
#include "Platform/Media/VideoDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

using Platform::VideoDecoder;

namespace {

// Enough to go past a stream's first key frame; a longer file only repeats the same work.
constexpr int MaxFrames = 48;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A broken stream makes FFmpeg complain on every frame.
    av_log_set_level(AV_LOG_QUIET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto decoder = VideoDecoder::Open(std::vector<std::uint8_t>(data, data + size), error);
    FUZZ_CHECK(decoder || !error.empty());
    if (!decoder) {
        return 0;
    }
    FUZZ_CHECK(decoder->FrameCount() >= 1);
    std::vector<std::uint8_t> picture(16 * 12 * 4);
    for (int pass = 0; pass < 2; ++pass) {
        FUZZ_CHECK(decoder->Position() == 0);
        for (int frame = 0; frame < MaxFrames; ++frame) {
            FUZZ_CHECK(decoder->Width() >= 1 && decoder->Width() <= VideoDecoder::MaxSize);
            FUZZ_CHECK(decoder->Height() >= 1 && decoder->Height() <= VideoDecoder::MaxSize);
            decoder->Copy(picture, 16, 12);
            if (!decoder->Next(error)) {
                break;
            }
            FUZZ_CHECK(decoder->Position() == frame + 1);
        }
        if (!decoder->Rewind(error)) {
            FUZZ_CHECK(!error.empty());
            break;
        }
    }
    return 0;
}
