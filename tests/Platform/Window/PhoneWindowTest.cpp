// The window through SDL's offscreen driver: what it shows of a frame, its legend, and no display.
#include "Platform/Window/PhoneWindow.h"

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::PhoneWindow;

constexpr int Width = 1080;
constexpr int Height = 2340;

// Sets environment variables for a test and puts them back.
class Environment {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        _saved.push_back({ name, old ? std::optional<std::string>(old) : std::nullopt });
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~Environment()
    {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// The top half red, the bottom half blue, as the phone's screen keeps its frame.
std::vector<std::uint32_t> Halves()
{
    std::vector<std::uint32_t> xrgb(static_cast<std::size_t>(Width) * Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            xrgb[static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)] = y < Height / 2 ? 0xFF0000u : 0x0000FFu;
        }
    }
    return xrgb;
}

struct Rgb {
    int R, G, B;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb Shown(const PhoneWindow& window, int x, int y)
{
    const std::uint8_t* p = &window.PresentedPixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(window.PresentedWidth()) + static_cast<std::size_t>(x)) * 4];
    return { p[0], p[1], p[2] };
}

class PhoneWindowOffscreen : public testing::Test {
protected:
    void SetUp() override
    {
        _environment.Set("SDL_VIDEODRIVER", "offscreen");
        // Drawn in software. The driver's libraries, and the OpenGL ones it opens and closes,
        // stay loaded to the end of the process: unloaded, what they keep for the process would
        // count as leaks of unknown origin.
        _environment.Set("SDL_RENDER_DRIVER", "software");
        for (const char* library : { "libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0", "libgbm.so.1",
                 "libLLVM-15.so.1", "libdrm.so.2", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so" }) {
            ::dlopen(library, RTLD_NOW | RTLD_NODELETE);
        }
        static const bool video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        ASSERT_TRUE(video) << SDL_GetError();
    }
    Environment _environment;
};

TEST_F(PhoneWindowOffscreen, ShowsTheScreenScaledWithTheLegendOverItUntilHidden)
{
    PhoneWindow window("Kelvarra - Test", Width, Height, 0.25);
    window.KeepPresentedPixels(true);
    window.Present(Halves());
    ASSERT_EQ(window.PresentedWidth(), 270);
    ASSERT_EQ(window.PresentedHeight(), 585);
    const Platform::ScreenFit fit = window.Fit();
    EXPECT_EQ(fit.Width, 270);
    EXPECT_EQ(fit.Height, 585);

    EXPECT_EQ(Shown(window, 135, 400), (Rgb { 0, 0, 255 }));
    EXPECT_EQ(Shown(window, 260, 280), (Rgb { 255, 0, 0 }));
    // The legend's dark box over the red at the top left.
    const Rgb legend = Shown(window, 12, 12);
    EXPECT_LT(legend.R, 100);

    window.SetLegendVisible(false);
    window.Present(Halves());
    EXPECT_EQ(Shown(window, 12, 12), (Rgb { 255, 0, 0 }));
}

TEST_F(PhoneWindowOffscreen, RefusesAFrameOfAnotherSize)
{
    PhoneWindow window("Kelvarra - Test", Width, Height, 0.25);
    const std::vector<std::uint32_t> small(16, 0);
    EXPECT_THROW(window.Present(small), std::invalid_argument);
}

TEST(PhoneWindow, WithoutADisplayIsRefusedWithAReason)
{
    Environment environment;
    environment.Set("SDL_VIDEODRIVER", nullptr);
    environment.Set("DISPLAY", nullptr);
    environment.Set("WAYLAND_DISPLAY", nullptr);
    try {
        PhoneWindow window("Kelvarra", Width, Height);
        FAIL() << "a window opened without a display";
    } catch (const PhoneWindow::NoDisplay& error) {
        EXPECT_NE(std::string(error.what()).find("DISPLAY"), std::string::npos);
    }
}

} // namespace
