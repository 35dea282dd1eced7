#pragma once

#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/Rect.h"

#include <string_view>

typedef struct _cairo cairo_t;

namespace Platform {

// Draws an element's text into its content box with the style's font, colour, alignment and
// wrapping, weakened by the element's opacity. The context is in the element's own pixels.
class TextPainter {
public:
    static void Draw(cairo_t* cairo, std::string_view text, const UI::InlineStyle& style, const UI::Rect& box, float opacity);

    TextPainter() = delete;
};

} // namespace Platform
