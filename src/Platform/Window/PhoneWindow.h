#pragma once

#include "Platform/Window/FrameScaler.h"
#include "Platform/Window/ScreenFit.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
union SDL_Event;

namespace Platform {

// A desktop window showing the phone's screen, scaled to fit with the phone's aspect kept, and a
// legend of the keys over it. It owns SDL's video subsystem while it lives. Main thread only.
class PhoneWindow {
public:
    // There is no display to open a window on.
    class NoDisplay : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // `scale` is window pixels per screen pixel; 0 fits the desktop. Throws NoDisplay without a
    // display, std::runtime_error when the window cannot be made.
    PhoneWindow(std::string_view title, int screenWidth, int screenHeight, double scale = 0.0);
    ~PhoneWindow();
    PhoneWindow(const PhoneWindow&) = delete;
    PhoneWindow& operator=(const PhoneWindow&) = delete;

    void SetTitle(std::string_view title);
    void SetLegendVisible(bool visible) { _legendVisible = visible; }
    bool LegendVisible() const { return _legendVisible; }

    // Shows one frame of the screen at the screen's size, rows top to bottom, each pixel a word
    // 0xXXRRGGBB in the machine's byte order (the top byte is ignored), as the phone's screen keeps
    // it. Waits for the display when it synchronises. Throws std::invalid_argument for a frame of
    // another size.
    void Present(std::span<const std::uint32_t> xrgb);

    // Where the screen lies in the window's coordinates (those of its mouse events), as it is now.
    ScreenFit Fit() const;
    std::uint32_t Id() const;
    // The window was destroyed from outside (its display's window manager, another client): it
    // shows nothing more, and the one who holds it ends as if it were closed.
    bool Lost() const { return _lost; }
    // Notes the window's destruction when the event says so; the caller passes every event.
    void Handle(const SDL_Event& event);
    // The display's refresh rate in hertz; 60 when it does not say.
    int RefreshRate() const;

    // Keeps what each Present puts in the window, R, G, B, A at the window's size, for reading back.
    void KeepPresentedPixels(bool keep) { _keepPixels = keep; }
    const std::vector<std::uint8_t>& PresentedPixels() const { return _presented; }
    int PresentedWidth() const { return _presentedWidth; }
    int PresentedHeight() const { return _presentedHeight; }

private:
    void MakeLegend();
    // Keeps the screen's texture at the size the screen is shown at.
    void ShowAt(const ScreenFit& fit);
    void Close();
    void WatchDisplay();

    // The display connection and window of the X11 video driver; none under others.
    void* _xDisplay { nullptr };
    unsigned long _xWindow { 0 };
    bool _lost { false };
    bool _videoStarted { false };
    int _screenWidth { 0 };
    int _screenHeight { 0 };
    SDL_Window* _window { nullptr };
    SDL_Renderer* _renderer { nullptr };
    SDL_Texture* _screen { nullptr };
    int _shownWidth { 0 };
    int _shownHeight { 0 };
    FrameScaler _scaler;
    SDL_Texture* _legend { nullptr };
    int _legendWidth { 0 };
    int _legendHeight { 0 };
    bool _legendVisible { true };
    bool _keepPixels { false };
    std::vector<std::uint8_t> _presented;
    int _presentedWidth { 0 };
    int _presentedHeight { 0 };
};

} // namespace Platform
