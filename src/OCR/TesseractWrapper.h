#pragma once

#include "OCR/Box.h"
#include "OCR/TesseractNativeApi.h"
#include "Platform/UI/Color.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Platform {
class Texture2D;
}

// Holds the one native OCR engine. Recognitions and Close are serialised by a lock, so the engine
// is never ended in the middle of a recognition; Init runs on the main thread before any
// recognition starts.
class TesseractWrapper {
public:
    static constexpr std::string_view TesseractDllName { "tesseract" };
    // The word confidence that the texture recognition keeps.
    static constexpr float MinimumConfidence = 60.0f;

    // The system's library (the module "tesseract"), shared by every wrapper so that its entry
    // points are looked up once per process.
    static std::shared_ptr<TesseractNativeApi> NativeLibrary();

    explicit TesseractWrapper(std::shared_ptr<TesseractNativeApi> api = NativeLibrary());
    // Ends and deletes the engine, if one is held.
    ~TesseractWrapper();
    TesseractWrapper(const TesseractWrapper&) = delete;
    TesseractWrapper& operator=(const TesseractWrapper&) = delete;

    // Creates and initialises the engine with the language data in `dataPath` (a folder path that
    // ends with its separator). False on failure, with the reason in GetErrorMessage().
    bool Init(const std::string& lang, const std::string& dataPath);

    // Reads an 8-bit grey image (0 black, 255 white, rows of exactly `width` bytes, top row first;
    // bytes beyond width x height are ignored) in place, without a copy. True when text was read:
    // `text` is then the UTF-8 text (empty for an image without characters) and `meanConfidence`
    // the mean word confidence 0 to 100, or -1 when the library gives none. Otherwise false, text
    // none and confidence -1. A buffer smaller than width x height, or a size that is not
    // positive, throws std::invalid_argument.
    bool RecognizeGray(std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
        std::optional<std::string>& text, float& meanConfidence);

    // Reads a colour texture (RGBA32 in place, RGB24 through a copy; an R8 or no texture throws
    // std::invalid_argument). None without an engine, or when the library fails. Otherwise the
    // texture becomes the highlighted texture: a green frame 3 pixels wide is drawn into it around
    // every word whose confidence is at least MinimumConfidence, each word is logged with its
    // confidence, and the kept words are returned, each followed by a space. Under the lock.
    std::optional<std::string> Recognize(const std::shared_ptr<Platform::Texture2D>& texture);
    // The texture of the last texture recognition; shared with whoever gave it.
    std::shared_ptr<Platform::Texture2D> GetHighlightedTexture() const;

    // Ends and deletes the engine, waiting for a recognition in progress.
    void Close();

    // The library's version text.
    std::string Version();

    // The message of the last failed Init; none until one failed.
    std::optional<std::string> GetErrorMessage() const { return _errorMsg; }

private:
    bool Fail(std::string message);
    // The frame of `rectangle`, `thickness` pixels wide inwards, clipped to the texture.
    static void DrawLines(Platform::Texture2D& texture, const Box& rectangle, Platform::UI::Color colour, int thickness);

    std::shared_ptr<TesseractNativeApi> _api;
    TesseractNativeApi::Engine* _tessHandle { nullptr };
    std::optional<std::string> _errorMsg;
    std::shared_ptr<Platform::Texture2D> _highlightedTexture;
    mutable std::mutex _ocrLock;
    // Latched for good once the library turns out to lack these optional entry points.
    bool _psmMissing { false };
    bool _meanConfMissing { false };
};
