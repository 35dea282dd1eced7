/*
 * Finds the OCR library's C functions by name at run time and calls them through typed pointers. A
 * public method names its entry, Address returns that entry's address from an atomic slot, and
 * Bind casts it to the function type declared here. On an empty slot Address asks the resolver
 * under _lookupLock. The resolver that FromModule builds opens the module on demand and searches
 * it, while the constructor accepts another source of addresses. Failures are thrown and leave the
 * slot empty, so a later call looks again.
 */
#include "OCR/TesseractNativeApi.h"

#include "OCR/TesseractEntryPointNotFound.h"
#include "OCR/TesseractModuleNotFound.h"

#include <iterator>
#include <utility>

#include <dlfcn.h>
#include <fmt/format.h>

namespace {

// The library's C declarations, written from the entry points the app uses. Its own headers are
// not included: the module is opened at run time, and the build does not need it installed.
extern "C" {
using Engine = TesseractNativeApi::Engine;
// These types must agree with the library's functions in parameters and return type. Bind casts a
// bare address to them, so a mismatch is reported neither at build time nor at lookup.
typedef Engine* (*CreateFunction)();
typedef int (*Init3Function)(Engine*, const char*, const char*);
typedef void (*SetPageSegModeFunction)(Engine*, int);
typedef void (*SetImageFunction)(Engine*, const unsigned char*, int, int, int, int);
typedef int (*RecognizeFunction)(Engine*, void*);
typedef int (*MeanTextConfFunction)(Engine*);
typedef char* (*GetUTF8TextFunction)(Engine*);
typedef void (*DeleteTextFunction)(const char*);
// Clear, End and Delete share this type, since they take the engine and return nothing.
typedef void (*HandleFunction)(Engine*);
typedef const char* (*VersionFunction)();
typedef Boxa* (*GetWordsFunction)(Engine*, void**);
typedef int* (*AllWordConfidencesFunction)(Engine*);
typedef void (*SetImage2Function)(Engine*, void*);
typedef void (*DeleteIntArrayFunction)(const int*);
typedef void (*BoxaDestroyFunction)(Boxa**);
}

// Indexed by the value of Entry, so the order must follow that enum: Entry::Clear is 8 and picks
// "TessBaseAPIClear". The assertion in Address compares only the lengths; two swapped names would
// still build and call the wrong function.
constexpr const char* EntryNames[] = {
    "TessBaseAPICreate",
    "TessBaseAPIInit3",
    "TessBaseAPISetPageSegMode",
    "TessBaseAPISetImage",
    "TessBaseAPIRecognize",
    "TessBaseAPIMeanTextConf",
    "TessBaseAPIGetUTF8Text",
    "TessDeleteText",
    "TessBaseAPIClear",
    "TessBaseAPIEnd",
    "TessBaseAPIDelete",
    "TessVersion",
    "TessBaseAPIGetWords",
    "TessBaseAPIAllWordConfidences",
    "TessBaseAPISetImage2",
    "TessDeleteIntArray",
    "boxaDestroy",
};

// Only touched from inside TesseractNativeApi's lookup lock.
struct Module {
    std::string Name;
    std::vector<std::string> FileNames;
    void* Handle { nullptr };

    // Returns the loaded handle or throws; a failed attempt leaves Handle null, so the next lookup
    // goes through the file names again.
    void* Open()
    {
        if (Handle) {
            return Handle;
        }
        std::string reasons;
        // The order of the names is the order of preference, as the first file that opens ends the
        // search.
        for (const std::string& fileName : FileNames) {
            // Never closed: the engine and its model live as long as the process.
            Handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (Handle) {
                return Handle;
            }
            // Read before the next dlopen, which could replace the message. It may be null, and
            // then the file name stands in for the reason.
            const char* reason = ::dlerror();
            reasons += fmt::format("{}{}", reasons.empty() ? "" : "; ", reason ? reason : fileName);
        }
        throw TesseractModuleNotFound(fmt::format("Unable to load the module \"{}\": {}", Name, reasons));
    }
};

} // namespace

TesseractNativeApi::TesseractNativeApi(Resolver resolver) : _resolver(std::move(resolver)) { }

std::shared_ptr<TesseractNativeApi> TesseractNativeApi::FromModule(std::string moduleName, std::vector<std::string> fileNames)
{
    // Shared because std::function may copy the lambda: the copies then use one Module and one
    // handle.
    auto module = std::make_shared<Module>(Module { std::move(moduleName), std::move(fileNames) });
    return std::make_shared<TesseractNativeApi>([module](const char* name) -> void* {
        void* handle = module->Open();
        ::dlerror();
        // A null result is turned into an exception by Address. dlsym on a handle also searches
        // the libraries the module depends on.
        return ::dlsym(handle, name);
    });
}

void* TesseractNativeApi::Address(Entry entry)
{
    static_assert(std::size(EntryNames) == static_cast<std::size_t>(Entry::Count));
    std::atomic<void*>& slot = _addresses[static_cast<std::size_t>(entry)];
    // Usual path, without the lock. The acquire pairs with the release store below.
    if (void* address = slot.load(std::memory_order_acquire)) {
        return address;
    }
    // Serialises the resolver, and with it Module::Open, which has no lock of its own.
    std::lock_guard lock(_lookupLock);
    // Another thread may have filled the slot while this one waited. The mutex already gives the
    // ordering, so a relaxed load is enough.
    if (void* address = slot.load(std::memory_order_relaxed)) {
        return address;
    }
    const char* name = EntryNames[static_cast<std::size_t>(entry)];
    void* address = _resolver(name);
    if (!address) {
        throw TesseractEntryPointNotFound(fmt::format("Unable to find an entry point named \"{}\" in the module", name));
    }
    // Reached only with a non-null address, so null in a slot keeps meaning "not looked up yet".
    slot.store(address, std::memory_order_release);
    return address;
}

// Here and in the methods below, Bind finishes the lookup before the call is made, so a lookup
// exception means that the library function did not run.
TesseractNativeApi::Engine* TesseractNativeApi::TessBaseAPICreate() { return Bind<CreateFunction>(Entry::Create)(); }

int TesseractNativeApi::TessBaseAPIInit3(Engine* handle, const char* dataPath, const char* language)
{
    return Bind<Init3Function>(Entry::Init3)(handle, dataPath, language);
}

void TesseractNativeApi::TessBaseAPISetPageSegMode(Engine* handle, int mode)
{
    Bind<SetPageSegModeFunction>(Entry::SetPageSegMode)(handle, mode);
}

void TesseractNativeApi::TessBaseAPISetImage(Engine* handle, const unsigned char* pixels, int width, int height, int bytesPerPixel,
    int bytesPerLine)
{
    Bind<SetImageFunction>(Entry::SetImage)(handle, pixels, width, height, bytesPerPixel, bytesPerLine);
}

int TesseractNativeApi::TessBaseAPIRecognize(Engine* handle, void* monitor)
{
    return Bind<RecognizeFunction>(Entry::Recognize)(handle, monitor);
}

int TesseractNativeApi::TessBaseAPIMeanTextConf(Engine* handle) { return Bind<MeanTextConfFunction>(Entry::MeanTextConf)(handle); }

char* TesseractNativeApi::TessBaseAPIGetUTF8Text(Engine* handle) { return Bind<GetUTF8TextFunction>(Entry::GetUTF8Text)(handle); }

void TesseractNativeApi::TessDeleteText(const char* text) { Bind<DeleteTextFunction>(Entry::DeleteText)(text); }

void TesseractNativeApi::TessBaseAPIClear(Engine* handle) { Bind<HandleFunction>(Entry::Clear)(handle); }

void TesseractNativeApi::TessBaseAPIEnd(Engine* handle) { Bind<HandleFunction>(Entry::End)(handle); }

void TesseractNativeApi::TessBaseAPIDelete(Engine* handle) { Bind<HandleFunction>(Entry::Delete)(handle); }

const char* TesseractNativeApi::TessVersion() { return Bind<VersionFunction>(Entry::Version)(); }

Boxa* TesseractNativeApi::TessBaseAPIGetWords(Engine* handle, void** pixa) { return Bind<GetWordsFunction>(Entry::GetWords)(handle, pixa); }

int* TesseractNativeApi::TessBaseAPIAllWordConfidences(Engine* handle)
{
    return Bind<AllWordConfidencesFunction>(Entry::AllWordConfidences)(handle);
}

void TesseractNativeApi::TessBaseAPISetImage2(Engine* handle, void* picture) { Bind<SetImage2Function>(Entry::SetImage2)(handle, picture); }

void TesseractNativeApi::TessDeleteIntArray(const int* array) { Bind<DeleteIntArrayFunction>(Entry::DeleteIntArray)(array); }

void TesseractNativeApi::boxaDestroy(Boxa** boxes) { Bind<BoxaDestroyFunction>(Entry::BoxaDestroy)(boxes); }
