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

namespace Platform {
class Texture2D;
}

// The scanner's OCR: installs the packaged language data into the persistent data folder,
// initialises the engine on the main thread and then forwards recognition requests (from a
// worker) to the engine. An installed copy that differs from the packaged one in size or content
// is copied again before the engine reads it: the engine fails on a damaged model, and a model
// garbled in its middle makes it abort the process.
class TesseractDriver : public std::enable_shared_from_this<TesseractDriver> {
public:
    // Shared, so that an install still waiting for its read does nothing once the driver is gone.
    static std::shared_ptr<TesseractDriver> Create(std::shared_ptr<TesseractNativeApi> api = {});
    TesseractDriver(const TesseractDriver&) = delete;
    TesseractDriver& operator=(const TesseractDriver&) = delete;

    // Main thread. Reads each packaged language file once a process (through the platform's file
    // request, frames long for a large file) to learn its size and hash, installs it when the
    // installed copy is missing or differs, then runs OcrSetup. Returns at the first wait for a
    // read, or after the whole setup when nothing has to be read. The callback runs once, on the
    // main thread, and only if the engine initialised.
    void Setup(std::function<void()> onSetupComplete);
    // Main thread. Makes a new engine wrapper and initialises it with the installed data.
    void OcrSetup(std::function<void()> onSetupComplete);

    // Any thread, once the setup has ended. False, text none and confidence -1 while there is no
    // wrapper; otherwise the wrapper's answer (see TesseractWrapper::RecognizeGray).
    bool RecognizeGray(std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
        std::optional<std::string>& text, float& meanConfidence);

    // The wrapper's texture recognition (see TesseractWrapper::Recognize); none while there is no
    // wrapper. Nothing in the app calls it.
    std::optional<std::string> Recognize(const std::shared_ptr<Platform::Texture2D>& texture);
    // The wrapper's texture of its last texture recognition; none while there is no wrapper.
    std::shared_ptr<Platform::Texture2D> GetHighlightedTexture() const;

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
