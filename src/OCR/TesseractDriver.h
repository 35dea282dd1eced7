#pragma once

#include "OCR/TesseractNativeApi.h"
#include "Platform/Core/AsyncTask.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class TesseractWrapper;

// The scanner's OCR: installs the packaged language data into the persistent data folder on the
// first run, initialises the engine on the main thread and then forwards recognition requests
// (from a worker) to the engine.
class TesseractDriver : public std::enable_shared_from_this<TesseractDriver> {
public:
    // Shared, so that an install still waiting for its read does nothing once the driver is gone.
    static std::shared_ptr<TesseractDriver> Create(std::shared_ptr<TesseractNativeApi> api = {});
    TesseractDriver(const TesseractDriver&) = delete;
    TesseractDriver& operator=(const TesseractDriver&) = delete;

    // Main thread. Installs the missing language files, then runs OcrSetup. Returns at the first
    // wait for a read, or after the whole setup when nothing has to be copied. The callback runs
    // once, on the main thread, and only if the engine initialised.
    void Setup(std::function<void()> onSetupComplete);
    // Main thread. Makes a new engine wrapper and initialises it with the installed data.
    void OcrSetup(std::function<void()> onSetupComplete);

    // Any thread, once the setup has ended. False, text none and confidence -1 while there is no
    // wrapper; otherwise the wrapper's answer (see TesseractWrapper::RecognizeGray).
    bool RecognizeGray(std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
        std::optional<std::string>& text, float& meanConfidence);

    // "Tesseract version: " and the library's version text, also logged; on failure the error's
    // type name, " - " and its message, logged at error level after the same prefix.
    std::string CheckTessVersion();

    // The wrapper's message of its last failed Init; none while there is no wrapper.
    std::optional<std::string> GetErrorMessage() const;

    // True once the engine initialised.
    bool DidSetup() const { return _didSetup; }

private:
    explicit TesseractDriver(std::shared_ptr<TesseractNativeApi> api);

    Platform::AsyncTask<> Install(std::function<void()> onSetupComplete);

    std::vector<std::string> _languagesToCopy { "eng" };
    std::shared_ptr<TesseractNativeApi> _api;
    // Replaced only during setup, before the callback; recognition reads it without a lock.
    std::shared_ptr<TesseractWrapper> _tesseract;
    bool _didSetup { false };
};
