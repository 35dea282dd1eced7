/*
 * Owns one OCR engine and turns the library's C results into C++ values. Init creates the engine
 * and loads its language data, the two recognition methods hand it an image and copy the results
 * out, and Close ends it. Recognition and Close hold _ocrLock, so an engine is not ended under a
 * running recognition. Init sets the handle without that lock and therefore has to finish before
 * other threads recognise. Init reports a failed start as false with a stored message, whereas
 * recognition lets errors reach the caller as exceptions.
 */
#include "OCR/TesseractWrapper.h"

#include "OCR/TesseractEntryPointNotFound.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Media/Texture2D.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The library's text split at white space, the way it separates words.
std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // The cast matters for UTF-8 text: isspace is undefined for the negative values that bytes
        // above 127 have where char is signed.
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])) == 0) {
            ++end;
        }
        // False only when trailing white space ran to the end of the text, so no empty word is
        // added: " ab  c " gives "ab" and "c".
        if (end > at) {
            words.emplace_back(text.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

std::uint8_t ChannelByte(float value)
{
    // Clamping first keeps the result within a byte; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::shared_ptr<TesseractNativeApi> TesseractWrapper::NativeLibrary()
{
    // One instance for the process, so wrappers that use it share the module and the addresses
    // found. Creating it loads nothing yet; the first library call does.
    static const std::shared_ptr<TesseractNativeApi> library
        = TesseractNativeApi::FromModule(std::string(TesseractDllName), { "libtesseract.so.5", "libtesseract.so" });
    return library;
}

TesseractWrapper::TesseractWrapper(std::shared_ptr<TesseractNativeApi> api) : _api(std::move(api)) { }

TesseractWrapper::~TesseractWrapper()
{
    // Close can throw when an entry point cannot be found, and an exception leaving a destructor
    // would terminate the process.
    try {
        Close();
    } catch (...) {
        // A library that cannot end its engine leaves it to the process's end.
    }
}

// Always returns false, so that Init can store the message and return in one statement. A later
// successful Init does not clear the message.
bool TesseractWrapper::Fail(std::string message)
{
    _errorMsg = std::move(message);
    return false;
}

bool TesseractWrapper::Init(const std::string& lang, const std::string& dataPath)
{
    // Allows Init to be repeated: the previous engine is ended before its handle is overwritten.
    // Close takes _ocrLock itself, so it is called without holding it.
    if (_tessHandle) {
        Close();
    }
    try {
        // Often the first library call, so a module that cannot be loaded shows up here as an
        // exception, which the handler below turns into false and a message.
        _tessHandle = _api->TessBaseAPICreate();
        if (!_tessHandle) {
            return Fail("TessAPICreate failed");
        }
        // all_of is true for an empty range, so an empty path counts as blank too.
        const bool blank = std::all_of(dataPath.begin(), dataPath.end(), [](unsigned char c) { return std::isspace(c) != 0; });
        if (blank) {
            // The engine stays held, uninitialised, until the next Init closes it.
            return Fail("Invalid DataPath");
        }
        const int result = _api->TessBaseAPIInit3(_tessHandle, dataPath.c_str(), lang.c_str());
        if (result == 0) {
            return true;
        }
        // Clears the handle, so that recognition after a failed start finds no engine and returns
        // without a result.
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
    // Set before anything can return or throw, so the caller never sees the values of an earlier
    // image.
    text.reset();
    meanConfidence = -1.0f;
    std::lock_guard lock(_ocrLock);
    if (!_tessHandle) {
        return false;
    }
    // Widened before multiplying, since the product of two ints could overflow; 640 x 480 needs
    // 307200 bytes. A larger buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || gray.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("RecognizeGray: the grey image must hold at least width x height bytes, both positive");
    }

    // The library reads the caller's buffer in place; it must stay untouched until the Clear below.
    char* recognised = nullptr;
    bool answer = false;
    std::exception_ptr failure;
    try {
        // TesseractNativeApi does not remember failed lookups, so this flag spares later images a
        // repeated search and exception.
        if (!_psmMissing) {
            try {
                _api->TessBaseAPISetPageSegMode(_tessHandle, pageSegMode);
            } catch (const TesseractEntryPointNotFound&) {
                // The library then keeps its own mode.
                _psmMissing = true;
            }
        }
        // One byte a pixel and width bytes a row: the rows must follow each other without padding.
        _api->TessBaseAPISetImage(_tessHandle, gray.data(), width, height, 1, width);
        if (_api->TessBaseAPIRecognize(_tessHandle, nullptr) == 0) {
            float confidence = -1.0f;
            if (!_meanConfMissing) {
                try {
                    confidence = static_cast<float>(_api->TessBaseAPIMeanTextConf(_tessHandle));
                } catch (const TesseractEntryPointNotFound&) {
                    // The confidence is optional: the text is still returned, with -1 beside it.
                    _meanConfMissing = true;
                }
            }
            recognised = _api->TessBaseAPIGetUTF8Text(_tessHandle);
            if (recognised) {
                // Copied here because the library's own buffer is freed below.
                text = std::string(recognised);
                meanConfidence = confidence;
                answer = true;
            }
        }
    } catch (...) {
        // Held back so that the cleanup runs before the caller sees the error.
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

std::optional<std::string> TesseractWrapper::Recognize(const std::shared_ptr<Platform::Texture2D>& texture)
{
    if (!texture) {
        throw std::invalid_argument("Recognize needs a texture");
    }
    const Platform::TextureFormat format = texture->Format();
    if (format == Platform::TextureFormat::R8) {
        throw std::invalid_argument("Recognize reads a colour texture (RGBA32 or RGB24), not a one-channel one");
    }
    const int width = texture->Width();
    const int height = texture->Height();
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("Recognize needs a texture with pixels");
    }

    std::lock_guard lock(_ocrLock);
    if (!_tessHandle) {
        return std::nullopt;
    }
    // The caller's own texture, not a copy: the frames are drawn into it, and
    // GetHighlightedTexture returns the same object. It is replaced even if this recognition then
    // fails.
    _highlightedTexture = texture;

    // The library reads 4 bytes a pixel, top row first, as the texture keeps them.
    std::vector<std::uint8_t> converted;
    const std::uint8_t* pixels = texture->Pixels().data();
    // Spreads 3-byte pixels to 4 with full alpha: pixel 2 moves from bytes 6-8 to bytes 8-10, and
    // byte 11 becomes 255. The buffer is declared outside this block because the engine needs it
    // until the Clear.
    if (format == Platform::TextureFormat::RGB24) {
        const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        converted.resize(count * 4);
        const auto source = texture->Pixels();
        for (std::size_t i = 0; i < count; ++i) {
            std::copy_n(source.data() + i * 3, 3, converted.data() + i * 4);
            converted[i * 4 + 3] = 255;
        }
        pixels = converted.data();
    }

    // Holds copies of the text and the rectangle, as the library's originals are freed before the
    // words are judged and drawn.
    struct Word {
        std::string Text;
        Box Bounds;
        int Confidence { 0 };
    };
    std::vector<Word> words;
    char* text = nullptr;
    Boxa* boxes = nullptr;
    int* confidences = nullptr;
    std::exception_ptr failure;
    try {
        _api->TessBaseAPISetImage(_tessHandle, pixels, width, height, 4, width * 4);
        if (_api->TessBaseAPIRecognize(_tessHandle, nullptr) == 0) {
            text = _api->TessBaseAPIGetUTF8Text(_tessHandle);
            boxes = _api->TessBaseAPIGetWords(_tessHandle, nullptr);
            confidences = _api->TessBaseAPIAllWordConfidences(_tessHandle);
        }
        if (text) {
            // The three lists describe the same words in the same order; a word that lacks its
            // rectangle or its confidence cannot be judged and is left out.
            std::vector<std::string> texts = SplitWords(text);
            // A missing list or a negative count is treated as no rectangles.
            const std::size_t boxCount = boxes && boxes->box ? static_cast<std::size_t>(std::max(boxes->n, 0)) : 0;
            // The -1 that ends the confidences stops the loop, and the tests before it keep the
            // index inside the other two lists. A null rectangle skips just its own word.
            for (std::size_t i = 0; i < texts.size() && i < boxCount && confidences && confidences[i] != -1; ++i) {
                if (boxes->box[i]) {
                    words.push_back({ std::move(texts[i]), *boxes->box[i], confidences[i] });
                }
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }

    // Whatever happened, the library gets back what it allocated and drops its results; the first
    // error among these still lets the others run.
    const auto release = [&failure](auto&& call) {
        try {
            call();
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    };
    release([&] {
        if (confidences) {
            _api->TessDeleteIntArray(confidences);
        }
    });
    release([&] {
        if (boxes) {
            _api->boxaDestroy(&boxes);
        }
    });
    release([&] {
        if (text) {
            _api->TessDeleteText(text);
        }
    });
    _api->TessBaseAPIClear(_tessHandle);
    if (failure) {
        std::rethrow_exception(failure);
    }
    // No text from the library gives none, while text in which no word qualifies gives an empty
    // string.
    if (!text) {
        return std::nullopt;
    }

    std::string kept;
    for (const Word& word : words) {
        Platform::Log::Info(Platform::Format("{0} -> {1}", word.Text, word.Confidence));
        // The limit itself is accepted. Kept words are each followed by a space, so the result
        // also ends with one.
        if (static_cast<float>(word.Confidence) >= MinimumConfidence) {
            // Drawn only after the Clear, because a texture that needed no conversion lent the
            // engine its own pixels.
            DrawLines(*texture, word.Bounds, Platform::UI::Color { 0.0f, 1.0f, 0.0f, 1.0f }, 3);
            kept += word.Text;
            kept += ' ';
        }
    }
    return kept;
}

std::shared_ptr<Platform::Texture2D> TesseractWrapper::GetHighlightedTexture() const
{
    // Waits for a running recognition, which holds this lock while it draws.
    std::lock_guard lock(_ocrLock);
    return _highlightedTexture;
}

void TesseractWrapper::DrawLines(Platform::Texture2D& texture, const Box& rectangle, Platform::UI::Color colour, int thickness)
{
    if (thickness <= 0 || rectangle.w <= 0 || rectangle.h <= 0) {
        return;
    }
    const int bytesPerPixel = Platform::BytesPerPixel(texture.Format());
    const std::uint8_t channels[4] = { ChannelByte(colour.R), ChannelByte(colour.G), ChannelByte(colour.B), ChannelByte(colour.A) };
    // 64 bits: the library's rectangles are trusted for their meaning, not their range.
    const std::int64_t left = rectangle.x;
    const std::int64_t top = rectangle.y;
    // Right and bottom are exclusive: x 10 with width 20 covers columns 10 to 29.
    const std::int64_t right = left + rectangle.w;
    const std::int64_t bottom = top + rectangle.h;
    const std::int64_t band = thickness;
    // Only the loop range is clipped; the edges are still measured from the full rectangle. With x
    // -5, width 20 and thickness 3, the left edge is off the image and the right one paints
    // columns 12 to 14.
    const std::int64_t x0 = std::max<std::int64_t>(left, 0);
    const std::int64_t x1 = std::min<std::int64_t>(right, texture.Width());
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(bottom, texture.Height());
    const auto pixels = texture.Pixels();
    const auto paint = [&](std::int64_t x, std::int64_t y) {
        // Copies as many channels as the format has, so a three-byte pixel drops the alpha.
        std::copy_n(channels, bytesPerPixel, pixels.data() + (y * texture.Width() + x) * bytesPerPixel);
    };
    for (std::int64_t y = y0; y < y1; ++y) {
        // A rectangle no taller than twice the thickness is filled completely, since its two bands
        // meet.
        const bool edgeRow = y < top + band || y >= bottom - band;
        for (std::int64_t x = x0; x < x1; ++x) {
            if (edgeRow || x < left + band || x >= right - band) {
                paint(x, y);
            }
        }
    }
    // A texture in CPU memory needs no upload: what is drawn is what the next reader sees.
}

void TesseractWrapper::Close()
{
    std::lock_guard lock(_ocrLock);
    // Makes a second Close harmless, as when the destructor follows a failed Init. End has to come
    // before Delete, which frees the engine.
    if (_tessHandle) {
        _api->TessBaseAPIEnd(_tessHandle);
        _api->TessBaseAPIDelete(_tessHandle);
        _tessHandle = nullptr;
    }
}

std::string TesseractWrapper::Version()
{
    // Needs neither an engine nor the lock. A lookup failure passes to the caller, and a null
    // version becomes an empty string.
    const char* version = _api->TessVersion();
    return version ? std::string(version) : std::string();
}
