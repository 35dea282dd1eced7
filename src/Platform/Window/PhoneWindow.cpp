/*
 * Opens an SDL window, shows the phone's screen in it and notices when an X11 window is destroyed
 * from outside. The constructor picks a display, sizes the window, creates the software renderer,
 * starts the watch and draws the legend once into a texture. Each Present then fits the screen to
 * the current window, scales the frame into a streaming texture and draws the legend above it.
 * Handle and the X error handler both feed the lost state, after which Present draws nothing.
 * Close undoes all of it, for the destructor as well as for a constructor that fails halfway.
 */
#include "Platform/Window/PhoneWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace Platform {

namespace {

constexpr std::array<std::string_view, 7> LegendLines {
    "Left click: tap        Left drag: drag",
    "Wheel or right drag: pinch",
    "W A S D: walk          Q / E: up / down",
    "Arrows, or Shift + mouse: look",
    "R: back to the start",
    "Close the window to leave",
    "(any key hides this)",
};
constexpr double LegendFontSize = 13.0;
constexpr double LegendLineHeight = 18.0;
constexpr double LegendPadding = 10.0;
constexpr int LegendMargin = 8;
constexpr std::uint8_t LegendAlpha = 220;
// Of the desktop's usable area, when the window fits it.
constexpr double DesktopShare = 0.9;

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return value && *value;
}

// An explicit driver (the offscreen one, say) needs no display server.
bool HasDisplay() { return IsSet("SDL_VIDEODRIVER") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

// Without a driver chosen by the caller, SDL falls back to its off-screen one when the display
// cannot be opened: a window nobody sees.
bool OnADisplay()
{
    if (IsSet("SDL_VIDEODRIVER")) {
        return true;
    }
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    return driver == "x11" || driver == "wayland";
}

std::string DisplayName()
{
    // Wayland is named first when both variables are set.
    const char* name = std::getenv(IsSet("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
    return name ? name : "";
}

// Xlib reports errors to one handler for the process; the default one ends it. Those about the
// window that was watched (its drawable gone under a present) only mark it lost.
std::atomic<unsigned long> WatchedWindow { 0 };
// Xlib passes its handler no user pointer, so the handler reports through these globals, which
// describe one window for the whole process.
std::atomic<bool> WatchedWindowLost { false };
XErrorHandler PreviousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error)
{
    // The watched id is 0 while no window is watched, so errors without a resource must not match
    // it.
    if (error->resourceid != 0 && error->resourceid == WatchedWindow.load()) {
        WatchedWindowLost = true;
        return 0;
    }
    return PreviousHandler ? PreviousHandler(display, error) : 0;
}

std::runtime_error SdlError(std::string_view what) { return std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

} // namespace

PhoneWindow::PhoneWindow(std::string_view title, int screenWidth, int screenHeight, double scale)
    : _screenWidth(screenWidth), _screenHeight(screenHeight)
{
    // Written as a negated comparison so that a scale that is not a number is refused too. A scale
    // of 0 means fitting the window to the desktop.
    if (screenWidth <= 0 || screenHeight <= 0 || !(scale >= 0.0)) {
        throw std::invalid_argument("The window needs a screen of positive size and a scale of 0 or more");
    }
    if (!HasDisplay()) {
        throw NoDisplay("No display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    // Only the driver of the display named, so that one that cannot be opened fails here, alone.
    const bool chosen = IsSet("SDL_VIDEODRIVER");
    // With both variables set, the choice between the drivers is left to SDL.
    if (!chosen && IsSet("DISPLAY") != IsSet("WAYLAND_DISPLAY")) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, IsSet("DISPLAY") ? "x11" : "wayland");
    }
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Hints hold for the whole process; this one is needed only for the start above.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        if (!chosen) {
            throw NoDisplay("The display '" + DisplayName() + "' cannot be opened: " + SDL_GetError());
        }
        throw NoDisplay(std::string("No display to open the window on: ") + SDL_GetError());
    }
    _videoStarted = true;
    if (!OnADisplay()) {
        // Stopped by hand, because the guard below does not exist yet and a constructor that
        // throws gets no destructor call.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
        throw NoDisplay("The display '" + DisplayName() + "' cannot be opened: no display server answers there");
    }
    // From here the destructor's clean-up runs if the constructor throws.
    struct Undo {
        PhoneWindow* Window;
        ~Undo()
        {
            if (Window) {
                Window->Close();
            }
        }
    } undo { this };

    int width = 0;
    int height = 0;
    if (scale > 0.0) {
        // A screen 1080 wide at a scale of 0.25 gives 270. Rounding to 0 is prevented, so that a
        // tiny scale still opens a window.
        width = std::max(1, static_cast<int>(std::lround(screenWidth * scale)));
        height = std::max(1, static_cast<int>(std::lround(screenHeight * scale)));
    } else {
        // These bounds stand when SDL supplies none; the window then fits within 1152 by 720.
        SDL_Rect desktop { 0, 0, 1280, 800 };
        SDL_GetDisplayUsableBounds(0, &desktop);
        const ScreenFit fit = ScreenFit::Of(screenWidth, screenHeight, static_cast<int>(desktop.w * DesktopShare),
            static_cast<int>(desktop.h * DesktopShare));
        width = fit.Width;
        height = fit.Height;
    }
    // SDL wants a terminated string, which a string_view does not promise.
    const std::string name(title);
    _window = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_RESIZABLE);
    if (!_window) {
        throw SdlError("The window could not be opened");
    }
    // Smooth scaling of the screen, in software: the AR view draws through Mesa's OpenGL in this
    // process, and an OpenGL renderer of SDL's would run on the same library's current context.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        throw SdlError("The window has no renderer");
    }
    WatchDisplay();
    ShowAt(Fit());
    MakeLegend();
    // Disarmed only after the last step that can throw; from here the destructor is responsible.
    undo.Window = nullptr;
}

void PhoneWindow::WatchDisplay()
{
    SDL_SysWMinfo info;
    // SDL reads the version to learn which layout of the structure the caller was built with, so
    // it must be filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(_window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    _xDisplay = info.info.x11.display;
    _xWindow = info.info.x11.window;
    // The window is set and the flag cleared before the handler goes in, so that its first error
    // is already judged correctly.
    WatchedWindow = _xWindow;
    WatchedWindowLost = false;
    PreviousHandler = XSetErrorHandler(OnXError);
    // The window's DestroyNotify comes through as a system event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void PhoneWindow::Handle(const SDL_Event& event)
{
    if (event.type == SDL_SYSWMEVENT && _xWindow != 0 && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == _xWindow) {
            _lost = true;
        }
    }
    // Checked for any event, since an X error can arrive without a DestroyNotify being seen here.
    if (WatchedWindowLost) {
        _lost = true;
    }
}

PhoneWindow::~PhoneWindow() { Close(); }

// Releases in the reverse order of creation: textures belong to the renderer and would be gone
// with it. Each handle is cleared once released, so a second call does nothing.
void PhoneWindow::Close()
{
    if (_legend) {
        SDL_DestroyTexture(_legend);
        _legend = nullptr;
    }
    if (_screen) {
        SDL_DestroyTexture(_screen);
        _screen = nullptr;
    }
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);
        _renderer = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (_xDisplay) {
        // What the destruction of a window already gone raises arrives before the handler goes.
        XSync(static_cast<Display*>(_xDisplay), False);
        // The handler is shared by the whole process, so the one found at the start is put back.
        XSetErrorHandler(PreviousHandler);
        PreviousHandler = nullptr;
        WatchedWindow = 0;
        _xDisplay = nullptr;
        _xWindow = 0;
    }
    if (_videoStarted) {
        // Only what this window started: others may use SDL too.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        _videoStarted = false;
    }
}

void PhoneWindow::MakeLegend()
{
    // Measured first, so that the box fits its longest line.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> probe(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> measure(cairo_create(probe.get()), cairo_destroy);
    cairo_select_font_face(measure.get(), "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(measure.get(), LegendFontSize);
    double widest = 0.0;
    for (const std::string_view line : LegendLines) {
        cairo_text_extents_t extents {};
        cairo_text_extents(measure.get(), std::string(line).c_str(), &extents);
        widest = std::max(widest, extents.x_advance);
    }
    _legendWidth = static_cast<int>(std::ceil(widest + 2 * LegendPadding));
    // Seven lines of 18 and two paddings of 10 make 146.
    _legendHeight = static_cast<int>(std::ceil(LegendLines.size() * LegendLineHeight + 2 * LegendPadding));

    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, _legendWidth, _legendHeight), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0.08, 0.10, 0.13);
    cairo_paint(cr.get());
    // Font and size must stay the same as in the measurement, or the text would no longer fit the
    // box.
    cairo_select_font_face(cr.get(), "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), LegendFontSize);
    cairo_set_source_rgb(cr.get(), 0.95, 0.95, 0.95);
    for (std::size_t i = 0; i < LegendLines.size(); ++i) {
        // Cairo places text by its baseline, here three quarters down each line: 23.5 for the
        // first and 131.5 for the last.
        cairo_move_to(cr.get(), LegendPadding, LegendPadding + (static_cast<double>(i) + 0.75) * LegendLineHeight);
        cairo_show_text(cr.get(), std::string(LegendLines[i]).c_str());
    }
    // Cairo may hold back drawing until a flush, which must come before its pixels are read
    // directly.
    cairo_surface_flush(surface.get());
    // Cairo's RGB24 is a native-endian 0xXXRRGGBB word, SDL's RGB888.
    _legend = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, _legendWidth, _legendHeight);
    if (!_legend) {
        throw SdlError("The window cannot hold its legend");
    }
    // The stride is passed on because Cairo may pad its rows.
    SDL_UpdateTexture(_legend, nullptr, cairo_image_surface_get_data(surface.get()), cairo_image_surface_get_stride(surface.get()));
    SDL_SetTextureBlendMode(_legend, SDL_BLENDMODE_BLEND);
    // The pixels carry no alpha of their own, so the translucency comes from here: 220 of 255,
    // about 86 percent.
    SDL_SetTextureAlphaMod(_legend, LegendAlpha);
}

void PhoneWindow::SetTitle(std::string_view title)
{
    const std::string text(title);
    SDL_SetWindowTitle(_window, text.c_str());
}

ScreenFit PhoneWindow::Fit() const
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(_renderer, &width, &height);
    return ScreenFit::Of(_screenWidth, _screenHeight, width, height);
}

std::uint32_t PhoneWindow::Id() const { return SDL_GetWindowID(_window); }

int PhoneWindow::RefreshRate() const
{
    SDL_DisplayMode mode {};
    const int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports a rate of 0 when it is unknown; that, like a failed query, ends in the default
    // of 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return 60;
}

void PhoneWindow::ShowAt(const ScreenFit& fit)
{
    // A very small window can leave a fit of 0, but a texture needs at least one pixel each way.
    const int width = std::max(fit.Width, 1);
    const int height = std::max(fit.Height, 1);
    // The texture is rebuilt only when the shown size changes, so most calls during steady display
    // end here.
    if (_screen && width == _shownWidth && height == _shownHeight) {
        return;
    }
    if (_screen) {
        SDL_DestroyTexture(_screen);
        // Cleared before the new one is created, so a failure below leaves Close no stale pointer.
        _screen = nullptr;
    }
    _screen = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!_screen) {
        throw SdlError("The window cannot hold the screen");
    }
    _shownWidth = width;
    _shownHeight = height;
}

void PhoneWindow::Present(std::span<const std::uint32_t> xrgb)
{
    const std::size_t expected = static_cast<std::size_t>(_screenWidth) * static_cast<std::size_t>(_screenHeight);
    if (xrgb.size() != expected) {
        throw std::invalid_argument("The frame is not the screen's size");
    }
    // An error may have been reported since the last event, so the flag is read here as well as in
    // Handle.
    _lost = _lost || WatchedWindowLost;
    if (_lost) {
        return;
    }
    // Scaled here to the size it is shown at, so that only those pixels reach the window.
    const ScreenFit fit = Fit();
    ShowAt(fit);
    void* pixels = nullptr;
    int pitch = 0;
    // If the lock fails, the texture is not updated, but the rest of the picture is still drawn.
    if (SDL_LockTexture(_screen, nullptr, &pixels, &pitch) == 0) {
        _scaler.Scale(xrgb, _screenWidth, _screenHeight, static_cast<std::uint32_t*>(pixels), pitch, _shownWidth, _shownHeight);
        SDL_UnlockTexture(_screen);
    }
    // This colour fills the margins that the fitted screen leaves free.
    SDL_SetRenderDrawColor(_renderer, 24, 24, 28, 255);
    SDL_RenderClear(_renderer);
    const SDL_Rect target { fit.X, fit.Y, fit.Width, fit.Height };
    SDL_RenderCopy(_renderer, _screen, nullptr, &target);
    if (_legendVisible && _legend) {
        // The legend is cut off rather than shrunk: a fit 200 wide leaves 184 after both margins,
        // and the source rectangle takes just as many pixels. Below 16 the width stays at 0
        // instead of turning negative.
        const SDL_Rect legend { fit.X + LegendMargin, fit.Y + LegendMargin, std::min(_legendWidth, std::max(0, fit.Width - 2 * LegendMargin)),
            _legendHeight };
        const SDL_Rect source { 0, 0, legend.w, legend.h };
        SDL_RenderCopy(_renderer, _legend, &source, &legend);
    }
    // Read before presenting, because SDL does not promise the drawn content afterwards. The copy
    // covers the whole window, margins and legend included, at four bytes a pixel.
    if (_keepPixels) {
        SDL_GetRendererOutputSize(_renderer, &_presentedWidth, &_presentedHeight);
        _presented.resize(static_cast<std::size_t>(_presentedWidth) * static_cast<std::size_t>(_presentedHeight) * 4);
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, _presented.data(), _presentedWidth * 4) != 0) {
            // A failed read leaves an empty picture of size 0, not the previous one.
            _presented.clear();
            _presentedWidth = _presentedHeight = 0;
        }
    }
    SDL_RenderPresent(_renderer);
    // Presenting can itself raise the error, so the loss is recorded within the same call.
    _lost = _lost || WatchedWindowLost;
}

} // namespace Platform
