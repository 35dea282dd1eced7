#include "Platform/Screen/TextPainter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

namespace Platform {

void TextPainter::Draw(cairo_t* cairo, std::string_view text, const UI::InlineStyle& style, const UI::Rect& box, float opacity)
{
    if (text.empty() || !(box.Width > 0 && box.Height > 0)) {
        return;
    }
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.FontFamily.value_or("Noto Sans").c_str());
    pango_font_description_set_absolute_size(font, style.FontSize.value_or(40.0f) * PANGO_SCALE);
    pango_font_description_set_weight(font, style.FontWeight == UI::FontWeightStyle::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, static_cast<int>(box.Width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    const UI::Color color = style.TextColor.value_or(UI::Color { 0.063f, 0.125f, 0.173f, 1.0f });
    cairo_set_source_rgba(cairo, color.R, color.G, color.B, std::clamp(color.A * opacity, 0.0f, 1.0f));
    cairo_move_to(cairo, box.X, box.Y + (box.Height - height) / 2.0);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_cairo_show_layout(cairo, layout);
    cairo_new_path(cairo);
    g_object_unref(layout);
}

} // namespace Platform
