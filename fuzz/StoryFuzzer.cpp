// A story asset (Stories/*.json) as an author, or a damaged disk, may leave it.
#include "AR/Story.h"
#include "FuzzCheck.h"
#include "QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto story = KelvarraAR::Story::FromJson("Fuzz", json, error);
    // A refused story always says why, so the catalogue can name the file.
    FUZZ_CHECK(story || !error.empty());
    if (story) {
        FUZZ_CHECK(story->AssetName == "Fuzz");
    }
    return 0;
}
