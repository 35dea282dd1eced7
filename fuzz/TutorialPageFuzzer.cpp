// A tutorial page (TutorialPages/*.json); the clips and images it names are looked up in the packaged
// content, so valid names reach the clip and image loaders too.
#include "FuzzCheck.h"
#include "Platform/Services/ResourceStore.h"
#include "QuietLog.h"
#include "UserInterface/Kelvarra/TutorialPage.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    Platform::ResourceStore::SetRoot(KELVARRA_CONTENT_DIR);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view json(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto page = KelvarraUI::TutorialPage::FromJson(json, error);
    FUZZ_CHECK(page || !error.empty());
    if (page) {
        FUZZ_CHECK(page->VideoSequence && page->VideoSequence->LoopVideoEntry && page->VideoSequence->LoopVideoEntry->VideoClip);
        FUZZ_CHECK(!page->VideoSequence->hasStartVideo
            || (page->VideoSequence->StartVideoEntry && page->VideoSequence->StartVideoEntry->VideoClip));
    }
    return 0;
}
