// The interactive frame of `kelvarra --window` while the scanner reads a plaque: the window's
// events, the phone's motion, the device's camera image, the app's frame, the composed screen and
// presenting it in the window. The main thread runs on one core and the OCR worker on another.
// The person taps through the splash page, the onboarding and the tutorial, walks up to the Old
// Mill's plaque and, each time it is read, taps Scan to read it again. Reports the median and the
// 99th percentile of the frame's work ("median_ms", "p99_ms") over the scanning frames, and the
// mean of its parts: the frame loop's step with the camera image ("step_ms"), composing the screen
// ("compose_ms") and presenting it ("present_ms").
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

constexpr std::size_t ScanningFrames = 600;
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

    std::vector<double> frames;
    Kelvarra::WindowVisit::FrameCost total;
    int wait = 0;
    bool walking = false;
    bool walked = false;
    int reads = 0;
    bool wasRead = false;
    visit.AfterFrame = [&](Kelvarra::WindowVisit& window) {
        const auto app = window.App();
        if (!app) {
            return;
        }
        const KelvarraRoutes route = app->CurrentRoute.Value();
        const bool scanning = route == KelvarraRoutes::Scan && app->CameraReady.Value() && app->ArState.Value() == KelvarraAR::ARState::Scanning;
        if (scanning) {
            frames.push_back(window.LastFrameSeconds());
            const auto& cost = window.LastFrameCost();
            total.Step += cost.Step;
            total.Compose += cost.Compose;
            total.Present += cost.Present;
        }
        if (frames.size() >= ScanningFrames || Platform::Time::RealtimeSinceStartup() > 600.0) {
            SDL_Event quit {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            return;
        }
        if (route == KelvarraRoutes::Scan_TapToPlace && !wasRead) {
            ++reads;
        }
        wasRead = route == KelvarraRoutes::Scan_TapToPlace;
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
    if (frames.empty()) {
        state.SkipWithError("the scan page never came up");
        return;
    }
    std::sort(frames.begin(), frames.end());
    const auto at = [&frames](double q) { return frames[std::min(frames.size() - 1, static_cast<std::size_t>(q * static_cast<double>(frames.size())))] * 1e3; };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = frames.back() * 1e3;
    const double n = static_cast<double>(frames.size());
    state.counters["step_ms"] = total.Step / n * 1e3;
    state.counters["compose_ms"] = total.Compose / n * 1e3;
    state.counters["present_ms"] = total.Present / n * 1e3;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["reads"] = reads;
    state.counters["pinned"] = pinned ? 1 : 0;
    state.counters["rasteriser_cores"] = rasteriser;
}

BENCHMARK(BM_InteractiveFrame_Scanning)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
