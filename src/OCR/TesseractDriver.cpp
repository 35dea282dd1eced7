#include "OCR/TesseractDriver.h"

#include "OCR/TesseractWrapper.h"
#include "Platform/Core/ClassName.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/FileSystem.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/PackagedFileRequest.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <system_error>
#include <utility>

using Platform::FileSystem;
using Platform::Folders;
using Platform::Format;
using Platform::Log;

namespace {

namespace fs = std::filesystem;

// What the installed copy is compared with: the packaged copy's size and a hash of its bytes.
// Both sides are hashed in the same process, so the standard library's hash serves.
struct Fingerprint {
    std::uintmax_t Size { 0 };
    std::size_t Hash { 0 };

    static Fingerprint Of(std::span<const std::uint8_t> bytes)
    {
        const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return { bytes.size(), std::hash<std::string_view> {}(view) };
    }
    friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

// The packaged copies' fingerprints, each computed once per process (the packaged data cannot
// change while the app runs). Main thread only.
std::map<fs::path, Fingerprint>& PackagedFingerprints()
{
    static std::map<fs::path, Fingerprint> fingerprints;
    return fingerprints;
}

// A regular file of the packaged copy's size and content. Anything else needs a copy: on a file
// cut short or emptied the engine fails, and on one garbled in its middle it aborts the process.
bool IsIntact(const fs::path& installed, const Fingerprint& packaged)
{
    std::error_code error;
    if (!fs::is_regular_file(installed, error) || fs::file_size(installed, error) != packaged.Size || error) {
        return false;
    }
    return Fingerprint::Of(FileSystem::ReadAllBytes(installed)) == packaged;
}

} // namespace

std::shared_ptr<TesseractDriver> TesseractDriver::Create(std::shared_ptr<TesseractNativeApi> api)
{
    return std::shared_ptr<TesseractDriver>(new TesseractDriver(api ? std::move(api) : TesseractWrapper::NativeLibrary()));
}

TesseractDriver::TesseractDriver(std::shared_ptr<TesseractNativeApi> api) : _api(std::move(api)) { }

void TesseractDriver::Setup(std::function<void()> onSetupComplete)
{
    Install(std::move(onSetupComplete)).ContinueWith([](const Platform::AsyncTask<>& task) {
        if (task.IsFaulted()) {
            Log::Error(Format("The OCR language-data install ended by an exception: {0}",
                Platform::ExceptionDescription(task.Failure())));
        }
    });
}

Platform::AsyncTask<> TesseractDriver::Install(std::function<void()> onSetupComplete)
{
    const fs::path folder = Folders::PersistentDataPath() / "tessdata";
    if (!FileSystem::Exists(folder)) {
        FileSystem::CreateDirectory(folder);
        Log::Info(Format("Created tessdata directory at: {0}", folder.string()));
    }
    for (const std::string& language : _languagesToCopy) {
        const std::string fileName = language + ".traineddata";
        const fs::path destination = folder / fileName;
        const fs::path source = Folders::PackagedDataPath() / "tessdata" / fileName;

        // A fingerprint already known needs no read while the installed copy matches it.
        const auto known = PackagedFingerprints().find(source);
        if (known != PackagedFingerprints().end() && IsIntact(destination, known->second)) {
            Log::Info(Format("{0} already exists, skipping copy", fileName));
            continue;
        }
        const Platform::AsyncTask<Platform::PackagedFileRequest::Response> request = Platform::PackagedFileRequest::Read(source);
        const Platform::PackagedFileRequest::Response& response = co_await request;
        if (!response.Succeeded) {
            Log::Error(Format("Failed to load {0}: {1}", fileName, response.Error));
            continue;
        }
        const Fingerprint packaged = Fingerprint::Of(response.Bytes);
        PackagedFingerprints()[source] = packaged;
        if (IsIntact(destination, packaged)) {
            Log::Info(Format("{0} already exists, skipping copy", fileName));
            continue;
        }
        if (FileSystem::Exists(destination)) {
            Log::Warning(Format("{0} differs from the packaged copy, copying it again: {1}", fileName, destination.string()));
        }
        Log::Info(Format("Copying {0} from {1} to {2}", fileName, source.string(), destination.string()));
        FileSystem::WriteAllBytesAtomically(destination, response.Bytes);
        if (FileSystem::Exists(destination)) {
            Log::Info(Format("Successfully copied {0} to {1} (Size: {2} bytes)", fileName, destination.string(),
                FileSystem::Length(destination)));
        } else {
            Log::Error(Format("File copy verification failed for {0}", fileName));
        }
    }
    Log::Info("Tessdata copying complete!");
    OcrSetup(std::move(onSetupComplete));
}

void TesseractDriver::OcrSetup(std::function<void()> onSetupComplete)
{
    _tesseract = std::make_shared<TesseractWrapper>(_api);
    // The engine's language is this literal, whatever the install copied.
    const std::string dataPath = Folders::PersistentDataPath().string() + "/tessdata/";
    if (!_tesseract->Init("eng", dataPath)) {
        // One line that says which file the engine could not start with.
        Log::Error(Format("{0} (the OCR did not start with the language data {1}eng.traineddata)",
            _tesseract->GetErrorMessage().value_or(std::string()), dataPath));
        return;
    }
    Log::Info("Init Successful");
    _didSetup = true;
    if (onSetupComplete) {
        onSetupComplete();
    }
}

bool TesseractDriver::RecognizeGray(std::span<const std::uint8_t> gray, int width, int height, int pageSegMode,
    std::optional<std::string>& text, float& meanConfidence)
{
    text.reset();
    meanConfidence = -1.0f;
    // A copy keeps the wrapper alive for this recognition, whatever setup does meanwhile.
    const std::shared_ptr<TesseractWrapper> tesseract = _tesseract;
    if (!tesseract) {
        return false;
    }
    return tesseract->RecognizeGray(gray, width, height, pageSegMode, text, meanConfidence);
}

std::optional<std::string> TesseractDriver::Recognize(const std::shared_ptr<Platform::Texture2D>& texture)
{
    const std::shared_ptr<TesseractWrapper> tesseract = _tesseract;
    return tesseract ? tesseract->Recognize(texture) : std::nullopt;
}

std::shared_ptr<Platform::Texture2D> TesseractDriver::GetHighlightedTexture() const
{
    const std::shared_ptr<TesseractWrapper> tesseract = _tesseract;
    return tesseract ? tesseract->GetHighlightedTexture() : nullptr;
}

std::string TesseractDriver::CheckTessVersion()
{
    // A wrapper of its own: the engine in use stays, and recognition on a worker keeps reading it.
    TesseractWrapper probe(_api);
    try {
        const std::string line = "Tesseract version: " + probe.Version();
        Log::Info(line);
        return line;
    } catch (const std::exception& e) {
        const std::string detail = Platform::ShortClassNameOf(e) + " - " + e.what();
        Log::Error("Tesseract version: " + detail);
        return detail;
    }
}

std::optional<std::string> TesseractDriver::GetErrorMessage() const
{
    return _tesseract ? _tesseract->GetErrorMessage() : std::nullopt;
}
