// A person at the window, in a real window on a display (the tests run it under Xvfb): taps on
// the splash page, through the onboarding and the tutorial, a walk up to a plaque, the scan and
// tap-to-place pages checked by the window's own pixels, a look down and a tap on the floor, a
// screenshot; then the window is closed.
#include "AR/ARState.h"
#include "Platform/Core/Time.h"
#include "Platform/Media/PngCodec.h"
#include "Platform/Services/FilePreferences.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Simulator/SimulatedDevice.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/UIDocument.h"
#include "OtherDisplayClient.h"
#include "Support/LogCapture.h"
#include "TakeSnap.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"
#include "app/Trail.h"
#include "app/WindowVisit.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace {

using KelvarraUI::KelvarraRoutes;

struct Rgb {
    int R { 0 }, G { 0 }, B { 0 };
};

int Distance(Rgb a, Rgb b) { return std::max({ std::abs(a.R - b.R), std::abs(a.G - b.G), std::abs(a.B - b.B) }); }

// The header bar's paint (Header.xml), over the top of the pages that have it.
constexpr Rgb HeaderColour { 0x10, 0x20, 0x2c };
// Where the header bar lies on the phone's screen, clear of its text.
constexpr int BandTop = 100, BandBottom = 160, BandLeft = 100, BandRight = 1000;
// Walking up to the plaque to read it.
constexpr float ReadingZ = Kelvarra::Trail::WallZ - 0.8f;
// Real seconds the whole walk may take in a sanitizer build.
constexpr double Patience = 300.0;

class WindowVisitTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            GTEST_SKIP() << "No display: scripts/test runs this under xvfb-run";
        }
        // The display's libraries stay loaded to the end of the process: unloaded, what they keep
        // for the process (X11's and D-Bus's caches) would count as leaks of unknown origin.
        static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
    }

    // The window's visit with its data and gallery in the test's folder, at this window scale.
    Kelvarra::VisitOptions Options(double scale) const
    {
        Kelvarra::VisitOptions options;
        options.DataFolder = _folder.Path() / "data";
        options.GalleryFolder = _folder.Path() / "gallery";
        options.Window = true;
        options.WindowScale = scale;
        return options;
    }

    Testing::TemporaryFolder _folder;
};

// The median colour of a band of the phone's screen as the window shows it.
Rgb WindowBand(Kelvarra::WindowVisit& visit)
{
    const Platform::PhoneWindow& window = visit.Window();
    const Platform::ScreenFit fit = window.Fit();
    const auto& pixels = window.PresentedPixels();
    std::array<std::vector<int>, 3> channels;
    for (int y = BandTop; y < BandBottom; y += 6) {
        for (int x = BandLeft; x < BandRight; x += 12) {
            const Platform::Vec2 at = fit.WindowPoint({ static_cast<float>(x), static_cast<float>(y) });
            const int wx = static_cast<int>(at.x);
            const int wy = static_cast<int>(at.y);
            if (wx < 0 || wy < 0 || wx >= window.PresentedWidth() || wy >= window.PresentedHeight()) {
                continue;
            }
            const std::size_t i = (static_cast<std::size_t>(wy) * static_cast<std::size_t>(window.PresentedWidth()) + static_cast<std::size_t>(wx)) * 4;
            for (int c = 0; c < 3; ++c) {
                channels[static_cast<std::size_t>(c)].push_back(pixels[i + static_cast<std::size_t>(c)]);
            }
        }
    }
    if (channels[0].empty()) {
        return {};
    }
    const auto median = [](std::vector<int>& values) {
        std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
        return values[values.size() / 2];
    };
    return { median(channels[0]), median(channels[1]), median(channels[2]) };
}

void ClickOnScreen(Kelvarra::WindowVisit& visit, Platform::Vec2 pixel);

bool ClickOn(Kelvarra::WindowVisit& visit, const std::shared_ptr<Platform::UI::Element>& element);

// A click of the left button where the element is drawn in the window; false while it is not laid
// out.
bool ClickOn(Kelvarra::WindowVisit& visit, std::string_view name)
{
    const auto document = visit.Document();
    return ClickOn(visit, document ? document->Root()->Q(name) : nullptr);
}

bool ClickOn(Kelvarra::WindowVisit& visit, const std::shared_ptr<Platform::UI::Element>& element)
{
    const auto document = visit.Document();
    if (!element || !document) {
        return false;
    }
    const auto bound = element->WorldBound();
    if (!(bound.Width > 0.0f && bound.Height > 0.0f)) {
        return false;
    }
    const Platform::UI::Vector2 panel = document->PanelSize();
    const Platform::ScreenFit fit = visit.Window().Fit();
    ClickOnScreen(visit, { (bound.X + bound.Width / 2.0f) * static_cast<float>(fit.ScreenWidth) / panel.X,
        (bound.Y + bound.Height / 2.0f) * static_cast<float>(fit.ScreenHeight) / panel.Y });
    return true;
}

// A click of the left button at a pixel of the phone's screen.
void ClickOnScreen(Kelvarra::WindowVisit& visit, Platform::Vec2 pixel)
{
    const Platform::Vec2 at = visit.Window().Fit().WindowPoint(pixel);
    for (const Uint32 type : { SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP }) {
        SDL_Event event {};
        event.type = type;
        event.button.windowID = visit.Window().Id();
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&event);
    }
}

std::vector<std::filesystem::path> GalleryPictures(const std::filesystem::path& gallery)
{
    std::vector<std::filesystem::path> pictures;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(gallery / TakeSnap::Album, error)) {
        // Pictures are written under a hidden name and renamed when whole.
        if (entry.path().extension() == ".png" && !entry.path().filename().string().starts_with(".")) {
            pictures.push_back(entry.path());
        }
    }
    return pictures;
}

void Key(Kelvarra::WindowVisit& visit, SDL_Scancode key, bool down)
{
    SDL_Event event {};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = visit.Window().Id();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}

void Close()
{
    SDL_Event event {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

TEST_F(WindowVisitTest, ByHandFromTheSplashPageToASavedScreenshot)
{
    Testing::LogCapture log;
    const Kelvarra::VisitOptions options = Options(0.35);
    Kelvarra::WindowVisit visit(options);
    visit.Window().KeepPresentedPixels(true);

    enum class Stage { Splash, Onboarding, Tutorial, Scanning, Walking, Reading, Placing, Story, Saving, Closing };
    Stage stage = Stage::Splash;
    std::vector<std::string> titles;
    bool legendAtStart = false;
    bool legendAfterKey = true;
    Rgb scanBand;
    bool scanned = false;
    bool lookingDown = false;
    Rgb placeBand;
    double since = 0.0;
    int waitFrames = 0;
    const double start = Platform::Time::RealtimeSinceStartup();
    visit.AfterFrame = [&](Kelvarra::WindowVisit& window) {
        const double now = Platform::Time::RealtimeSinceStartup();
        if (titles.empty() || titles.back() != window.Title()) {
            titles.push_back(window.Title());
        }
        if (now - start > Patience) {
            ADD_FAILURE() << "Stuck at stage " << static_cast<int>(stage) << " with the title " << window.Title();
            Close();
            return;
        }
        if (waitFrames > 0) {
            --waitFrames;
            return;
        }
        const auto app = window.App();
        const auto route = app ? std::optional(app->CurrentRoute.Value()) : std::nullopt;
        switch (stage) {
        case Stage::Splash:
            if (route == KelvarraRoutes::Splash && ClickOn(window, "BG")) {
                legendAtStart = window.Window().LegendVisible();
                stage = Stage::Onboarding;
                waitFrames = 5;
            }
            break;
        case Stage::Onboarding:
            // One step at a time, until the onboarding has closed.
            if (!ClickOn(window, "NextButton")) {
                stage = Stage::Tutorial;
            }
            waitFrames = 5;
            break;
        case Stage::Tutorial:
            if (route == KelvarraRoutes::Tutorial) {
                ClickOn(window, "Navigation-Right");
                waitFrames = 5;
            } else if (route == KelvarraRoutes::Scan && app->CameraReady.Value() && app->ArState.Value() == KelvarraAR::ARState::Scanning) {
                stage = Stage::Scanning;
                since = now;
            }
            break;
        case Stage::Scanning:
            // Once the cover has lifted off the camera.
            if (now - since > 1.5) {
                Key(window, SDL_SCANCODE_W, true);
                stage = Stage::Walking;
            }
            break;
        case Stage::Walking:
            legendAfterKey = window.Window().LegendVisible();
            // The first step's frame, with the legend gone.
            if (!scanned && !legendAfterKey) {
                scanBand = WindowBand(window);
                scanned = true;
            }
            if (window.Device().CameraPose().Position.z >= ReadingZ) {
                Key(window, SDL_SCANCODE_W, false);
                stage = Stage::Reading;
            }
            break;
        case Stage::Reading:
            if (route == KelvarraRoutes::Scan_TapToPlace) {
                since = now;
                stage = Stage::Placing;
            }
            break;
        case Stage::Placing:
            // The header has come in; then the person looks down at the floor.
            if (now - since > 1.0 && !lookingDown) {
                placeBand = WindowBand(window);
                Key(window, SDL_SCANCODE_DOWN, true);
                lookingDown = true;
            } else if (lookingDown && window.Device().CameraPose().Forward().y < -0.7f) {
                Key(window, SDL_SCANCODE_DOWN, false);
                ClickOnScreen(window, { 540.0f, 1400.0f });
                stage = Stage::Story;
                waitFrames = 5;
            }
            break;
        case Stage::Story:
            if (route == KelvarraRoutes::Scan_Story && ClickOn(window, "ScreenShotButton")) {
                stage = Stage::Saving;
                waitFrames = 5;
            } else if (route == KelvarraRoutes::Scan_TapToPlace) {
                ClickOnScreen(window, { 540.0f, 1400.0f });
                waitFrames = 15;
            }
            break;
        case Stage::Saving:
            if (!GalleryPictures(options.GalleryFolder).empty()) {
                stage = Stage::Closing;
                Close();
            }
            break;
        case Stage::Closing:
            break;
        }
    };

    EXPECT_EQ(visit.Run(), 0);
    ASSERT_EQ(stage, Stage::Closing);
    EXPECT_TRUE(legendAtStart);
    EXPECT_FALSE(legendAfterKey);
    ASSERT_TRUE(scanned);

    // The scan page shows the camera up to the top; the tap-to-place page has its header there.
    EXPECT_GT(Distance(scanBand, HeaderColour), 24) << scanBand.R << "," << scanBand.G << "," << scanBand.B;
    EXPECT_GT(Distance(scanBand, { 0, 0, 0 }), 24) << "the camera's cover is still down";
    EXPECT_LE(Distance(placeBand, HeaderColour), 8) << placeBand.R << "," << placeBand.G << "," << placeBand.B;

    EXPECT_NE(std::find(titles.begin(), titles.end(), "Kelvarra - Splash"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Kelvarra - Scan"), titles.end());
    EXPECT_NE(std::find(titles.begin(), titles.end(), "Kelvarra - Tap to place"), titles.end());
    EXPECT_EQ(titles.back(), "Kelvarra - Story");
    EXPECT_TRUE(log.Contains("[Window] Closed after"));

    // Closed as the phone goes home: what the app keeps is on disk.
    const Platform::FilePreferences stored(options.DataFolder);
    EXPECT_EQ(stored.GetInt("HasVisitedScanPage", 0), 1);
    // The screenshot is a whole picture of the phone's screen.
    const auto pictures = GalleryPictures(options.GalleryFolder);
    ASSERT_EQ(pictures.size(), 1u);
    std::ifstream file(pictures.front(), std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    const auto image = Platform::PngCodec::Decode(bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width, 1080);
    EXPECT_EQ(image->Height, 2340);
}

// The window's colour at a point of the document, as the window shows it.
Rgb WindowColourAt(Kelvarra::WindowVisit& visit, Platform::UI::Vector2 point)
{
    const Platform::PhoneWindow& window = visit.Window();
    const Platform::ScreenFit fit = window.Fit();
    const Platform::UI::Vector2 panel = visit.Document()->PanelSize();
    const Platform::Vec2 at = fit.WindowPoint(
        { point.X * static_cast<float>(fit.ScreenWidth) / panel.X, point.Y * static_cast<float>(fit.ScreenHeight) / panel.Y });
    const int wx = static_cast<int>(at.x);
    const int wy = static_cast<int>(at.y);
    if (wx < 0 || wy < 0 || wx >= window.PresentedWidth() || wy >= window.PresentedHeight()) {
        return {};
    }
    const auto& pixels = window.PresentedPixels();
    const std::size_t i = (static_cast<std::size_t>(wy) * static_cast<std::size_t>(window.PresentedWidth()) + static_cast<std::size_t>(wx)) * 4;
    return { pixels[i], pixels[i + 1], pixels[i + 2] };
}

// The about page's theme drop-down by the window's mouse: it opens, takes a choice and closes.
TEST_F(WindowVisitTest, ByHandTheThemeDropDownOpensTakesAChoiceAndCloses)
{
    const Kelvarra::VisitOptions options = Options(0.35);
    {
        Platform::FilePreferences stored(options.DataFolder);
        stored.SetInt("HasVisitedScanPage", 1);
        stored.SetInt("SkipTutorial", 1);
        stored.Flush();
    }
    Kelvarra::WindowVisit visit(options);
    visit.Window().KeepPresentedPixels(true);

    enum class Stage { Splash, About, Open, Choose, Closing };
    Stage stage = Stage::Splash;
    Rgb listFace;
    std::string chosen;
    int waitFrames = 0;
    const double start = Platform::Time::RealtimeSinceStartup();
    visit.AfterFrame = [&](Kelvarra::WindowVisit& window) {
        if (Platform::Time::RealtimeSinceStartup() - start > Patience) {
            ADD_FAILURE() << "Stuck at stage " << static_cast<int>(stage);
            Close();
            return;
        }
        if (waitFrames > 0) {
            --waitFrames;
            return;
        }
        const auto app = window.App();
        const auto document = window.Document();
        if (!app || !document) {
            return;
        }
        const auto route = app->CurrentRoute.Value();
        const auto list = document->Root()->Q(Platform::UI::DropDown::ListName);
        switch (stage) {
        case Stage::Splash:
            if (route == KelvarraRoutes::Splash && ClickOn(window, "BG")) {
                stage = Stage::About;
                waitFrames = 10;
            }
            break;
        case Stage::About:
            if (route == KelvarraRoutes::About) {
                if (ClickOn(window, "DropDown")) {
                    stage = Stage::Open;
                    waitFrames = 5;
                }
            } else {
                ClickOn(window, "AboutButton");
                waitFrames = 10;
            }
            break;
        case Stage::Open:
            if (list) {
                // Between the two rows' texts: the list's face.
                const auto box = list->WorldBound();
                listFace = WindowColourAt(window, { box.X + box.Width / 2, box.Y + box.Height / 2 });
                for (const auto& choice : document->Root()->Query<Platform::UI::Label>(Platform::UI::DropDown::ChoiceName)) {
                    if (choice->Text() == "Light" && ClickOn(window, choice)) {
                        stage = Stage::Choose;
                        waitFrames = 5;
                    }
                }
            }
            break;
        case Stage::Choose:
            if (!list) {
                chosen = document->Root()->Q<Platform::UI::DropDown>("DropDown")->Value();
                EXPECT_EQ(app->CurrentTheme.Value(), KelvarraUI::Theme::Light);
                stage = Stage::Closing;
                Close();
            }
            break;
        case Stage::Closing:
            break;
        }
    };

    EXPECT_EQ(visit.Run(), 0);
    ASSERT_EQ(stage, Stage::Closing);
    EXPECT_LE(Distance(listFace, { 0xf5, 0xf1, 0xe8 }), 8) << "the open list is drawn in the window: " << listFace.R << "," << listFace.G << "," << listFace.B;
    EXPECT_EQ(chosen, "Light");
}

// Another client (a window manager's close, `xdotool windowclose`) destroys the window after a
// flood of clicks, wheel turns and a resize to a single pixel: the app ends as on a close.
TEST_F(WindowVisitTest, AWindowDestroyedFromOutsideEndsAsAClose)
{
    Testing::LogCapture log;
    const Kelvarra::VisitOptions options = Options(0.3);
    Kelvarra::WindowVisit visit(options);

    int frames = 0;
    bool destroyed = false;
    visit.AfterFrame = [&](Kelvarra::WindowVisit& window) {
        ++frames;
        if (frames == 10) {
            for (int i = 0; i < 50; ++i) {
                ClickOnScreen(window, { 540.0f, static_cast<float>(200 + 40 * i) });
                SDL_Event wheel {};
                wheel.type = SDL_MOUSEWHEEL;
                wheel.wheel.windowID = window.Window().Id();
                wheel.wheel.y = i % 2 == 0 ? 3 : -3;
                SDL_PushEvent(&wheel);
            }
            SDL_SetWindowSize(SDL_GetWindowFromID(window.Window().Id()), 1, 1);
        } else if (frames == 20) {
            destroyed = Testing::DestroyFromAnotherClient(window.Window().Id());
            if (!destroyed) {
                ADD_FAILURE() << "The window is not on an X11 display";
                Close();
            }
        } else if (frames > 2000) {
            ADD_FAILURE() << "The window was destroyed but the app went on";
            Close();
        }
    };

    EXPECT_EQ(visit.Run(), 0);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(visit.Window().Lost());
    EXPECT_TRUE(log.Contains("[Window] Closed after"));
}

} // namespace
