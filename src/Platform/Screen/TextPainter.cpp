/*
 * Passes text on to Screen::TextLayout, but paints nothing when the text is empty or the box has
 * no area.
 */
#include "Platform/Screen/TextPainter.h"

#include "Platform/Screen/TextLayout.h"

namespace Platform {

void TextPainter::Draw(cairo_t* cairo, std::string_view text, const UI::InlineStyle& style, const UI::Rect& box, float opacity)
{
    if (text.empty() || !(box.Width > 0 && box.Height > 0)) {
        return;
    }
    Screen::TextLayout::Draw(cairo, text, style, box, opacity);
}

} // namespace Platform
