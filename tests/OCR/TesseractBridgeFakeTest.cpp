/*
 * Drives the Tesseract wrapper and driver against a fake C library, so that each call and its
 * order can be checked. TesseractNativeApi asks a lookup function for entry points by name; here
 * it gets plain functions that journal the call and answer from the FakeLibrary of the running
 * test. Tests arrange that library, call TesseractWrapper or TesseractDriver, then compare
 * results, messages, log lines and the journal. The global Fake pointer links the functions to the
 * library, so it has to be set before a call reaches them and stay valid until the wrapper is
 * gone.
 */
#include "OCR/TesseractDriver.h"
#include "OCR/TesseractEntryPointNotFound.h"
#include "OCR/TesseractModuleNotFound.h"
#include "OCR/TesseractNativeApi.h"
#include "OCR/TesseractWrapper.h"
#include "Platform/Media/Texture2D.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Support/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Engine = TesseractNativeApi::Engine;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// A library made of fakes: every call is journalled, and each answer can be chosen by the test.
struct FakeLibrary {
    // Zero means success here and for RecognizeResult; the tests use -1 and 3 as failures.
    int InitResult { 0 };
    int RecognizeResult { 0 };
    bool CreateFails { false };
    // Null makes TessBaseAPIGetUTF8Text answer null.
    const char* Text { "OLD MILL 1820\n" };
    int MeanConfidence { 87 };
    // Called inside the fake TessBaseAPIRecognize after its journal entry, with Mutex free, so it
    // may block while other threads still use the journal.
    std::function<void()> DuringRecognize;
    // Entry points the module lacks.
    std::set<std::string> Missing;
    // The words' rectangles and confidences of a texture recognition.
    std::vector<Box> Boxes;
    // Written without an end marker; the fake TessBaseAPIAllWordConfidences appends -1 to its own
    // copy.
    std::vector<int> Confidences;

    // The lock is needed because a recognising and a closing thread can both call into the fakes.
    void Record(std::string call)
    {
        std::lock_guard lock(Mutex);
        Calls.push_back(std::move(call));
    }
    // Returns a copy taken under the lock, so a caller can walk through it while another thread
    // records.
    std::vector<std::string> Journal() const
    {
        std::lock_guard lock(Mutex);
        return Calls;
    }
    // Compares whole entries: "Recognize" does not match "Recognize with a monitor".
    bool Called(const std::string& call) const
    {
        const auto journal = Journal();
        return std::find(journal.begin(), journal.end(), call) != journal.end();
    }
    void ClearJournal()
    {
        std::lock_guard lock(Mutex);
        Calls.clear();
    }

    // Guards Calls, and also Lookups where the fixture's lookup function counts. It is mutable so
    // that the const readers can lock it.
    mutable std::mutex Mutex;
    std::vector<std::string> Calls;
    std::map<std::string, int> Lookups;
    // Kept for comparing addresses and never read through.
    const unsigned char* LastImage { nullptr };
    // This buffer and ConfidencesCopy are what the fakes hand out. Their addresses tell the delete
    // functions whether they got the same memory back; any other pointer is journalled as "of a
    // stranger".
    std::string TextCopy;
    // Backing storage for BoxArray, holding the addresses of the elements of Boxes. Neither vector
    // may change while a caller uses the array.
    std::vector<Box*> BoxPointers;
    Boxa BoxArray;
    std::vector<int> ConfidencesCopy;
};

// Needed because the entry points are plain function pointers, which cannot capture a library.
FakeLibrary* Fake = nullptr;
// Supplies a non-null address to pass as the engine. The fakes ignore their engine argument, so
// nothing is read through it.
char EngineToken = 0;
Engine* FakeEngine() { return reinterpret_cast<Engine*>(&EngineToken); }

// Erases the function type, as a symbol lookup does. Each lambda's parameters and return type must
// therefore agree with the signature under which it is called.
template <typename Function>
void* Address(Function function)
{
    return reinterpret_cast<void*>(function);
}

const std::map<std::string, void*>& FakeEntries()
{
    // The unary plus turns each captureless lambda into an ordinary function pointer; the closure
    // object itself could not be cast to void*.
    static const std::map<std::string, void*> entries {
        { "TessBaseAPICreate", Address(+[]() -> Engine* {
             Fake->Record("Create");
             return Fake->CreateFails ? nullptr : FakeEngine();
         }) },
        { "TessBaseAPIInit3", Address(+[](Engine*, const char* dataPath, const char* language) {
             Fake->Record(std::string("Init3 ") + dataPath + " " + language);
             return Fake->InitResult;
         }) },
        { "TessBaseAPISetPageSegMode", Address(+[](Engine*, int mode) { Fake->Record("SetPageSegMode " + std::to_string(mode)); }) },
        { "TessBaseAPISetImage", Address(+[](Engine*, const unsigned char* pixels, int width, int height, int bytesPerPixel, int bytesPerLine) {
             Fake->LastImage = pixels;
             Fake->Record("SetImage " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(bytesPerPixel) + " "
                 + std::to_string(bytesPerLine));
         }) },
        { "TessBaseAPIRecognize", Address(+[](Engine*, void* monitor) {
             Fake->Record(monitor ? "Recognize with a monitor" : "Recognize");
             if (Fake->DuringRecognize) {
                 Fake->DuringRecognize();
             }
             return Fake->RecognizeResult;
         }) },
        { "TessBaseAPIMeanTextConf", Address(+[](Engine*) {
             Fake->Record("MeanTextConf");
             return Fake->MeanConfidence;
         }) },
        { "TessBaseAPIGetUTF8Text", Address(+[](Engine*) -> char* {
             Fake->Record("GetUTF8Text");
             if (!Fake->Text) {
                 return nullptr;
             }
             // The copy provides the writable buffer that the char* return type asks for, and is
             // replaced on the next call.
             Fake->TextCopy = Fake->Text;
             return Fake->TextCopy.data();
         }) },
        { "TessDeleteText", Address(+[](const char* text) { Fake->Record(text == Fake->TextCopy.data() ? "DeleteText" : "DeleteText of a stranger"); }) },
        { "TessBaseAPIClear", Address(+[](Engine*) { Fake->Record("Clear"); }) },
        { "TessBaseAPIEnd", Address(+[](Engine*) { Fake->Record("End"); }) },
        { "TessBaseAPIDelete", Address(+[](Engine*) { Fake->Record("Delete"); }) },
        { "TessVersion", Address(+[]() { return "5.9.9-fake"; }) },
        { "TessBaseAPIGetWords", Address(+[](Engine*, void** pixa) -> Boxa* {
             Fake->Record(pixa ? "GetWords with images" : "GetWords");
             // Rebuilt on every call, since tests assign new Boxes between recognitions and old
             // addresses could dangle.
             Fake->BoxPointers.clear();
             for (Box& box : Fake->Boxes) {
                 Fake->BoxPointers.push_back(&box);
             }
             const auto n = static_cast<std::int32_t>(Fake->Boxes.size());
             // Count, capacity, reference count and pointer array, in that order.
             Fake->BoxArray = Boxa { n, n, 1, Fake->BoxPointers.data() };
             return &Fake->BoxArray;
         }) },
        { "TessBaseAPIAllWordConfidences", Address(+[](Engine*) {
             Fake->Record("AllWordConfidences");
             Fake->ConfidencesCopy = Fake->Confidences;
             // Tesseract ends this array with -1 and gives no length, so a reader depends on the
             // marker.
             Fake->ConfidencesCopy.push_back(-1);
             return Fake->ConfidencesCopy.data();
         }) },
        { "TessDeleteIntArray", Address(+[](const int* array) {
             Fake->Record(array == Fake->ConfidencesCopy.data() ? "DeleteIntArray" : "DeleteIntArray of a stranger");
         }) },
        { "boxaDestroy", Address(+[](Boxa** boxes) {
             // The address has to be compared before the caller's pointer is set to null.
             Fake->Record(*boxes == &Fake->BoxArray ? "BoxaDestroy" : "BoxaDestroy of a stranger");
             *boxes = nullptr;
         }) },
    };
    return entries;
}

class FakeBridge : public testing::Test {
protected:
    void SetUp() override
    {
        Fake = &Library;
        // The driver derives its language data path from this folder, which lets the tests predict
        // it as the folder's path plus "/tessdata/".
        Platform::Folders::SetPersistentDataPath(Folder.Path());
    }
    void TearDown() override
    {
        // The data path and Fake are process-wide state and must not leak into the next test.
        Platform::Folders::SetPersistentDataPath({});
        Fake = nullptr;
    }

    // Makes an API over the fakes that counts lookups by name and answers null for the names in
    // Missing. A name absent from the table makes at() throw std::out_of_range, so an unexpected
    // entry point does not pass unnoticed. The lookup holds this, so it must not be called after
    // the fixture is gone.
    std::shared_ptr<TesseractNativeApi> Api()
    {
        return std::make_shared<TesseractNativeApi>([this](const char* name) -> void* {
            std::lock_guard lock(Library.Mutex);
            ++Library.Lookups[name];
            if (Library.Missing.contains(name)) {
                return nullptr;
            }
            return FakeEntries().at(name);
        });
    }
    // Creating the API succeeds even though the file does not exist; the exception appears on the
    // first call, which lets tests build wrappers and drivers from it.
    static std::shared_ptr<TesseractNativeApi> MissingModule()
    {
        return TesseractNativeApi::FromModule("tesseract", { "libkelvarra-no-such-module.so.5" });
    }

    // A wrapper whose engine initialised, with a journal that starts afterwards.
    std::unique_ptr<TesseractWrapper> Ready()
    {
        auto tesseract = std::make_unique<TesseractWrapper>(Api());
        EXPECT_TRUE(tesseract->Init("eng", "/data/tessdata/"));
        // Drops the "Create" and "Init3" entries, so that a test lists just what follows.
        Library.ClearJournal();
        return tesseract;
    }

    // The starting values match no expected result, so a recognition that leaves an output alone
    // is noticed.
    struct Reading {
        bool Ok { false };
        std::optional<std::string> Text { "untouched" };
        float Confidence { 42.0f };
    };
    // A template, so that one helper serves both the wrapper and the driver, which offer
    // RecognizeGray with the same arguments.
    template <typename Recognizer>
    Reading Read(Recognizer& recognizer, int pageSegMode = 6)
    {
        Reading reading;
        reading.Ok = recognizer.RecognizeGray(Image, 4, 3, pageSegMode, reading.Text, reading.Confidence);
        return reading;
    }

    Testing::TemporaryFolder Folder;
    // Fixture members outlive the objects in a test body, so a wrapper destroyed at its end can
    // still journal "End" and "Delete".
    FakeLibrary Library;
    // 4 x 3 plus bytes beyond the image, which the library is not told about.
    std::vector<std::uint8_t> Image = std::vector<std::uint8_t>(4 * 3 + 5, 200);
};

TEST_F(FakeBridge, MissingModuleAndMissingEntryPointAreDistinctErrors)
{
    EXPECT_THROW(MissingModule()->TessVersion(), TesseractModuleNotFound);
    try {
        MissingModule()->TessBaseAPICreate();
        FAIL() << "no error";
    } catch (const TesseractModuleNotFound& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"tesseract\""));
        EXPECT_THAT(e.what(), HasSubstr("libkelvarra-no-such-module.so.5"));
    }
    Library.Missing = { "TessVersion" };
    try {
        Api()->TessVersion();
        FAIL() << "no error";
    } catch (const TesseractEntryPointNotFound& e) {
        EXPECT_THAT(e.what(), HasSubstr("\"TessVersion\""));
    }
}

TEST_F(FakeBridge, InitFailsWithAMessageNamingWhatIsMissing)
{
    struct Case {
        const char* Name;
        std::function<void(FakeLibrary&)> Arrange;
        bool ModuleMissing;
        std::string DataPath;
        // The first part must open the message and all of them must occur in it. For a missing
        // module or entry point the text is expected after the exception's name and again after "
        // -- ".
        std::vector<std::string> MessageParts;
        bool ReachesInit;
        // Whether the engine made by TessBaseAPICreate is still held afterwards.
        bool HandleKept;
    };
    // Init3 is reached in one row alone, where it answers 3. An empty path, or one of nothing but
    // white space, stops Init before that call.
    const std::vector<Case> cases {
        { "module missing", [](FakeLibrary&) { }, true, "/data/tessdata/",
            { "TesseractModuleNotFound: Unable to load the module \"tesseract\"", " -- Unable to load the module \"tesseract\"" }, false,
            false },
        { "create missing", [](FakeLibrary& f) { f.Missing = { "TessBaseAPICreate" }; }, false, "/data/tessdata/",
            { "TesseractEntryPointNotFound: Unable to find an entry point named \"TessBaseAPICreate\"", " -- Unable to find" }, false,
            false },
        { "init missing", [](FakeLibrary& f) { f.Missing = { "TessBaseAPIInit3" }; }, false, "/data/tessdata/",
            { "TesseractEntryPointNotFound: Unable to find an entry point named \"TessBaseAPIInit3\"", " -- Unable to find" }, false,
            true },
        { "create fails", [](FakeLibrary& f) { f.CreateFails = true; }, false, "/data/tessdata/", { "TessAPICreate failed" }, false,
            false },
        { "init rejects the data", [](FakeLibrary& f) { f.InitResult = 3; }, false, "/data/tessdata/", { "TessAPIInit failed. Output: 3" },
            true, false },
        { "blank data path", [](FakeLibrary&) { }, false, " \t", { "Invalid DataPath" }, false, true },
        { "empty data path", [](FakeLibrary&) { }, false, "", { "Invalid DataPath" }, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Declared before the API and the wrapper, hence destroyed after them: a wrapper that
        // still holds an engine can end it through this library.
        FakeLibrary library;
        // The fakes answer through the global and not through the lookup's capture, so it has to
        // follow the library of the row.
        Fake = &library;
        c.Arrange(library);
        auto api = c.ModuleMissing ? MissingModule() : std::make_shared<TesseractNativeApi>([&library](const char* name) -> void* {
            return library.Missing.contains(name) ? nullptr : FakeEntries().at(name);
        });
        TesseractWrapper tesseract(api);
        ASSERT_FALSE(tesseract.Init("eng", c.DataPath));
        const std::string message = tesseract.GetErrorMessage().value_or("<none>");
        EXPECT_THAT(message, StartsWith(c.MessageParts.front()));
        for (const std::string& part : c.MessageParts) {
            EXPECT_THAT(message, HasSubstr(part));
        }
        EXPECT_EQ(library.Called("Init3 " + c.DataPath + " eng"), c.ReachesInit);
        // Rows that keep the handle are left out, since a recognition there could reach the
        // library.
        if (!c.HandleKept) {
            library.ClearJournal();
            Reading reading = Read(tesseract);
            EXPECT_FALSE(reading.Ok);
            EXPECT_EQ(reading.Text, std::nullopt);
            EXPECT_EQ(reading.Confidence, -1.0f);
            EXPECT_TRUE(library.Journal().empty()) << "the library is not called without an engine";
        }
    }
    // The last row's library no longer exists, so the global goes back to the fixture's.
    Fake = &Library;
}

TEST_F(FakeBridge, ARejectedInitClosesItsEngineAndASuccessfulOneKeepsTheLastMessage)
{
    TesseractWrapper tesseract(Api());
    Library.InitResult = -1;
    ASSERT_FALSE(tesseract.Init("eng", "/data/tessdata/"));
    // The rejected engine is ended and deleted within Init itself, with no call to Close.
    EXPECT_THAT(Library.Journal(), ElementsAre("Create", "Init3 /data/tessdata/ eng", "End", "Delete"));

    Library.InitResult = 0;
    Library.ClearJournal();
    ASSERT_TRUE(tesseract.Init("eng", "/data/tessdata/"));
    EXPECT_EQ(tesseract.GetErrorMessage(), "TessAPIInit failed. Output: -1") << "a success leaves the message as it was";
    Library.ClearJournal();
    ASSERT_TRUE(tesseract.Init("deu", "/other/"));
    EXPECT_THAT(Library.Journal(), ElementsAre("End", "Delete", "Create", "Init3 /other/ deu")) << "a new Init closes the engine first";
}

TEST_F(FakeBridge, RecognitionReadsTheCallersBufferAndCleansUpInOrder)
{
    auto tesseract = Ready();
    for (int pageSegMode : { 6, 11 }) {
        Library.ClearJournal();
        const Reading reading = Read(*tesseract, pageSegMode);
        EXPECT_TRUE(reading.Ok);
        EXPECT_EQ(reading.Text, "OLD MILL 1820\n");
        EXPECT_EQ(reading.Confidence, 87.0f);
        EXPECT_EQ(Library.LastImage, Image.data()) << "the image is handed over in place";
        // The image has 1 byte per pixel and 4 bytes per line. The text is freed after it has been
        // read, and Clear comes last.
        EXPECT_THAT(Library.Journal(), ElementsAre("SetPageSegMode " + std::to_string(pageSegMode), "SetImage 4x3 1 4", "Recognize",
                                           "MeanTextConf", "GetUTF8Text", "DeleteText", "Clear"));
    }
    // The counts span Init and both recognitions, so a second lookup anywhere would give 2.
    for (const auto& [name, count] : Library.Lookups) {
        EXPECT_EQ(count, 1) << name << " is looked up once and kept";
    }

    // Empty differs from null: null text makes the recognition fail, as a later test shows.
    Library.Text = "";
    EXPECT_TRUE(Read(*tesseract).Ok) << "an image without characters reads as an empty text";
    EXPECT_EQ(Read(*tesseract).Text, "");
}

TEST_F(FakeBridge, AMissingOptionalEntryPointIsLatchedOffAndRecognitionGoesOn)
{
    struct Case {
        const char* Missing;
        float Confidence;
    };
    for (const Case& c : { Case { "TessBaseAPISetPageSegMode", 87.0f }, Case { "TessBaseAPIMeanTextConf", -1.0f } }) {
        SCOPED_TRACE(c.Missing);
        // Without this the second case would start with the lookup of TessBaseAPIMeanTextConf that
        // the first one made.
        Library.Lookups.clear();
        Library.Missing = { c.Missing };
        // A new wrapper and API have nothing resolved yet, so the missing name is met for the
        // first time here.
        auto tesseract = Ready();
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Reading reading = Read(*tesseract);
            EXPECT_TRUE(reading.Ok);
            EXPECT_EQ(reading.Text, "OLD MILL 1820\n");
            EXPECT_EQ(reading.Confidence, c.Confidence);
        }
        EXPECT_EQ(Library.Lookups[c.Missing], 1) << "never tried again";
        // Without the first entry point the mode is not set and reading goes on; without the
        // second the mode is still set and the confidence reads -1.
        EXPECT_EQ(Library.Called("SetPageSegMode 6"), std::string(c.Missing) != "TessBaseAPISetPageSegMode");
        EXPECT_TRUE(Library.Called("Clear"));
    }
}

TEST_F(FakeBridge, ALibraryFailureGivesFalseAndNoConfidence)
{
    struct Case {
        const char* Name;
        int RecognizeResult;
        const char* Text;
        std::vector<std::string> Journal;
    };
    // A failed recognition asks for neither confidence nor text. Null text comes after
    // MeanTextConf has answered 87, yet the confidence is reported as -1, and DeleteText is
    // missing because there is nothing to free.
    const std::vector<Case> cases {
        { "recognition fails", -1, "OLD MILL", { "SetPageSegMode 6", "SetImage 4x3 1 4", "Recognize", "Clear" } },
        { "no text", 0, nullptr, { "SetPageSegMode 6", "SetImage 4x3 1 4", "Recognize", "MeanTextConf", "GetUTF8Text", "Clear" } },
    };
    // One wrapper serves both rows, so the first failure must leave the engine usable.
    auto tesseract = Ready();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Library.ClearJournal();
        Library.RecognizeResult = c.RecognizeResult;
        Library.Text = c.Text;
        const Reading reading = Read(*tesseract);
        EXPECT_FALSE(reading.Ok);
        EXPECT_EQ(reading.Text, std::nullopt);
        EXPECT_EQ(reading.Confidence, -1.0f);
        EXPECT_EQ(Library.Journal(), c.Journal);
    }
}

TEST_F(FakeBridge, AnErrorDuringRecognitionCleansUpReleasesTheLockAndReachesTheCaller)
{
    Library.Missing = { "TessBaseAPIGetUTF8Text" };
    auto tesseract = Ready();
    // The second attempt is what tests the lock: if the first exception left it held, this call
    // could not get through.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Library.ClearJournal();
        Reading reading;
        EXPECT_THROW(tesseract->RecognizeGray(Image, 4, 3, 6, reading.Text, reading.Confidence), TesseractEntryPointNotFound);
        // The outputs are reset although the call throws, so a caller that catches the error does
        // not see old values.
        EXPECT_EQ(reading.Text, std::nullopt);
        EXPECT_EQ(reading.Confidence, -1.0f);
        EXPECT_EQ(Library.Journal().back(), "Clear");
    }

    // An image smaller than it claims never reaches the library.
    Library.ClearJournal();
    Reading reading;
    // 5 x 4 = 20 bytes exceeds the 17 in the buffer.
    EXPECT_THROW(tesseract->RecognizeGray(Image, 5, 4, 6, reading.Text, reading.Confidence), std::invalid_argument);
    EXPECT_THROW(tesseract->RecognizeGray(Image, 0, 3, 6, reading.Text, reading.Confidence), std::invalid_argument);
    // The product of -4 and -3 is 12, which would fit the buffer, so the sign of the sides has to
    // be checked as well.
    EXPECT_THROW(tesseract->RecognizeGray(Image, -4, -3, 6, reading.Text, reading.Confidence), std::invalid_argument);
    EXPECT_TRUE(Library.Journal().empty());
}

TEST_F(FakeBridge, TheEngineIsNeverEndedDuringARecognition)
{
    auto tesseract = Ready();
    std::promise<void> entered;
    std::promise<void> release;
    // Shared because the hook is stored in a std::function, which needs a copyable callable, and
    // std::future cannot be copied.
    std::shared_future<void> released = release.get_future().share();
    Library.DuringRecognize = [&entered, released] {
        entered.set_value();
        released.wait();
    };
    Reading reading;
    std::thread recognizer([&] { reading = Read(*tesseract); });
    // From here the recogniser is inside the library and stays there until released, so Close
    // starts against a running recognition.
    entered.get_future().wait();
    std::thread closer([&] { tesseract->Close(); });
    // Room for an unserialised Close to run early; the outcome does not depend on the timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(Library.Called("End"));
    release.set_value();
    // Both joins come before the checks, so that reading and the journal are complete and no
    // longer written to.
    recognizer.join();
    closer.join();
    EXPECT_TRUE(reading.Ok);
    EXPECT_THAT(Library.Journal(), ElementsAre("SetPageSegMode 6", "SetImage 4x3 1 4", "Recognize", "MeanTextConf", "GetUTF8Text",
                                       "DeleteText", "Clear", "End", "Delete"));

    // Another run of the hook would fulfil the same promise a second time, which throws.
    Library.DuringRecognize = nullptr;
    Library.ClearJournal();
    EXPECT_FALSE(Read(*tesseract).Ok) << "closed";
    tesseract.reset();
    EXPECT_TRUE(Library.Journal().empty()) << "a closed engine is not ended twice";

    // Ready clears the journal after Init, so the entries come from the destructor.
    Ready().reset();
    EXPECT_THAT(Library.Journal(), ElementsAre("End", "Delete")) << "a dropped wrapper ends its engine";
}

TEST_F(FakeBridge, TheDriverAnswersFalseUntilReadyAndStaysNotReadyWhenInitFails)
{
    Testing::LogCapture log;
    auto driver = TesseractDriver::Create(MissingModule());
    // Without a wrapper the driver still resets both outputs, as a failed recognition does.
    Reading before = Read(*driver);
    EXPECT_FALSE(before.Ok);
    EXPECT_EQ(before.Text, std::nullopt);
    EXPECT_EQ(before.Confidence, -1.0f);
    EXPECT_EQ(driver->GetErrorMessage(), std::nullopt) << "no wrapper yet";

    int completed = 0;
    // The callback signals success alone; a caller learns of a failure from DidSetup and
    // GetErrorMessage.
    driver->OcrSetup([&completed] { ++completed; });
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(driver->DidSetup());
    const auto lines = log.Lines();
    // ASSERT rather than EXPECT, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, Platform::LogLevel::Error);
    EXPECT_THAT(lines[0].Text, StartsWith("TesseractModuleNotFound: Unable to load the module \"tesseract\""));
    EXPECT_EQ(lines[0].Text, driver->GetErrorMessage().value_or("") + " (the OCR did not start with the language data "
            + (Folder.Path() / "tessdata" / "eng.traineddata").string() + ")")
        << "the message and the file it is about";
    EXPECT_FALSE(Read(*driver).Ok);
}

TEST_F(FakeBridge, TheDriverInitialisesWithThePersistentDataAndTheVersionCheckKeepsItsEngine)
{
    Testing::LogCapture log;
    auto driver = TesseractDriver::Create(Api());
    int completed = 0;
    driver->OcrSetup([&completed] { ++completed; });
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(driver->DidSetup());
    EXPECT_TRUE(Library.Called("Init3 " + Folder.Path().string() + "/tessdata/ eng"));
    EXPECT_THAT(log.Texts(), ElementsAre("Init Successful"));

    log.Clear();
    EXPECT_EQ(driver->CheckTessVersion(), "Tesseract version: 5.9.9-fake");
    EXPECT_THAT(log.Texts(), ElementsAre("Tesseract version: 5.9.9-fake"));
    EXPECT_TRUE(Read(*driver).Ok) << "the engine in use survives the version check";

    log.Clear();
    auto broken = TesseractDriver::Create(MissingModule());
    // No OcrSetup is needed, and the exception becomes part of the answer instead of reaching the
    // caller.
    const std::string answer = broken->CheckTessVersion();
    EXPECT_THAT(answer, StartsWith("TesseractModuleNotFound - Unable to load the module \"tesseract\""));
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, Platform::LogLevel::Error);
    EXPECT_EQ(lines[0].Text, "Tesseract version: " + answer);
}

// The texture recognition on a 16 x 10 picture: rows as text, '#' where the green frame is drawn.
std::vector<std::string> GreenMask(const Platform::Texture2D& texture)
{
    const int bytesPerPixel = Platform::BytesPerPixel(texture.Format());
    std::vector<std::string> rows;
    for (int y = 0; y < texture.Height(); ++y) {
        std::string row;
        for (int x = 0; x < texture.Width(); ++x) {
            // Rows are taken to have no padding: pixel (2, 1) of a 16 px wide RGBA texture starts
            // at (1 * 16 + 2) * 4 = 72.
            const std::uint8_t* pixel = texture.Pixels().data() + (y * texture.Width() + x) * bytesPerPixel;
            // Where the format has alpha, it must be 255 as well; the grey background has 128
            // there.
            const bool green = pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0 && (bytesPerPixel == 3 || pixel[3] == 255);
            row += green ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

std::shared_ptr<Platform::Texture2D> GreyTexture(Platform::TextureFormat format)
{
    auto texture = Platform::Texture2D::Create(16, 10, format);
    // Every byte is 128, so no pixel counts as green before a recognition draws.
    std::fill(texture->Pixels().begin(), texture->Pixels().end(), 128);
    return texture;
}

TEST_F(FakeBridge, ATextureRecognitionFramesAndKeepsTheWordsOfEnoughConfidence)
{
    // One word well inside, one at exactly the limit that runs past the texture's corner, and one
    // just under the limit.
    Library.Text = "OLD MILL\n1820\n";
    // Each box is x, y, width, height and a reference count. The second covers x 12 to 19 and y 6
    // to 13 in a 16 x 10 picture, so 4 columns and 4 rows of it remain.
    Library.Boxes = { Box { 1, 1, 8, 8, 1 }, Box { 12, 6, 8, 8, 1 }, Box { 10, 0, 4, 4, 1 } };
    Library.Confidences = { 90, 60, 59 };
    // The frame is 3 px thick and drawn inwards: an 8 px box keeps 8 - 3 - 3 = 2 open pixels each
    // way. The open area of the clipped box begins at x = 15, y = 9. The third box, with
    // confidence 59, leaves row 0 blank.
    const std::vector<std::string> framed {
        "................",
        ".########.......",
        ".########.......",
        ".########.......",
        ".###..###.......",
        ".###..###.......",
        ".########...####",
        ".########...####",
        ".########...####",
        "............###.",
    };
    struct Case {
        Platform::TextureFormat Format;
        // Whether the library is given the texture's own pixels. RGB24 also arrives as 4 bytes per
        // pixel, so it needs a converted copy.
        bool InPlace;
    };
    for (const Case& c : { Case { Platform::TextureFormat::RGBA32, true }, Case { Platform::TextureFormat::RGB24, false } }) {
        SCOPED_TRACE(static_cast<int>(c.Format));
        auto tesseract = Ready();
        const auto texture = GreyTexture(c.Format);
        Testing::LogCapture log;
        // A space follows each accepted word, and the line breaks of the library's text do not
        // survive.
        EXPECT_EQ(tesseract->Recognize(texture), "OLD MILL ");
        // Words under the limit are logged too.
        EXPECT_THAT(log.Texts(), ElementsAre("OLD -> 90", "MILL -> 60", "1820 -> 59"));
        EXPECT_EQ(tesseract->GetHighlightedTexture(), texture);
        EXPECT_EQ(GreenMask(*texture), framed);
        EXPECT_EQ(Library.LastImage == texture->Pixels().data(), c.InPlace);
        // A line is 16 x 4 = 64 bytes for both formats. The word lists are freed before the text,
        // and this path sets no page mode and asks for no mean confidence.
        EXPECT_THAT(Library.Journal(), ElementsAre("SetImage 16x10 4 64", "Recognize", "GetUTF8Text", "GetWords", "AllWordConfidences",
                                           "DeleteIntArray", "BoxaDestroy", "DeleteText", "Clear"));
    }
}

TEST_F(FakeBridge, ATextureRecognitionWithoutAnAnswerOrAnEngineGivesNone)
{
    {
        TesseractWrapper closed(Api());
        const auto texture = GreyTexture(Platform::TextureFormat::RGBA32);
        EXPECT_EQ(closed.Recognize(texture), std::nullopt);
        EXPECT_EQ(closed.GetHighlightedTexture(), nullptr) << "taken only with an engine";
        EXPECT_TRUE(Library.Journal().empty());

        auto driver = TesseractDriver::Create(Api());
        EXPECT_EQ(driver->Recognize(texture), std::nullopt) << "no wrapper yet";
        EXPECT_EQ(driver->GetHighlightedTexture(), nullptr);
    }

    // The library fails: nothing to free but its results, and nothing drawn.
    auto tesseract = Ready();
    Library.RecognizeResult = -1;
    const auto texture = GreyTexture(Platform::TextureFormat::RGBA32);
    EXPECT_EQ(tesseract->Recognize(texture), std::nullopt);
    // The texture is kept once there is an engine, whatever the outcome, so it can come back with
    // no frame drawn.
    EXPECT_EQ(tesseract->GetHighlightedTexture(), texture);
    EXPECT_THAT(Library.Journal(), ElementsAre("SetImage 16x10 4 64", "Recognize", "Clear"));
    EXPECT_EQ(GreenMask(*texture), std::vector<std::string>(10, std::string(16, '.')));

    // Lists that disagree: a word without a rectangle or a confidence is left out.
    Library.RecognizeResult = 0;
    // Four words meet three boxes and two confidences, so two words remain.
    Library.Text = "OLD MILL 1820 LANE";
    Library.Boxes = { Box { 0, 0, 4, 4, 1 }, Box { 5, 0, 4, 4, 1 }, Box { 10, 0, 4, 4, 1 } };
    Library.Confidences = { 95, 95 };
    EXPECT_EQ(tesseract->Recognize(GreyTexture(Platform::TextureFormat::RGBA32)), "OLD MILL ");

    EXPECT_THROW(tesseract->Recognize(nullptr), std::invalid_argument);
    // A single-channel texture is refused with the same exception as a null one.
    EXPECT_THROW(tesseract->Recognize(Platform::Texture2D::Create(4, 4, Platform::TextureFormat::R8)), std::invalid_argument);
}

TEST_F(FakeBridge, TheDriverRecognisesATextureThroughItsWrapper)
{
    Library.Boxes = { Box { 1, 1, 8, 8, 1 } };
    Library.Confidences = { 75 };
    Library.Text = "MILL";
    auto driver = TesseractDriver::Create(Api());
    // Setup also works without a callback, so the driver has to test for null before calling it.
    driver->OcrSetup(nullptr);
    const auto texture = GreyTexture(Platform::TextureFormat::RGBA32);
    // 75 is above the limit of 60, and a single word still carries its trailing space.
    EXPECT_EQ(driver->Recognize(texture), "MILL ");
    EXPECT_EQ(driver->GetHighlightedTexture(), texture);
}

} // namespace
