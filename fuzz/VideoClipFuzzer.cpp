// A video clip description (Videos/*.json).
#include "FuzzCheck.h"
#include "Platform/Media/VideoClip.h"
#include "QuietLog.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using Platform::VideoClip;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    std::string error;
    // The file name is fixed, so only the description varies between inputs.
    const auto clip = VideoClip::FromJson(json, "clip.webm", error);
    // Either a clip or a reason for refusing it must come back.
    FUZZ_CHECK(clip || !error.empty());
    if (clip) {
        // The player divides by these.
        FUZZ_CHECK(!clip->Name().empty());
        FUZZ_CHECK(clip->Width() >= 1 && clip->Width() <= VideoClip::MaxSize);
        FUZZ_CHECK(clip->Height() >= 1 && clip->Height() <= VideoClip::MaxSize);
        FUZZ_CHECK(clip->FrameCount() >= 1 && clip->FrameCount() <= VideoClip::MaxFrameCount);
        // No isfinite is needed for the rate, as a NaN fails the comparison with zero.
        FUZZ_CHECK(clip->FrameRate() > 0.0 && clip->FrameRate() <= VideoClip::MaxFrameRate);
        // The length has no upper bound here, so infinity would pass the comparison with zero and
        // needs its own test.
        FUZZ_CHECK(std::isfinite(clip->Length()) && clip->Length() > 0.0);
    }
    return 0;
}
