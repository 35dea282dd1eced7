#include "OCR/TesseractWrapper.h"

#include "OCR/TesseractEntryPointNotFound.h"
#include "Platform/Core/ExceptionText.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

std::shared_ptr<TesseractNativeApi> TesseractWrapper::NativeLibrary()
{
    static const std::shared_ptr<TesseractNativeApi> library
        = TesseractNativeApi::FromModule(std::string(TesseractDllName), { "libtesseract.so.5", "libtesseract.so" });
    return library;
}

TesseractWrapper::TesseractWrapper(std::shared_ptr<TesseractNativeApi> api) : _api(std::move(api)) { }

TesseractWrapper::~TesseractWrapper()
{
    try {
        Close();
    } catch (...) {
        // A library that cannot end its engine leaves it to the process's end.
    }
}

bool TesseractWrapper::Fail(std::string message)
{
    _errorMsg = std::move(message);
    return false;
}

bool TesseractWrapper::Init(const std::string& lang, const std::string& dataPath)
{
    if (_tessHandle) {
        Close();
    }
    try {
        _tessHandle = _api->TessBaseAPICreate();
        if (!_tessHandle) {
            return Fail("TessAPICreate failed");
        }
        const bool blank = std::all_of(dataPath.begin(), dataPath.end(), [](unsigned char c) { return std::isspace(c) != 0; });
        if (blank) {
            // The engine stays held, uninitialised, until the next Init closes it.
            return Fail("Invalid DataPath");
        }
        const int result = _api->TessBaseAPIInit3(_tessHandle, dataPath.c_str(), lang.c_str());
        if (result == 0) {
            return true;
        }
        Close();
        return Fail("TessAPIInit failed. Output: " + std::to_string(result));
    } catch (...) {
        // C++ keeps no call trace: the description is the exception's type and message.
        const std::exception_ptr error = std::current_exception();
        return Fail(Platform::ExceptionDescription(error) + " -- " + Platform::ExceptionMessage(error));
    }
}

bool TesseractWrapper::RecognizeGray(std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
    std::optional<std::string>& text, float& meanConfidence)
{
    text.reset();
    meanConfidence = -1.0f;
    std::lock_guard lock(_ocrLock);
    if (!_tessHandle) {
        return false;
    }
    if (width <= 0 || height <= 0 || gray.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("RecognizeGray: the grey image must hold at least width x height bytes, both positive");
    }

    // The library reads the caller's buffer in place; it must stay untouched until the Clear below.
    char* recognised = nullptr;
    bool answer = false;
    std::exception_ptr failure;
    try {
        if (!_psmMissing) {
            try {
                _api->TessBaseAPISetPageSegMode(_tessHandle, pageSegMode);
            } catch (const TesseractEntryPointNotFound&) {
                // The library then keeps its own mode.
                _psmMissing = true;
            }
        }
        _api->TessBaseAPISetImage(_tessHandle, gray.data(), width, height, 1, width);
        if (_api->TessBaseAPIRecognize(_tessHandle, nullptr) == 0) {
            float confidence = -1.0f;
            if (!_meanConfMissing) {
                try {
                    confidence = static_cast<float>(_api->TessBaseAPIMeanTextConf(_tessHandle));
                } catch (const TesseractEntryPointNotFound&) {
                    _meanConfMissing = true;
                }
            }
            recognised = _api->TessBaseAPIGetUTF8Text(_tessHandle);
            if (recognised) {
                text = std::string(recognised);
                meanConfidence = confidence;
                answer = true;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // Whatever happened: the text goes back to the library, and the engine drops the results and
    // the image so that nothing piles up between images.
    if (recognised) {
        _api->TessDeleteText(recognised);
    }
    _api->TessBaseAPIClear(_tessHandle);
    if (failure) {
        text.reset();
        meanConfidence = -1.0f;
        std::rethrow_exception(failure);
    }
    return answer;
}

void TesseractWrapper::Close()
{
    std::lock_guard lock(_ocrLock);
    if (_tessHandle) {
        _api->TessBaseAPIEnd(_tessHandle);
        _api->TessBaseAPIDelete(_tessHandle);
        _tessHandle = nullptr;
    }
}

std::string TesseractWrapper::Version()
{
    const char* version = _api->TessVersion();
    return version ? std::string(version) : std::string();
}
