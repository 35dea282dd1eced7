// The interactive frame of `kelvarra --window` while the scanner reads a plaque: the window's
// events, the phone's motion, the device's camera image, the app's frame, the composed screen and
// presenting it in the window. The main thread runs on one core and the OCR worker on another.
// The person taps through the splash page, the onboarding and the tutorial, walks up to the Old
// Mill's plaque and, each time it is read, taps Scan to read it again. Every frame from the first
// scanning frame on is counted, the pages between readings too. Reports the median, the 99th
// percentile and the longest of the frame's work over all of them ("all_"), over the frames in
// which a reading completes and turns the page ("reading_") and over the rest ("rest_"), with the
// mean of each group's parts: the frame loop's step with the camera image ("_step_ms"), composing
// the screen ("_compose_ms") and presenting it ("_present_ms").
//
// Without a display it presents through SDL's offscreen driver (software scaling); run it under
// xvfb-run or on a desktop to include the display's own renderer.

#include "AR/ARState.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/GlContext.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/UIDocument.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "app/Trail.h"
#include "app/WindowVisit.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using KelvarraUI::KelvarraRoutes;

constexpr std::size_t CountedFrames = 600;
constexpr float ReadingZ = Kelvarra::Trail::WallZ - 0.8f;

bool Pin(pthread_t thread, int core)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    return pthread_setaffinity_np(thread, sizeof set, &set) == 0;
}

bool Click(Kelvarra::WindowVisit& visit, std::string_view name)
{
    const auto document = visit.Document();
    const auto element = document ? document->Root()->Q(name) : nullptr;
    if (!element) {
        return false;
    }
    const auto bound = element->WorldBound();
    if (!(bound.Width > 0.0f && bound.Height > 0.0f)) {
        return false;
    }
    const Platform::ScreenFit fit = visit.Window().Fit();
    const Platform::UI::Vector2 panel = document->PanelSize();
    const Platform::Vec2 at = fit.WindowPoint({ (bound.X + bound.Width / 2.0f) * static_cast<float>(fit.ScreenWidth) / panel.X,
        (bound.Y + bound.Height / 2.0f) * static_cast<float>(fit.ScreenHeight) / panel.Y });
    for (const Uint32 type : { SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP }) {
        SDL_Event event {};
        event.type = type;
        event.button.windowID = visit.Window().Id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&event);
    }
    return true;
}

// The frames of one kind: each one's work and the sums of its parts, seconds.
struct FrameGroup {
    std::vector<double> Seconds;
    Kelvarra::WindowVisit::FrameCost Total;

    void Add(double seconds, const Kelvarra::WindowVisit::FrameCost& cost)
    {
        Seconds.push_back(seconds);
        Total.Step += cost.Step;
        Total.Compose += cost.Compose;
        Total.Present += cost.Present;
    }

    void Report(benchmark::State& state, const std::string& name)
    {
        state.counters[name + "_frames"] = static_cast<double>(Seconds.size());
        if (Seconds.empty()) {
            return;
        }
        std::sort(Seconds.begin(), Seconds.end());
        const auto at = [this](double q) {
            return Seconds[std::min(Seconds.size() - 1, static_cast<std::size_t>(q * static_cast<double>(Seconds.size())))] * 1e3;
        };
        state.counters[name + "_median_ms"] = at(0.5);
        state.counters[name + "_p99_ms"] = at(0.99);
        state.counters[name + "_max_ms"] = Seconds.back() * 1e3;
        const double n = static_cast<double>(Seconds.size());
        state.counters[name + "_step_ms"] = Total.Step / n * 1e3;
        state.counters[name + "_compose_ms"] = Total.Compose / n * 1e3;
        state.counters[name + "_present_ms"] = Total.Present / n * 1e3;
    }
};

void PushKey(SDL_Scancode key, bool down)
{
    SDL_Event event {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

void BM_InteractiveFrame_Scanning(benchmark::State& state)
{
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    const unsigned cores = std::thread::hardware_concurrency();
    // RASTERISER_CORES=first-last gives the software rasteriser's threads, which stand in for the
    // phone's GPU, cores of their own: they inherit those of the thread that makes the context.
    // Without it the frame's work, the rasteriser's included, stays on the one core, where helper
    // threads would only take turns with the main thread.
    int rasteriser = 0;
    if (const char* range = std::getenv("RASTERISER_CORES")) {
        int first = 0, last = 0;
        if (std::sscanf(range, "%d-%d", &first, &last) == 2 && first >= 2 && last >= first && static_cast<unsigned>(last) < cores) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int core = first; core <= last; ++core) {
                CPU_SET(core, &set);
            }
            if (pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0) {
                Platform::GlContext::MakeCurrent();
                rasteriser = last - first + 1;
            }
        }
    }
    if (rasteriser == 0) {
        ::setenv("LP_NUM_THREADS", "0", 0);
    }
    // The worker, made with the visit, inherits core 1; the main thread then moves to core 0.
    const bool pinned = cores >= 2 && Pin(pthread_self(), 1);
    std::string folder = (std::filesystem::temp_directory_path() / "kelvarra-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    struct Remove {
        std::filesystem::path Path;
        ~Remove()
        {
            std::error_code ignored;
            std::filesystem::remove_all(Path, ignored);
        }
    } remove { folder };
    Kelvarra::VisitOptions options;
    options.DataFolder = std::filesystem::path(folder) / "data";
    options.Window = true;
    options.WindowScale = 0.4;
    Kelvarra::WindowVisit visit(options);
    if (pinned) {
        Pin(pthread_self(), 0);
    }

    FrameGroup all, reading, rest;
    int wait = 0;
    bool walking = false;
    bool walked = false;
    int reads = 0;
    bool wasRead = false;
    bool counting = false;
    visit.AfterFrame = [&](Kelvarra::WindowVisit& window) {
        const auto app = window.App();
        if (!app) {
            return;
        }
        const KelvarraRoutes route = app->CurrentRoute.Value();
        const bool scanning = route == KelvarraRoutes::Scan && app->CameraReady.Value() && app->ArState.Value() == KelvarraAR::ARState::Scanning;
        // A reading completes in the frame that turns the page to the next step.
        const bool read = route == KelvarraRoutes::Scan_TapToPlace && !wasRead;
        wasRead = route == KelvarraRoutes::Scan_TapToPlace;
        counting = counting || scanning;
        if (counting) {
            const double seconds = window.LastFrameSeconds();
            const auto& cost = window.LastFrameCost();
            all.Add(seconds, cost);
            (read ? reading : rest).Add(seconds, cost);
        }
        if (all.Seconds.size() >= CountedFrames || Platform::Time::RealtimeSinceStartup() > 600.0) {
            SDL_Event quit {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        reads += read ? 1 : 0;
        if (wait > 0) {
            --wait;
            return;
        }
        wait = 5;
        if (route == KelvarraRoutes::Splash) {
            Click(window, "BG");
        } else if (Click(window, "NextButton")) {
            // The onboarding, a step at a time.
        } else if (route == KelvarraRoutes::Tutorial) {
            Click(window, "Navigation-Right");
        } else if (scanning && !walked && !walking) {
            PushKey(SDL_SCANCODE_W, true);
            walking = true;
            wait = 0;
        } else if (walking && window.Device().CameraPose().Position.z >= ReadingZ) {
            PushKey(SDL_SCANCODE_W, false);
            walking = false;
            walked = true;
        } else if (route == KelvarraRoutes::Scan_TapToPlace) {
            // Read: back to the scan page to read it again.
            Click(window, "ScanButton");
        } else {
            wait = 0;
        }
    };
    for (auto _ : state) {
        visit.Run();
    }
    if (all.Seconds.empty()) {
        state.SkipWithError("the scan page never came up");
        return;
    }
    all.Report(state, "all");
    reading.Report(state, "reading");
    rest.Report(state, "rest");
    state.counters["reads"] = reads;
    state.counters["pinned"] = pinned ? 1 : 0;
    state.counters["rasteriser_cores"] = rasteriser;
}

BENCHMARK(BM_InteractiveFrame_Scanning)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
