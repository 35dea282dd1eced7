#pragma once

#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/Rect.h"
#include "Platform/UI/Vector2.h"

#include <optional>
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;

namespace Platform::Screen {

// The screen's text through Pango: the font, size, weight, line height and wrapping of a style.
// Sizes are absolute pixels and the font options are fixed (96 dpi, no hinting, unrounded glyph
// positions), so a text measures and draws the same on every machine and at every scale. Laid-out
// texts are kept for reuse, so measuring and drawing the same label every frame is cheap. Main
// thread only.
class TextLayout {
public:
    // The font size of a style that sets none, in pixels.
    static constexpr float DefaultFontSize = 40.0f;
    // Tried after the style's own family; fontconfig chooses among what is installed.
    static constexpr std::string_view FallbackFamilies = "Noto Sans, DejaVu Sans";

    // The text's size in whole pixels. It wraps at `maxWidth` unless the style's white space is
    // nowrap or there is no limit; an empty text measures nothing.
    static UI::Vector2 Measure(std::string_view text, const UI::InlineStyle& style, std::optional<float> maxWidth);

    // Draws the text into `box` (the element's content box, in the cairo context's user space),
    // wrapped at its width, placed by the style's text alignment, in the style's text colour with
    // its alpha multiplied by `opacity`. A text larger than its box overflows it; clipping is the
    // caller's.
    static void Draw(cairo_t* cairo, std::string_view text, const UI::InlineStyle& style, const UI::Rect& box, float opacity = 1.0f);

    // The Pango font description of a style ("Noto Sans, DejaVu Sans Bold 40px" and the like).
    static std::string FontDescription(const UI::InlineStyle& style);
};

} // namespace Platform::Screen
