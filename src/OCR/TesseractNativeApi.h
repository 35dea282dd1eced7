#pragma once

#include "OCR/Boxa.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The OCR library's C entry points. Each is looked up by name on its first call and its address is
// kept for later calls. A call whose module cannot be loaded throws TesseractModuleNotFound; a call
// whose entry point the module lacks throws TesseractEntryPointNotFound. Safe on any thread.
class TesseractNativeApi {
public:
    // The library's engine instance, only ever handled by pointer.
    struct Engine;

    // The address of an entry point, or null when the module lacks it. Throws
    // TesseractModuleNotFound when the module cannot be loaded. Tests hand in a table of fakes.
    using Resolver = std::function<void*(const char* name)>;

    explicit TesseractNativeApi(Resolver resolver);
    TesseractNativeApi(const TesseractNativeApi&) = delete;
    TesseractNativeApi& operator=(const TesseractNativeApi&) = delete;

    // Opens the module with dlopen at the first lookup, trying each file name in turn, and keeps it
    // loaded for the life of the process. Until a file opens, every lookup tries again.
    static std::shared_ptr<TesseractNativeApi> FromModule(std::string moduleName, std::vector<std::string> fileNames);

    Engine* TessBaseAPICreate();
    int TessBaseAPIInit3(Engine* handle, const char* dataPath, const char* language);
    void TessBaseAPISetPageSegMode(Engine* handle, int mode);
    void TessBaseAPISetImage(Engine* handle, const unsigned char* pixels, int width, int height, int bytesPerPixel,
        int bytesPerLine);
    // The monitor is the library's progress record; the app always passes null.
    int TessBaseAPIRecognize(Engine* handle, void* monitor);
    int TessBaseAPIMeanTextConf(Engine* handle);
    // The library allocates the text; TessDeleteText frees it.
    char* TessBaseAPIGetUTF8Text(Engine* handle);
    void TessDeleteText(const char* text);
    void TessBaseAPIClear(Engine* handle);
    void TessBaseAPIEnd(Engine* handle);
    void TessBaseAPIDelete(Engine* handle);
    const char* TessVersion();
    // `pixa` receives the library's word images when it is not null.
    Boxa* TessBaseAPIGetWords(Engine* handle, void** pixa);
    // Ended by -1.
    int* TessBaseAPIAllWordConfidences(Engine* handle);
    // Frees the confidences of TessBaseAPIAllWordConfidences.
    void TessDeleteIntArray(const int* array);
    // Frees the word rectangles of TessBaseAPIGetWords and sets the pointer to null. The library's
    // image library provides it; the module brings that library with it.
    void boxaDestroy(Boxa** boxes);
    // `picture` is the library's own image record.
    void TessBaseAPISetImage2(Engine* handle, void* picture);

private:
    enum class Entry : std::size_t {
        Create,
        Init3,
        SetPageSegMode,
        SetImage,
        Recognize,
        MeanTextConf,
        GetUTF8Text,
        DeleteText,
        Clear,
        End,
        Delete,
        Version,
        GetWords,
        AllWordConfidences,
        SetImage2,
        DeleteIntArray,
        BoxaDestroy,
        Count,
    };

    void* Address(Entry entry);
    template <typename Function>
    Function Bind(Entry entry)
    {
        return reinterpret_cast<Function>(Address(entry));
    }

    Resolver _resolver;
    std::mutex _lookupLock;
    std::array<std::atomic<void*>, static_cast<std::size_t>(Entry::Count)> _addresses {};
};
