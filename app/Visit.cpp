/*
 * Plays one whole visit on a simulated phone, from the loading scene to the about page, and
 * reports how it went. The constructor replaces process-wide services such as the clock, the
 * worker pool and the log sink, and the destructor puts them back, so two visits must not overlap.
 * Run takes the steps in order and asks the current one again after each frame until it returns
 * true. Steps find elements by name and tap them through the UI document, while camera moves and
 * gestures are scheduled on the device. They share the summary, whose Error ends the visit.
 */
#include "app/Visit.h"

#include "Elements/KelvarraVideoPlayerElement.h"
#include "Elements/LinkLabel.h"
#include "Elements/Overlay.h"
#include "Platform/AR/ARSession.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Core/ManualClock.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Core/Quat.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Services/FilePreferences.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/SceneLoader.h"
#include "Platform/Services/Screen.h"
#include "Platform/Services/UrlOpener.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "TakeSnap.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "app/PhoneServices.h"
#include "app/StoryDataSource.h"
#include "app/StoryObjects.h"
#include "app/Trail.h"
#include "app/VisitScreens.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

namespace Kelvarra {

namespace {

using KelvarraUI::KelvarraRoutes;

// The phone's screen, as it is held upright.
constexpr int ScreenWidth = 1080;
constexpr int ScreenHeight = 2340;
constexpr float EyeHeight = Trail::EyeHeight;
constexpr float WallZ = Trail::WallZ;
// How far from its plaque the visitor stands to read it.
constexpr float ReadingDistance = 0.8f;
// How the visitor holds the phone to place and photograph the object: standing, a little below
// the eyes, looking down at the floor ahead at this angle, degrees.
constexpr float PlacingHeight = 1.4f;
// From 1.4 m up, a ray 40 degrees below the horizon meets the floor about 1.4 / tan(40) = 1.67 m
// ahead, which is where the middle of the screen points.
constexpr float FloorPitch = 40.0f;

// Compared for equality with the toast's text. If the app's wording changes without these, the
// toast step waits until the frame cap.
constexpr std::string_view SavedToast = "Successfully saved screenshot";
constexpr std::string_view FailedToast = "Failed to save screenshot";

// Standing before the plaque at reading distance, but turned away from the wall.
Platform::Pose ArrivalPose(const Platform::SitePlaque& plaque)
{
    // Only the plaque's x is used; the rest comes from the trail, giving z = 2.0 - 0.8 = 1.2.
    const Platform::Vec3 position { plaque.Pose.Position.x, EyeHeight, WallZ - ReadingDistance };
    return { position, Platform::Quat::LookRotation({ 0.0f, 0.0f, -1.0f }, Platform::Vec3::Up()) };
}

// Back to the wall, looking down at the floor ahead.
Platform::Pose FloorPose(const Platform::SitePlaque& plaque)
{
    constexpr float radians = FloorPitch * 3.14159265f / 180.0f;
    // A unit vector: for 40 degrees about (0, -0.64, -0.77), where negative z is away from the
    // wall.
    const Platform::Vec3 forward { 0.0f, -std::sin(radians), -std::cos(radians) };
    Platform::Vec3 position = ArrivalPose(plaque).Position;
    position.y = PlacingHeight;
    return { position, Platform::Quat::LookRotation(forward, Platform::Vec3::Up()) };
}

// The turn about the vertical axis, from -180 to 180 degrees: 0 looks along +z and 90 along +x.
// Pitch does not count.
float YawDegrees(const Platform::Quat& rotation)
{
    const Platform::Vec3 forward = rotation * Platform::Vec3::Forward();
    return std::atan2(forward.x, forward.z) * 180.0f / 3.14159265f;
}

} // namespace

Visit::Visit(VisitOptions options)
    : _options(std::move(options))
    , _readings(std::make_shared<std::atomic<int>>(0))
    , _layoutError(std::make_shared<FirstError>())
    , _ocrReady(std::make_shared<std::atomic<bool>>(false))
{
    // What can fail comes before anything process-wide is touched.
    _plaques = std::make_unique<Platform::PlaqueLibrary>(Platform::PlaqueLibrary::Load());
    Platform::Site site = Trail::Site(*_plaques);
    const Platform::SitePlaque* plaque = site.Find(_options.Story);
    if (!plaque) {
        throw std::invalid_argument("The trail has no plaque of the story '" + _options.Story + "'");
    }
    // Without a folder _screens stays null, which turns Shot into a no-op and leaves the
    // storyboard out.
    if (!_options.ScreensFolder.empty()) {
        _screens = std::make_unique<VisitScreens>(_options.ScreensFolder);
    }

    // The app's log goes where it went (standard error unless someone listens); the scanner's
    // readings are counted on the way.
    auto forward = std::make_shared<Platform::Log::Sink>();
    // The previous sink is known only once SetSink has returned, so the new one reads it through a
    // shared holder filled just afterwards. The sink captures shared state instead of the visit
    // itself, so what it writes to lives as long as the sink does.
    _previousSink = Platform::Log::SetSink([readings = _readings, layoutError = _layoutError, ocrReady = _ocrReady, forward](
                                               Platform::LogLevel level, std::string_view message) {
        // A message such as "[Scanner] OCR #3" counts as one reading. The count runs from
        // construction on, so the scan steps work with a difference.
        if (message.starts_with("[Scanner]") && message.find("] OCR #") != std::string_view::npos) {
            ++*readings;
        }
        if (message.starts_with("[Scanner]") && message.find("] Tesseract setup complete.") != std::string_view::npos) {
            *ocrReady = true;
        }
        // A screen built without its layout shows nothing to tap; waiting for the frame cap tells less.
        if (level == Platform::LogLevel::Error && message.starts_with("Layout '")) {
            // Only the first layout error is kept; later ones do not replace it. The lock pairs
            // with the one Run takes to read the message.
            const std::lock_guard lock(layoutError->Lock);
            if (layoutError->Message.empty()) {
                layoutError->Message = message;
            }
        }
        if (*forward) {
            (*forward)(level, message);
            return;
        }
        std::string line;
        if (level != Platform::LogLevel::Info) {
            line.append(Platform::LogLevelName(level)).append(": ");
        }
        line.append(message).push_back('\n');
        // Text and newline go out in one call, so that another writer's output does not land in
        // the middle of a line.
        std::fwrite(line.data(), 1, line.size(), stderr);
    });
    *forward = _previousSink;

    // Time moves only when Frame advances this clock, so every wait in the steps is measured in
    // simulated seconds, however long a frame really takes.
    _clock = std::make_shared<Platform::ManualClock>(0.0);
    _previousClock = Platform::Time::InstallClock(_clock);
    Platform::FrameLoop::Instance().Reset();
    _workers = std::make_shared<Platform::ManualWorkerExecutor>();
    _previousWorkers = Platform::WorkerPool::Install(_workers);

    _services.emplace(_options);

    // The phone: its camera starts running now, its AR platform is available.
    Platform::CameraPath path = Platform::CameraPath::Still(ArrivalPose(*plaque));
    // The path had to be built before this line, because plaque points into site, which is moved
    // away here.
    _device = Platform::SimulatedDevice::Create(std::move(site), std::move(path), _options.Seed);
    _device->Library = _plaques->ReferenceLibrary();
    _device->Optics.ScreenWidth = ScreenWidth;
    _device->Optics.ScreenHeight = ScreenHeight;
    _device->Start();

    // The app's start-up.
    LinkLabel::Register();
    Overlay::Register();
    KelvarraVideoPlayerElement::Register();
    Platform::UI::LayoutDocument::SetDataSourceResolver(StoryDataSource::Resolve);
    StoryObjects::Register(_device);
    const Platform::UI::Vector2 screen { static_cast<float>(ScreenWidth), static_cast<float>(ScreenHeight) };
    // Registering builds nothing yet; Run loads the first scene.
    Platform::SceneLoader::Register(std::string(LoadingScene::Name), [screen] { LoadingScene::Build(screen); });
    // The plaques are captured as a plain pointer, so _plaques must live until the scene loader is
    // cleared in the destructor. The device is held by a shared pointer.
    Platform::SceneLoader::Register(std::string(MainScene::Name), [device = _device, plaques = _plaques.get()] { MainScene::Build(device, *plaques); });
}

Visit::~Visit()
{
    // The scenes go first, while everything they use is still installed.
    Platform::FrameLoop::Instance().Reset();
    // Jobs still queued are finished first and what they posted to the main thread is drained
    // next, while the services and the device still exist.
    _workers->RunAll();
    Platform::MainThread::Drain();
    Platform::SceneLoader::Clear();
    Platform::UI::LayoutDocument::SetDataSourceResolver(nullptr);
    Platform::ObjectTemplateRegistry::Clear();
    _device->Stop();
    _services.reset();
    Platform::WorkerPool::Install(_previousWorkers);
    Platform::Time::InstallClock(_previousClock);
    // A second reset, now under the restored clock, so that whoever uses the loop next starts
    // afresh.
    Platform::FrameLoop::Instance().Reset();
    // Restored last, so that messages logged during the teardown still go through the visit's
    // sink.
    Platform::Log::SetSink(_previousSink);
}

void Visit::Frame()
{
    // The clock moves before the step, so everything in a frame sees that frame's time.
    _clock->Advance(FrameSeconds);
    Platform::FrameLoop::Instance().Step();
    // The jobs the frame started end before the next one.
    _workers->RunAll();
    ++_frames;
}

// A step that returns true costs no frame: the next one is tried at once on the same screen. A
// step that returns false is followed by one frame and asked again. Failures of the visit are
// reported in the summary's Error, with Completed left unset.
VisitSummary Visit::Run()
{
    Platform::Log::Info(Platform::Format("[Visit] A visit to the plaque of '{0}' (seed {1})", _options.Story, _options.Seed));
    Platform::SceneLoader::LoadScene(LoadingScene::Name);
    // Returns a copy made under the lock, because the sink may write the message while the loop
    // runs.
    const auto layoutError = [this] {
        const std::lock_guard lock(_layoutError->Lock);
        return _layoutError->Message;
    };
    for (Step& step : Steps()) {
        Platform::Log::Info(Platform::Format("[Visit] {0}", step.Name));
        while (!step.Run()) {
            // Looked at only while a step waits, so an error logged during a step that succeeds is
            // noticed at the next wait.
            if (const std::string error = layoutError(); !error.empty()) {
                _summary.Error = "The visit stopped at a layout that failed to load: " + error;
                Platform::Log::Error("[Visit] " + _summary.Error);
                _summary.Frames = _frames;
                return _summary;
            }
            // The cap covers the whole visit, not one step: frames used by early steps are missing
            // from later ones.
            if (_frames >= MaxFrames) {
                _summary.Error = Platform::Format("The visit stopped: '{0}' did not happen within {1} frames{2}", step.Name, MaxFrames,
                    *_ocrReady ? "" : " (the OCR never initialised)");
                Platform::Log::Error("[Visit] " + _summary.Error);
                _summary.Frames = _frames;
                return _summary;
            }
            Frame();
        }
        // Steps that find a final failure set the error and return true, since returning false
        // would only make the loop wait.
        if (!_summary.Error.empty()) {
            Platform::Log::Error("[Visit] " + _summary.Error);
            _summary.Frames = _frames;
            return _summary;
        }
    }
    if (_screens) {
        try {
            _summary.Storyboard = _screens->WriteStoryboard();
        } catch (const std::exception& error) {
            _summary.Error = error.what();
            Platform::Log::Error("[Visit] " + _summary.Error);
            _summary.Frames = _frames;
            return _summary;
        }
    }
    // Reached only when all steps and the storyboard went through; each earlier return leaves it
    // unset.
    _summary.Completed = true;
    _summary.Frames = _frames;
    Platform::Log::Info(Platform::Format("[Visit] Done after {0} frames ({1:F1} s)", _frames, Platform::Time::UnscaledTimeAsDouble()));
    return _summary;
}

// The steps capture this visit, so they must not outlive it. Flags such as loadingShot live inside
// their own lambda and last from one call to the next, which is why Run iterates over non-const
// steps.
std::vector<Visit::Step> Visit::Steps()
{
    // Without an app the route is empty and equals no page, so steps can compare it before the
    // user interface exists.
    const auto route = [this]() -> std::optional<KelvarraRoutes> {
        const auto app = App();
        return app ? std::optional(app->CurrentRoute.Value()) : std::nullopt;
    };
    return {
        { "The loading screen loads the main scene",
            [this, route, loadingShot = false]() mutable {
                // The bar about half way.
                const auto label = std::dynamic_pointer_cast<Platform::UI::Label>(Find("ProgressLabel"));
                // atoi reads the leading digits, so "50%" gives 50 and a text without a number
                // gives 0. The flag keeps later frames from taking the picture again.
                if (!loadingShot && label && std::atoi(label->Text().c_str()) >= 50) {
                    Shot("Loading");
                    loadingShot = true;
                }
                // The scene, the route and the background element can appear in different frames;
                // the tap that follows needs all three.
                return Platform::SceneLoader::ActiveScene() == MainScene::Name && route() == KelvarraRoutes::Splash && Find("BG");
            } },
        { "A tap on the splash page",
            [this] { return ShotAndClick("Splash", "BG"); } },
        { "The onboarding, when it is due",
            [this] {
                // One step a frame, until the onboarding has closed.
                if (!Find("NextButton")) {
                    // Also the way through when the onboarding is not shown at all.
                    return true;
                }
                // The result is ignored on purpose: if the button cannot be tapped yet, the next
                // frame tries again, and only its absence ends the step.
                ShotAndClick("Onboarding", "NextButton");
                return false;
            } },
        { "The tutorial, when it is due",
            [this, route] {
                if (route() == KelvarraRoutes::Tutorial) {
                    ShotAndClick("Tutorial page", "Navigation-Right");
                    return false;
                }
                // Leaving the tutorial is not enough. Any page other than the scan page, such as
                // the splash still closing, keeps the step waiting.
                return route() == KelvarraRoutes::Scan;
            } },
        { "The camera comes up on the scan page",
            [this] {
                const auto app = App();
                if (!app || !app->CameraReady.Value() || app->ArState.Value() != KelvarraAR::ARState::Scanning) {
                    return false;
                }
                // The scan is timed from here, and the readings so far become the baseline: 2 now
                // and 7 at the end are reported as 5.
                _scanStart = Platform::Time::UnscaledTimeAsDouble();
                _readingsAtScanStart = *_readings;
                return true;
            } },
        { "The visitor turns to the plaque",
            [this] {
                const Platform::SitePlaque& plaque = StoryPlaque();
                // Only schedules the turn; the next step waits for the app's reaction, not for the
                // phone's arrival.
                MovePhone(Platform::CameraPath::LookAt(plaque, ReadingDistance), 1.5);
                return true;
            } },
        { "The app reads the plaque",
            [this, route, scanningShot = false]() mutable {
                // The change to this route is the sign that the app has recognised a plaque.
                if (route() != KelvarraRoutes::Scan_TapToPlace) {
                    // Once the cover has lifted off the camera.
                    if (!scanningShot && Platform::Time::UnscaledTimeAsDouble() - _scanStart >= 1.1) {
                        Shot("Scanning");
                        scanningShot = true;
                    }
                    return false;
                }
                Shot("The plaque found");
                const auto story = App()->CurrentStory.Value();
                // Without a current story both names stay empty, which the check below reports as
                // a wrong recognition.
                _summary.Story = story ? story->DisplayName : std::string();
                _summary.IdentifiableName = story ? story->IdentifiableName : std::string();
                _summary.Readings = *_readings - _readingsAtScanStart;
                _summary.ScanSeconds = Platform::Time::UnscaledTimeAsDouble() - _scanStart;
                Platform::Log::Info(Platform::Format("[Visit] Recognised '{0}' after {1} readings in {2:F2} s", _summary.Story,
                    _summary.Readings, _summary.ScanSeconds));
                // Not a step that may wait: the scan has ended.
                _summary.Error = RecognitionError(_options.Story, _summary, *_ocrReady);
                if (!_summary.Error.empty()) {
                    return true;
                }
                _phoneArrives = MovePhone(FloorPose(StoryPlaque()), 1.0);
                return true;
            } },
        { "A tap on the floor places the story's object",
            [this] {
                // Gives the phone 0.2 s of rest at the new pose before the picture and the tap.
                if (PhoneTime() < _phoneArrives + 0.2) {
                    return false;
                }
                Shot("Tap to place");
                // Scheduled slightly ahead on the phone's own time, so it is played in a coming
                // frame. The middle of the screen lies on the floor the camera looks at.
                _device->Touches.Tap(PhoneTime() + 0.1, { ScreenWidth / 2.0f, ScreenHeight / 2.0f });
                return true;
            } },
        { "The story page opens",
            [this, route] {
                if (route() != KelvarraRoutes::Scan_Story) {
                    return false;
                }
                const double start = PhoneTime() + 0.2;
                const Platform::Vec2 centre { ScreenWidth / 2.0f, ScreenHeight / 2.0f };
                // The spread grows from 300 to 360, a factor of 1.2. The drag starts 0.9 s after
                // the pinch does, so the 0.6 s pinch is over and the two gestures cannot mix.
                _device->Touches.Pinch(start, 0.6, centre, 300.0f, 360.0f);
                _device->Touches.Drag(start + 0.9, 0.6, { centre.x + 28.0f, centre.y }, { centre.x - 28.0f, centre.y });
                // The drag ends at 0.9 + 0.6 = 1.5 s, and 0.1 s more lets its last movement take
                // effect.
                _gesturesEnd = start + 1.6;
                return true;
            } },
        { "A pinch scales the object and a drag turns it",
            [this] {
                if (PhoneTime() < _gesturesEnd) {
                    return false;
                }
                for (const auto& object : Platform::FrameLoop::Instance().GameObjects()) {
                    // The outcome is only logged: an object that did not scale or turn does not
                    // fail the visit.
                    if (object->Name().ends_with("Model") && !object->IsDestroyed()) {
                        const auto& transform = object->Transform();
                        Platform::Log::Info(Platform::Format("[Visit] The object '{0}' stands at scale {1:F2}, turned to {2:F0} degrees",
                            object->Name(), transform.LocalScale.x, YawDegrees(transform.LocalRotation)));
                    }
                }
                // Taken before the screenshot button is tapped, so that the new file can be told
                // from those already in the album.
                _galleryBefore = GalleryFiles();
                Shot("The story page with its object");
                return true;
            } },
        { "A tap on the screenshot button", [this] { return Click("ScreenShotButton"); } },
        { "The toast tells the screenshot was saved",
            [this] {
                const auto modal = Find("modal");
                const auto text = modal ? modal->Q<Platform::UI::Label>("Text") : nullptr;
                if (!text || (text->Text() != SavedToast && text->Text() != FailedToast)) {
                    return false;
                }
                // The visitor reads it before going on.
                if (_toastShown < 0.0) {
                    // A negative value means not seen yet. The first sighting is stamped once, and
                    // the half second is counted from it.
                    _toastShown = Platform::Time::UnscaledTimeAsDouble();
                }
                if (Platform::Time::UnscaledTimeAsDouble() - _toastShown < 0.5) {
                    return false;
                }
                Shot("The screenshot toast");
                Platform::Log::Info("[Visit] The toast says: " + text->Text());
                // The set is sorted by path, so if several files are new, the last in that order
                // is reported.
                for (const auto& file : GalleryFiles()) {
                    if (!_galleryBefore.contains(file)) {
                        _summary.Screenshot = file;
                    }
                }
                // The toast alone is not believed: a success message without a new file in the
                // album fails the visit too.
                if (text->Text() == FailedToast || _summary.Screenshot.empty()) {
                    // Not a step that may wait: the capture has ended.
                    _summary.Error = "The screenshot was not saved into the gallery";
                }
                return true;
            } },
        { "The toast closes",
            [this] {
                // Waited for, so that the pages after it are not covered by it.
                const auto modal = Find("modal");
                const auto text = modal ? modal->Q<Platform::UI::Label>("Text") : nullptr;
                // A missing modal, a modal without the label and one showing another text all
                // count as closed.
                return !text || (text->Text() != SavedToast && text->Text() != FailedToast);
            } },
        { "Home", [this] { return Click("HomeButton"); } },
        { "The story's card opens its sheet",
            [this] {
                const auto list = Find("StoriesList");
                if (!list) {
                    return false;
                }
                for (const auto& card : list->Query("StoryCard")) {
                    const auto title = card->Q<Platform::UI::Label>("StoryCardTitle");
                    // Titles are compared with the display name stored when the plaque was
                    // recognised. If the matching card cannot be tapped yet, the step waits
                    // instead of taking another one.
                    if (title && title->Text() == _summary.Story) {
                        return Click(card, "StoryCard");
                    }
                }
                // If no title matches, the first card is opened, so the sheet's steps can still
                // run. An empty list is waited for.
                const auto cards = list->Query("StoryCard");
                return !cards.empty() && Click(cards.front(), "StoryCard");
            } },
        { "The sheet's link to the story's website, then the sheet closes", ClickInTurn({ "MoreInfo", "Exit" }, { "Home with the story's sheet" }) },
        { "About, more information, its next category, back",
            ClickInTurn({ "AboutButton", "MoreInformationOption", "Navigation-Right", "BackButton" },
                { "", "About", "More information", "More information, the next category" }) },
        { "The privacy policy, back", ClickInTurn({ "PrivacyPolicyOption", "BackButton" }, { "", "Privacy policy" }) },
        { "Back at the about page", [route] { return route() == KelvarraRoutes::About; } },
    };
}

// Gives an empty text when the right plaque was recognised, and otherwise the reason as a
// sentence.
std::string Visit::RecognitionError(std::string_view asked, const VisitSummary& recognised, bool ocrReady)
{
    // Checked before the names, because a matching name found without OCR would not show that the
    // plaque was read.
    if (!ocrReady) {
        return Platform::Format("The OCR never initialised, so the plaque of '{0}' was not read (the app named '{1}' from the image "
                                "tracking alone)",
            asked, recognised.IdentifiableName);
    }
    // The comparison uses the identifiable name, not the display name that the summary also
    // carries.
    if (recognised.IdentifiableName != asked) {
        return Platform::Format("The app recognised '{0}', not '{1}' whose plaque was scanned", recognised.IdentifiableName, asked);
    }
    return {};
}

// Makes a step that taps the named elements in order, at most one a frame. Captions pair with
// names by position, and an empty or absent one means a tap without a picture: with two names and
// one caption, only the first tap is preceded by a shot. The views are kept, so the texts behind
// them must outlive the step, as string literals do.
std::function<bool()> Visit::ClickInTurn(std::vector<std::string_view> names, std::vector<std::string_view> shotsBefore)
{
    // Shared, so that copies of the returned function continue from the same position.
    auto next = std::make_shared<std::size_t>(0);
    return [this, names = std::move(names), shotsBefore = std::move(shotsBefore), next] {
        if (*next < names.size()) {
            const std::string_view caption = *next < shotsBefore.size() ? shotsBefore[*next] : std::string_view();
            if (caption.empty() ? Click(names[*next]) : ShotAndClick(caption, names[*next])) {
                ++*next;
                // The next click waits for the frame to lay out what this one opened.
                return false;
            }
        }
        // Two names take at least three calls: each tap returns false and the third call finishes.
        // An element that cannot be tapped leaves the position unchanged and is tried again.
        return *next == names.size();
    };
}

// After a first error no more pictures are taken, so a later failure cannot overwrite the message.
void Visit::Shot(std::string_view caption)
{
    if (!_screens || !_summary.Error.empty()) {
        return;
    }
    // The onboarding's and the tutorial's steps are numbered.
    std::string numbered(caption);
    if (caption == "Onboarding" || caption == "Tutorial page") {
        // One more than the pictures of this caption already in the list: after two, the next is
        // "Onboarding 3".
        int count = 1;
        for (const auto& file : _screens->Files()) {
            count += file.filename().string().find(VisitScreens::FileStem(caption) + "-") != std::string::npos ? 1 : 0;
        }
        numbered += " " + std::to_string(count);
    }
    const auto document = Document();
    try {
        // Capture gets plain pointers; the local document keeps the UI alive meanwhile, and it is
        // null when there is none yet.
        const auto path = _screens->Capture(numbered, Platform::Camera::Main().get(), document.get());
        Platform::Log::Info("[Visit] The screen: " + path.string());
    } catch (const std::exception& error) {
        // The step loop stops the visit.
        _summary.Error = error.what();
    }
}

// Looked up at each call instead of being kept, so a change of scene cannot leave the visit with
// an old document. Null as soon as the manager or its component is missing.
std::shared_ptr<Platform::UI::UIDocument> Visit::Document() const
{
    const auto manager = UIManager::Instance();
    const auto component = manager ? manager->GetComponent<Platform::UI::UIDocumentComponent>() : nullptr;
    return component ? component->Document() : nullptr;
}

// Null also when the manager shows a user interface of another type, so callers check it before
// reading the app's state.
std::shared_ptr<KelvarraUI::KelvarraUserInterface> Visit::App() const
{
    const auto manager = UIManager::Instance();
    return manager ? std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(manager->UserInterface()) : nullptr;
}

std::shared_ptr<Platform::UI::Element> Visit::Find(std::string_view name) const
{
    const auto document = Document();
    return document ? document->Root()->Q(name) : nullptr;
}

// The point to tap, in the document's coordinates, or nothing while a tap there would miss the
// element. An element at X 100 with width 200 is tapped at x = 200.
std::optional<Platform::UI::Vector2> Visit::Reachable(const std::shared_ptr<Platform::UI::Element>& element) const
{
    const auto document = Document();
    if (!element || !document) {
        return std::nullopt;
    }
    const auto bound = element->WorldBound();
    // Written as a negated test so that sizes that are NaN are refused as well; a plain "<= 0"
    // would let them through.
    if (!(bound.Width > 0.0f && bound.Height > 0.0f)) {
        return std::nullopt;
    }
    const Platform::UI::Vector2 middle { bound.X + bound.Width / 2.0f, bound.Y + bound.Height / 2.0f };
    const auto picked = document->Pick(middle);
    // A hit on a child counts, such as the label inside a button. If something else lies on top,
    // the pick returns that instead and the tap has to wait.
    if (!picked || !element->Contains(*picked)) {
        return std::nullopt;
    }
    return middle;
}

// Reachability is tested before the picture, or every waiting frame would write one. The picture
// precedes the tap because the tap may change the screen.
bool Visit::ShotAndClick(std::string_view caption, std::string_view name)
{
    const auto element = Find(name);
    if (!Reachable(element)) {
        return false;
    }
    Shot(caption);
    return Click(element, name);
}

bool Visit::Click(const std::shared_ptr<Platform::UI::Element>& element, std::string_view name)
{
    const auto document = Document();
    // A point exists only if there is a document, so the calls below need no check of their own.
    const auto reachable = Reachable(element);
    if (!reachable) {
        return false;
    }
    const Platform::UI::Vector2 middle = *reachable;
    Platform::Log::Info(Platform::Format("[Visit] Tap on {0}", name));
    // Down and up share the pointer and the place with no frame between them, so they form a tap
    // and not a drag.
    document->SendPointerDown(1, middle);
    document->SendPointerUp(1, middle);
    return true;
}

// Returns the arrival in phone time, for steps that wait until the movement has ended.
double Visit::MovePhone(const Platform::Pose& pose, double seconds)
{
    const double now = PhoneTime();
    Platform::CameraPath& path = _device->Path();
    // Pins the present pose at the present time. Without it the move would be spread from the
    // previous key: with that key at 0 s and a 1 s move starting at 10 s, the phone would already
    // be 10/11 of the way.
    path.Add(now, path.Evaluate(now));
    path.Add(now + seconds, pose);
    return now + seconds;
}

// The time base of camera keys and touches. The scan and toast durations use the unscaled app time
// instead, and the two should not be mixed.
double Visit::PhoneTime() const { return _device->PathTime(); }

// Dereferenced without a check because the constructor has already refused a story without a
// plaque.
const Platform::SitePlaque& Visit::StoryPlaque() const { return *_device->World().Find(_options.Story); }

std::set<std::filesystem::path> Visit::GalleryFiles() const
{
    std::set<std::filesystem::path> files;
    std::error_code error;
    // With the error code, an album folder that does not exist yet gives an empty set instead of
    // an exception, as before the first screenshot.
    for (const auto& entry : std::filesystem::directory_iterator(_services->GalleryFolder() / TakeSnap::Album, error)) {
        if (entry.path().extension() == ".png") {
            files.insert(entry.path());
        }
    }
    return files;
}

} // namespace Kelvarra
