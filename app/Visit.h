#pragma once

#include "Platform/AR/ARSessionState.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Pose.h"
#include "Platform/Services/Screen.h"
#include "Platform/UI/Vector2.h"
#include "app/PhoneServices.h"
#include "app/VisitOptions.h"
#include "app/VisitSummary.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class IClock;
class IGallery;
class IPreferences;
class IWorkerExecutor;
class ManualClock;
class ManualWorkerExecutor;
class PlaqueLibrary;
class SimulatedDevice;
struct SitePlaque;
namespace UI {
class Element;
class UIDocument;
}
}

namespace KelvarraUI {
class KelvarraUserInterface;
}

namespace Kelvarra {

class VisitScreens;

// One whole visit on the simulated phone, as a visitor makes it: the loading scene, splash, the
// onboarding and tutorial when they are due, a scan of the chosen story's plaque, placing the
// story's object with a tap on the floor, a pinch and a drag, a screenshot, then home with the
// story's sheet and its link, and the about page with its pages. The visitor only taps the
// screen: clicks on named elements through the UI document, and touches on the phone.
//
// It runs on a manual clock at a fixed frame time, and worker jobs run right after the frame that
// started them, so the same options give the same visit. A step that does not happen within the
// frame cap ends the visit with an error, and so does the first layout that fails to load. The
// constructor installs the phone and the app's process-wide settings; the destructor puts back what
// was there. One visit at a time.
class Visit {
public:
    static constexpr double FrameSeconds = 1.0 / 30.0;
    static constexpr int MaxFrames = 3000;

    explicit Visit(VisitOptions options);
    ~Visit();
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    // Once.
    VisitSummary Run();

    // Why a recognition does not count, or empty when it does: the OCR must have started, and the
    // story named must be the one whose plaque was scanned (by identifying name).
    static std::string RecognitionError(std::string_view asked, const VisitSummary& recognised, bool ocrReady);

private:
    // One step of the visitor's: called between frames until it returns true.
    struct Step {
        std::string_view Name;
        std::function<bool()> Run;
    };

    std::vector<Step> Steps();
    void Frame();

    // What the visitor reaches of the app.
    std::shared_ptr<Platform::UI::UIDocument> Document() const;
    std::shared_ptr<KelvarraUI::KelvarraUserInterface> App() const;
    std::shared_ptr<Platform::UI::Element> Find(std::string_view name) const;
    // A finger's press and release at the middle of the element. False, with nothing sent, while it
    // is missing, not laid out or covered by something else.
    bool Click(const std::shared_ptr<Platform::UI::Element>& element, std::string_view name);
    bool Click(std::string_view name) { return Click(Find(name), name); }
    // The middle of the element when a finger there would reach it.
    std::optional<Platform::UI::Vector2> Reachable(const std::shared_ptr<Platform::UI::Element>& element) const;
    // With pictures of the screens, the screen just before a click that reaches its element.
    bool ShotAndClick(std::string_view caption, std::string_view name);
    // Clicks each named element once, one a frame, in order. With pictures of the screens, each
    // caption given is the picture taken before the click of the same place, when it is not empty.
    std::function<bool()> ClickInTurn(std::vector<std::string_view> names, std::vector<std::string_view> shotsBefore = {});
    // The screen as it is now, when pictures of the screens were asked for.
    void Shot(std::string_view caption);

    // The phone moves to the pose over the seconds; returns when it gets there, in path time.
    double MovePhone(const Platform::Pose& pose, double seconds);
    double PhoneTime() const;
    const Platform::SitePlaque& StoryPlaque() const;
    std::set<std::filesystem::path> GalleryFiles() const;

    VisitOptions _options;
    VisitSummary _summary;
    std::unique_ptr<VisitScreens> _screens;
    std::unique_ptr<Platform::PlaqueLibrary> _plaques;
    std::shared_ptr<Platform::ManualClock> _clock;
    std::shared_ptr<Platform::ManualWorkerExecutor> _workers;
    std::shared_ptr<Platform::SimulatedDevice> _device;
    int _frames { 0 };
    // OCR readings logged so far, counted by the log sink (any thread).
    std::shared_ptr<std::atomic<int>> _readings;
    // The first layout error the log sink saw; the visit stops at it.
    struct FirstError {
        std::mutex Lock;
        std::string Message;
    };
    std::shared_ptr<FirstError> _layoutError;
    // Set by the log sink when the scanner says its OCR setup completed.
    std::shared_ptr<std::atomic<bool>> _ocrReady;

    // Moments of the visit.
    double _scanStart { 0.0 };
    int _readingsAtScanStart { 0 };
    double _phoneArrives { 0.0 };
    double _gesturesEnd { 0.0 };
    std::set<std::filesystem::path> _galleryBefore;
    double _toastShown { -1.0 };

    // The data folder, preferences, gallery, links and AR platform, installed for the visit.
    std::optional<PhoneServices> _services;
    // What the visit replaced, put back at its end.
    Platform::Log::Sink _previousSink;
    std::shared_ptr<Platform::IClock> _previousClock;
    std::shared_ptr<Platform::IWorkerExecutor> _previousWorkers;
};

} // namespace Kelvarra
