// The plaque library (ReferenceImages/library.json), read through the resource store from a scratch
// content folder that also holds one PNG face beside it.
#include "FuzzCheck.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* Resource = "ReferenceImages/fuzz.json";

std::unique_ptr<Testing::TemporaryFolder> Content;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    Content = std::make_unique<Testing::TemporaryFolder>();
    std::filesystem::create_directories(Content->Path() / "ReferenceImages");
    std::filesystem::copy_file(std::filesystem::path(KELVARRA_CONTENT_DIR) / "Images" / "agricultural-plaque.png",
        Content->Path() / "ReferenceImages" / "Face.png");
    Platform::ResourceStore::SetRoot(Content->Path());
    std::atexit([] { Content.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Testing::TemporaryFolder::Write(Content->Path() / Resource, std::string(reinterpret_cast<const char*>(data), size));
    try {
        const Platform::PlaqueLibrary library = Platform::PlaqueLibrary::Load(Resource);
        FUZZ_CHECK(library.ReferenceLibrary());
        for (const Platform::PlaqueLibraryEntry& entry : library.Entries()) {
            FUZZ_CHECK(!entry.Name.empty());
            FUZZ_CHECK(entry.Face);
            FUZZ_CHECK(entry.Size.x > 0.01f && entry.Size.y > 0.01f);
            FUZZ_CHECK(library.Find(entry.Name) == &entry);
        }
    } catch (const std::runtime_error& error) {
        // The documented failure: it names the resource, so the visit can say which file is wrong.
        FUZZ_CHECK(std::string(error.what()).find(Resource) != std::string::npos);
    }
    return 0;
}
