#pragma once

#include "Platform/UI/Rect.h"

#include <span>

typedef struct _cairo cairo_t;

namespace Platform {

class ImageCache;
struct ShownElement;

namespace UI {
class Element;
}

// Paints a UI tree with Cairo in tree order: each element's background colour and image, its
// borders and corner radii, its own drawing (custom elements), its text (labels and buttons) and
// its checkbox (toggles, whose background image is their check mark), then its children, clipped where its overflow is hidden. Opacity is
// inherited: every element's paint is weakened by its own and its ancestors' opacity.
class ElementPainter {
public:
    // Borrows the cache for as long as the painter lives.
    explicit ElementPainter(ImageCache& images) : _images(images) { }

    // Paints into a context in screen pixels. With damage rectangles, only elements that meet one
    // are painted; the caller clips to them.
    void Paint(cairo_t* cairo, UI::Element& root, const UI::Rect& screen, std::span<const UI::Rect> damage = {});

private:
    void PaintElement(cairo_t* cairo, const ShownElement& shown);
    void PaintBackgroundImage(cairo_t* cairo, const ShownElement& shown);
    void PaintBorders(cairo_t* cairo, const ShownElement& shown);
    void PaintText(cairo_t* cairo, const ShownElement& shown);
    void PaintToggle(cairo_t* cairo, const ShownElement& shown, bool hasCheckMark);

    ImageCache& _images;
};

} // namespace Platform
