#pragma once

#include "Platform/AR/ARSessionState.h"
#include "Platform/Screen/PhoneScreen.h"
#include "Platform/Services/RefreshRate.h"
#include "Platform/Services/Screen.h"
#include "Platform/Window/PhoneMotion.h"
#include "Platform/Window/PhoneWindow.h"
#include "Platform/Window/WindowInput.h"
#include "app/PhoneServices.h"
#include "app/VisitOptions.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform {
class IClock;
class IGallery;
class IPreferences;
class IWorkerExecutor;
class PlaqueLibrary;
class SimulatedDevice;
namespace UI {
class UIDocument;
}
}

namespace KelvarraUI {
class KelvarraUserInterface;
}

namespace Kelvarra {

// The app on the simulated phone in a desktop window, used by hand: the window shows the composed
// screen, its mouse is the finger and its keyboard walks the phone through the trail's site. It
// runs on the real clock at the display's rate, with the worker jobs (the OCR's among them) on a
// thread of their own. Closing the window leaves the app as the phone's back-to-home would: the
// preferences saved and the worker jobs, the gallery's among them, finished.
//
// The constructor opens the window (PhoneWindow::NoDisplay without a display) and installs the
// phone and the app's process-wide settings; the destructor puts back what was there. One at a time.
class WindowVisit {
public:
    explicit WindowVisit(VisitOptions options);
    ~WindowVisit();
    WindowVisit(const WindowVisit&) = delete;
    WindowVisit& operator=(const WindowVisit&) = delete;

    // Runs frames until the window is closed; returns the exit code. Once.
    int Run();

    // Called after every presented frame (tests drive the window from here).
    std::function<void(WindowVisit&)> AfterFrame;

    Platform::PhoneWindow& Window() { return *_window; }
    Platform::SimulatedDevice& Device() { return *_device; }
    std::shared_ptr<Platform::UI::UIDocument> Document() const;
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> App() const;
    // "Kelvarra - " and the page shown.
    std::string Title() const;
    int Frames() const { return _frames; }
    // The last frame's work, from reading the window's events to presenting, in seconds (without
    // the wait for the display).
    double LastFrameSeconds() const { return _lastFrameSeconds; }
    // Where the last frame's time went, in seconds: the frame loop's step (the device's camera image
    // and the app's frame), composing the screen, and presenting it.
    struct FrameCost {
        double Step { 0.0 };
        double Compose { 0.0 };
        double Present { 0.0 };
    };
    const FrameCost& LastFrameCost() const { return _lastCost; }

private:
    void Frame(double seconds);
    void Leave();

    VisitOptions _options;
    std::unique_ptr<Platform::PlaqueLibrary> _plaques;
    std::unique_ptr<Platform::PhoneWindow> _window;
    Platform::WindowInput _input;
    Platform::PhoneMotion _motion;
    Platform::PhoneScreen _screen;
    std::shared_ptr<Platform::SimulatedDevice> _device;
    std::shared_ptr<Platform::IWorkerExecutor> _workers;
    std::string _title;
    int _frames { 0 };
    double _lastFrameSeconds { 0.0 };
    FrameCost _lastCost;
    bool _left { false };

    // The data folder, preferences, gallery, links and AR platform, installed for the visit.
    std::optional<PhoneServices> _services;
    // What the visit replaced, put back at its end.
    std::shared_ptr<Platform::IClock> _previousClock;
    std::shared_ptr<Platform::IWorkerExecutor> _previousWorkers;
    Platform::RefreshRate _previousRefreshRate {};
};

} // namespace Kelvarra
