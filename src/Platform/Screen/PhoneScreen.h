#pragma once

#include "Platform/Screen/DamageTracker.h"
#include "Platform/Screen/ElementPainter.h"
#include "Platform/Screen/ImageCache.h"
#include "Platform/UI/Rect.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace Platform {

class Camera;
class RenderTexture;

namespace UI {
class UIDocument;
}

// The phone's screen: a picture at the display's size, composed on request in the engine's order:
// what the main camera renders (the AR camera's picture and the scene's placed objects), then the
// UI document painted over it. The UI is kept on a layer of its own and only its changed parts
// are painted again; the camera is not rendered while an opaque page covers the whole screen. The screen owns its surfaces; it borrows the camera and the document for
// one composition. Main thread only.
class PhoneScreen {
public:
    static constexpr int DefaultWidth = 1080;
    static constexpr int DefaultHeight = 2340;

    // Throws std::invalid_argument for a size that is not positive.
    explicit PhoneScreen(int width = DefaultWidth, int height = DefaultHeight);
    ~PhoneScreen();
    PhoneScreen(const PhoneScreen&) = delete;
    PhoneScreen& operator=(const PhoneScreen&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Composes one frame. Without a camera (or a renderer) the background is black; without a
    // document nothing is painted over it. The document is painted as it was last laid out.
    void Compose(Camera* camera, UI::UIDocument* document);
    // Paints the whole UI again at the next composition.
    void Invalidate();

    // The composed frame: rows top to bottom, R, G, B, A, opaque.
    std::vector<std::uint8_t> Rgba() const;
    // The composed frame as the screen keeps it, for showing without a copy: Width() x Height()
    // words, rows top to bottom, each 0xXXRRGGBB in the machine's byte order (the top byte is not
    // set). Valid until the next composition.
    std::span<const std::uint32_t> Pixels() const;
    // The composed frame's colour at a pixel, R, G, B as 0..255; black outside.
    std::uint32_t PixelAt(int x, int y) const;

    // What the last composition painted of the UI, in screen pixels; empty when nothing changed.
    const std::vector<UI::Rect>& LastDamage() const { return _lastDamage; }
    // Whether the last composition rendered the camera: not while an opaque page covers it.
    bool CameraRendered() const { return _cameraRendered; }

private:
    void ComposeCamera(Camera* camera);
    void ComposeUi(UI::UIDocument* document);

    int _width { 0 };
    int _height { 0 };
    // For a renderer that cannot draw into the frame itself; made when first needed.
    std::shared_ptr<RenderTexture> _cameraTarget;
    // The UI layer (transparent where nothing is painted) and the composed frame.
    cairo_surface_t* _ui { nullptr };
    cairo_surface_t* _frame { nullptr };
    ImageCache _images;
    ElementPainter _painter { _images };
    DamageTracker _damage;
    // The document the UI layer shows; another one is painted whole.
    std::weak_ptr<const UI::UIDocument> _shownDocument;
    std::vector<UI::Rect> _lastDamage;
    bool _cameraRendered { false };
};

} // namespace Platform
