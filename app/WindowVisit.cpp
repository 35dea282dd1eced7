/*
 * Runs the app live in a desktop window, turning SDL events into touches and phone movement and
 * showing each composed screen. The constructor swaps in process-wide services and registers the
 * scene builders, Run loads the loading scene and repeats Frame until the window closes, and Leave
 * finishes pending work while those services are still installed. In a frame, input goes first,
 * then the frame loop's step, then composing and presenting, so a picture already shows the effect
 * of that frame's input. The UI document and the app object are looked up afresh through
 * UIManager, since they exist only once a scene has made them.
 */
#include "app/WindowVisit.h"

#include "Elements/KelvarraVideoPlayerElement.h"
#include "Elements/LinkLabel.h"
#include "Elements/Overlay.h"
#include "Platform/AR/ARSession.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Core/ObjectTemplateRegistry.h"
#include "Platform/Core/SteadyClock.h"
#include "Platform/Core/ThreadPoolExecutor.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Services/Display.h"
#include "Platform/Services/FilePreferences.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/SceneLoader.h"
#include "Platform/Services/UrlOpener.h"
#include "Platform/Simulator/CameraPath.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "app/LoadingScene.h"
#include "app/MainScene.h"
#include "app/PhoneServices.h"
#include "app/StoryDataSource.h"
#include "app/StoryObjects.h"
#include "app/Trail.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace Kelvarra {

namespace {

using KelvarraUI::KelvarraRoutes;

constexpr std::string_view AppName = "Kelvarra";
// A frame that took longer (a breakpoint, a stalled desktop) moves the phone no further than this.
constexpr double LongestStep = 0.1;

// The switch has no default, so a compiler can warn when a route is added without a name. A value
// outside the list gives an empty name.
std::string_view PageName(KelvarraRoutes route)
{
    switch (route) {
    case KelvarraRoutes::Splash: return "Splash";
    case KelvarraRoutes::Home: return "Home";
    case KelvarraRoutes::Scan: return "Scan";
    case KelvarraRoutes::Scan_TapToPlace: return "Tap to place";
    case KelvarraRoutes::Scan_Story: return "Story";
    case KelvarraRoutes::About: return "About";
    case KelvarraRoutes::About_MoreInformation: return "More information";
    case KelvarraRoutes::About_PrivacyPolicy: return "Privacy policy";
    case KelvarraRoutes::Tutorial: return "Tutorial";
    }
    return "";
}

} // namespace

// Members are built in the order the header declares them, not the order written here. _options
// must stay first, because the window reads its scale from the member after the parameter has been
// moved from, and _input needs the window's fit.
WindowVisit::WindowVisit(VisitOptions options)
    : _options(std::move(options))
    , _plaques(std::make_unique<Platform::PlaqueLibrary>(Platform::PlaqueLibrary::Load()))
    , _window(std::make_unique<Platform::PhoneWindow>(AppName, Platform::PhoneScreen::DefaultWidth, Platform::PhoneScreen::DefaultHeight,
          _options.WindowScale))
    , _input(_window->Fit())
    , _motion(Trail::Start())
{
    // What can fail (the plaques, the window) came before anything process-wide is touched.
    _previousClock = Platform::Time::InstallClock(std::make_shared<Platform::SteadyClock>());
    Platform::FrameLoop::Instance().Reset();
    // One thread besides the main one: the OCR's jobs run there while the frames go on.
    _workers = std::make_shared<Platform::ThreadPoolExecutor>(1);
    _previousWorkers = Platform::WorkerPool::Install(_workers);
    // Read before the next line overwrites it, so that the destructor can restore it.
    _previousRefreshRate = Platform::Display::CurrentRefreshRate();
    Platform::Display::SetCurrentRefreshRate({ static_cast<std::uint32_t>(_window->RefreshRate()), 1 });

    _services.emplace(_options);

    // The phone, in the person's hand.
    _device = Platform::SimulatedDevice::Create(Trail::Site(*_plaques), Platform::CameraPath::Still(Trail::Start()), _options.Seed);
    _device->Library = _plaques->ReferenceLibrary();
    _device->Optics.ScreenWidth = _screen.Width();
    _device->Optics.ScreenHeight = _screen.Height();
    // Both sources capture this and the device is shared with the scene builder, so the destructor
    // clears them before this object goes. They ignore the times passed in: the pose is wherever
    // the keys have brought the phone by now.
    _device->PoseSource = [this](double) { return _motion.Current(); };
    _device->TouchSource = [this](double, double) { return _input.Touches(Platform::Time::UnscaledTimeAsDouble()); };
    _device->Start();

    // The app's start-up, as the scripted visit makes it.
    LinkLabel::Register();
    Overlay::Register();
    KelvarraVideoPlayerElement::Register();
    Platform::UI::LayoutDocument::SetDataSourceResolver(StoryDataSource::Resolve);
    StoryObjects::Register(_device);
    const Platform::UI::Vector2 screen { static_cast<float>(_screen.Width()), static_cast<float>(_screen.Height()) };
    Platform::SceneLoader::Register(std::string(LoadingScene::Name), [screen] { LoadingScene::Build(screen); });
    // The builder shares ownership of the device but holds only a plain pointer to the plaques,
    // which this object owns. It must therefore be cleared from the SceneLoader before _plaques is
    // destroyed.
    Platform::SceneLoader::Register(std::string(MainScene::Name), [device = _device, plaques = _plaques.get()] { MainScene::Build(device, *plaques); });
    _window->SetTitle(Title());
}

WindowVisit::~WindowVisit()
{
    // Does nothing when Run has already left; it matters when Run was not called or threw. It has
    // to come before _services.reset(), because it flushes the preferences installed for the
    // visit.
    Leave();
    Platform::SceneLoader::Clear();
    Platform::UI::LayoutDocument::SetDataSourceResolver(nullptr);
    Platform::ObjectTemplateRegistry::Clear();
    _device->PoseSource = nullptr;
    _device->TouchSource = nullptr;
    _device->Stop();
    _services.reset();
    Platform::Display::SetCurrentRefreshRate(_previousRefreshRate);
    Platform::Time::InstallClock(_previousClock);
    Platform::FrameLoop::Instance().Reset();
}

int WindowVisit::Run()
{
    Platform::Log::Info("[Window] The phone is in the window; close it to leave");
    Platform::SceneLoader::LoadScene(LoadingScene::Name);
    // The lower bound of 1 avoids dividing by zero when no refresh rate is reported. At 60 Hz a
    // frame gets about 16.7 ms.
    const double frameSeconds = 1.0 / std::max(1, _window->RefreshRate());
    double last = Platform::Time::RealtimeSinceStartup();
    while (true) {
        const double start = Platform::Time::RealtimeSinceStartup();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The new fit is set before this event and the later ones in the queue are
                // handled, so mouse positions are mapped with the current window size.
                _input.SetFit(_window->Fit());
            }
            _window->Handle(event);
            _input.Handle(event, start);
        }
        // Tested once the queue is empty and before the frame, so nothing more is presented after
        // a request to quit.
        if (_input.QuitRequested() || _window->Lost()) {
            break;
        }
        // A frame 0.03 s after the last passes on 0.03, while one after a 2 s stall passes on 0.1.
        // The limit applies to the phone's motion alone; the frame loop is not given this value.
        Frame(std::min(start - last, LongestStep));
        last = start;
        // Taken before AfterFrame, so the hook's own time is not counted in it, though it does
        // count towards the pacing below.
        _lastFrameSeconds = Platform::Time::RealtimeSinceStartup() - start;
        if (AfterFrame) {
            AfterFrame(*this);
        }
        // The window's own pace when the display does not hold the frames back.
        const double spent = Platform::Time::RealtimeSinceStartup() - start;
        // At 60 Hz with 6 ms spent, about 10.67 ms remain and the cast asks for 10. When
        // presenting has already waited for the display, nothing is left and there is no delay.
        if (spent < frameSeconds) {
            SDL_Delay(static_cast<std::uint32_t>((frameSeconds - spent) * 1000.0));
        }
    }
    Leave();
    Platform::Log::Info("[Window] Closed after " + std::to_string(_frames) + " frames");
    return 0;
}

void WindowVisit::Frame(double seconds)
{
    if (_input.KeyPressed()) {
        _window->SetLegendVisible(false);
    }
    // The finger reaches the UI the way a visitor's tap does, in the document's points.
    if (const auto document = Document()) {
        const Platform::UI::Vector2 panel = document->PanelSize();
        // Pointer positions are in screen pixels and the document works in panel points. With a
        // screen 1080 wide and a panel 360 wide, sx is 1/3 and pixel 540 becomes point 180.
        const float sx = panel.X / static_cast<float>(_screen.Width());
        const float sy = panel.Y / static_cast<float>(_screen.Height());
        for (const Platform::PointerEvent& pointer : _input.TakePointerEvents()) {
            const Platform::UI::Vector2 at { pointer.Pixel.x * sx, pointer.Pixel.y * sy };
            switch (pointer.What) {
            case Platform::PointerEvent::Kind::Down: document->SendPointerDown(1, at); break;
            case Platform::PointerEvent::Kind::Move: document->SendPointerMove(1, at); break;
            case Platform::PointerEvent::Kind::Up: document->SendPointerUp(1, at); break;
            }
        }
    } else {
        // With no document yet, the events are taken and dropped, so that clicks made during
        // loading do not land on the first page that appears.
        _input.TakePointerEvents();
    }
    _motion.Update(_input.TakeMotion(), static_cast<float>(seconds));

    const double begin = Platform::Time::RealtimeSinceStartup();
    Platform::FrameLoop::Instance().Step();
    const double stepped = Platform::Time::RealtimeSinceStartup();
    // The camera and document are fetched after the step, because the step may have changed the
    // scene and the document used for input above may no longer be the current one.
    _screen.Compose(Platform::Camera::Main().get(), Document().get());
    const double composed = Platform::Time::RealtimeSinceStartup();
    _window->Present(_screen.Pixels());
    const double presented = Platform::Time::RealtimeSinceStartup();
    _lastCost = { stepped - begin, composed - stepped, presented - composed };
    ++_frames;
    // The title is sent to the window only when it changes. _title starts empty, so the first
    // frame sends it once.
    if (std::string title = Title(); title != _title) {
        _window->SetTitle(title);
        _title = std::move(title);
    }
}

void WindowVisit::Leave()
{
    if (_left) {
        return;
    }
    _left = true;
    // Back to home: what the app keeps is written now, and the jobs under way (a picture being
    // saved into the gallery) run to their end before the scenes go.
    Platform::Preferences::Current().Flush();
    // The earlier executor goes back first, so new jobs no longer reach ours when it is released
    // on the next line.
    Platform::WorkerPool::Install(_previousWorkers);
    _workers.reset();
    Platform::MainThread::Drain();
    Platform::FrameLoop::Instance().Reset();
    // Drained again for anything posted while the frame loop was being reset. The flush after it
    // saves preferences that the finishing work changed.
    Platform::MainThread::Drain();
    Platform::Preferences::Current().Flush();
}

std::shared_ptr<Platform::UI::UIDocument> WindowVisit::Document() const
{
    // Null at any link, such as before the main scene has built its manager, gives a null
    // document, which callers must expect.
    const auto manager = UIManager::Instance();
    const auto component = manager ? manager->GetComponent<Platform::UI::UIDocumentComponent>() : nullptr;
    return component ? component->Document() : nullptr;
}

std::shared_ptr<KelvarraUI::KelvarraUserInterface> WindowVisit::App() const
{
    const auto manager = UIManager::Instance();
    return manager ? std::dynamic_pointer_cast<KelvarraUI::KelvarraUserInterface>(manager->UserInterface()) : nullptr;
}

std::string WindowVisit::Title() const
{
    const auto app = App();
    // Gives "Kelvarra - Loading" until the app object exists, then for example "Kelvarra -
    // Tutorial".
    const std::string_view page = app ? PageName(app->CurrentRoute.Value()) : std::string_view("Loading");
    return std::string(AppName) + " - " + std::string(page);
}

} // namespace Kelvarra
