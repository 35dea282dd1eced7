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
#include <system_error>
#include <utility>

using Platform::FileSystem;
using Platform::Folders;
using Platform::Format;
using Platform::Log;

namespace {

namespace fs = std::filesystem;

// Written beside the destination and renamed over it, so that a run cut short mid-copy leaves no
// damaged file behind (an existing file is never replaced, so a damaged one would stay for good).
void WriteWhole(const fs::path& destination, std::span<const std::uint8_t> bytes)
{
    fs::path partial = destination;
    partial += ".partial";
    try {
        FileSystem::WriteAllBytes(partial, bytes);
        fs::rename(partial, destination);
    } catch (...) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        throw;
    }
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
        // Existence only: a file that is there, whatever its content, is kept.
        if (FileSystem::Exists(destination)) {
            Log::Info(Format("{0} already exists, skipping copy", fileName));
            continue;
        }
        const fs::path source = Folders::PackagedDataPath() / "tessdata" / fileName;
        Log::Info(Format("Copying {0} from {1} to {2}", fileName, source.string(), destination.string()));
        const Platform::AsyncTask<Platform::PackagedFileRequest::Response> request = Platform::PackagedFileRequest::Read(source);
        const Platform::PackagedFileRequest::Response& response = co_await request;
        if (response.Succeeded) {
            WriteWhole(destination, response.Bytes);
            if (FileSystem::Exists(destination)) {
                Log::Info(Format("Successfully copied {0} to {1} (Size: {2} bytes)", fileName, destination.string(),
                    FileSystem::Length(destination)));
            } else {
                Log::Error(Format("File copy verification failed for {0}", fileName));
            }
        } else {
            Log::Error(Format("Failed to load {0}: {1}", fileName, response.Error));
        }
    }
    Log::Info("Tessdata copying complete!");
    OcrSetup(std::move(onSetupComplete));
}

void TesseractDriver::OcrSetup(std::function<void()> onSetupComplete)
{
    _tesseract = std::make_shared<TesseractWrapper>(_api);
    // The engine's language is this literal, whatever the install copied.
    if (!_tesseract->Init("eng", Folders::PersistentDataPath().string() + "/tessdata/")) {
        Log::Error(_tesseract->GetErrorMessage().value_or(std::string()));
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
