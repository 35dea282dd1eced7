/*
 * Turns a style and a text into a Pango layout once and reuses it for both measuring and drawing.
 * Measure and Draw convert the width to Pango units, ask the single Fonts object for a layout and
 * read its logical extents; Draw then works out the offset in the box and paints there. Both share
 * the cache in Fonts, which has no lock. A layout pointer from it is borrowed and may die when a
 * later Get empties the cache, so it must be used before another text is asked for.
 */
#include "Platform/Screen/TextLayout.h"

#include <fmt/format.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace Platform::Screen {

namespace {

using UI::FontWeightStyle;
using UI::TextAlignStyle;
using UI::WhiteSpaceStyle;

// Enough for every text of a few screens at once; the cache starts over when it is full.
constexpr std::size_t CacheLimit = 1024;

// Lets unique_ptr drop one GObject reference instead of calling delete, which these objects do not
// support.
struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using LayoutPointer = std::unique_ptr<PangoLayout, GObjectDeleter>;
using ContextPointer = std::unique_ptr<PangoContext, GObjectDeleter>;

// Built field by field, so that no family name can be read as a weight or a size.
PangoFontDescription* MakeDescription(const UI::InlineStyle& style)
{
    std::string families(TextLayout::FallbackFamilies);
    // The style's family goes first and the fallbacks stay behind it: "Roboto" becomes "Roboto,
    // Noto Sans, DejaVu Sans".
    if (style.FontFamily && !style.FontFamily->empty()) {
        families = fmt::format("{}, {}", *style.FontFamily, families);
    }
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    switch (style.FontWeight.value_or(FontWeightStyle::Regular)) {
    case FontWeightStyle::Regular:
        break;
    case FontWeightStyle::Medium:
        weight = PANGO_WEIGHT_MEDIUM;
        break;
    case FontWeightStyle::SemiBold:
        weight = PANGO_WEIGHT_SEMIBOLD;
        break;
    case FontWeightStyle::Bold:
        weight = PANGO_WEIGHT_BOLD;
        break;
    }
    float size = style.FontSize.value_or(TextLayout::DefaultFontSize);
    // Written as a negated comparison so that NaN fails too; zero, negative, infinite and sizes
    // above 10000 also fall back to 40 pixels.
    if (!(size > 0.0f) || !std::isfinite(size) || size > 10000.0f) {
        size = TextLayout::DefaultFontSize;
    }
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, families.c_str());
    pango_font_description_set_weight(description, weight);
    // An absolute size is in Pango units of 1/1024 pixel, so 40 pixels become 40960 whatever the
    // resolution. The caller frees the description.
    pango_font_description_set_absolute_size(description, static_cast<double>(size) * PANGO_SCALE);
    return description;
}

// One font map and context for every text, with the fixed options.
class Fonts {
public:
    Fonts()
    {
        _fontMap.reset(pango_cairo_font_map_new());
        _context.reset(pango_font_map_create_context(_fontMap.get()));
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(_context.get(), options);
        // The context keeps its own copy of the options, so these can go.
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(_context.get(), 96.0);
        pango_context_set_round_glyph_positions(_context.get(), FALSE);
    }

    PangoContext* Context() const { return _context.get(); }

    // The laid-out text; kept until the cache is full.
    PangoLayout* Get(std::string_view text, const UI::InlineStyle& style, std::optional<int> widthUnits)
    {
        const std::string description = TextLayout::FontDescription(style);
        const PangoAlignment alignment = Alignment(style);
        const float lineHeight = style.LineHeight.value_or(0.0f);
        // The key holds what shapes the layout: font, alignment, line height, width (-1 for none)
        // and the text. Colour and opacity are left out because Draw sets them on the cairo
        // context. A new style property that alters the layout must be added here, or texts that
        // differ in it would share one layout.
        std::string key = fmt::format("{}|{}|{}|{}|", description, static_cast<int>(alignment), lineHeight, widthUnits.value_or(-1));
        key.append(text);
        if (const auto it = _layouts.find(key); it != _layouts.end()) {
            return it->second.get();
        }
        // Emptied before the new layout goes in, so the pointer returned below survives; pointers
        // handed out earlier do not.
        if (_layouts.size() >= CacheLimit) {
            _layouts.clear();
        }
        LayoutPointer layout(pango_layout_new(_context.get()));
        // The view need not end in a zero byte, so its length is passed. The copy does end in one,
        // and has invalid UTF-8 replaced, since Pango expects valid text.
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout.get(), valid, -1);
        g_free(valid);
        PangoFontDescription* font = MakeDescription(style);
        pango_layout_set_font_description(layout.get(), font);
        if (lineHeight > 0.0f && std::isfinite(lineHeight)) {
            // The line height is a multiple of the font size, which is already in Pango units
            // here: 1.5 at 40 pixels gives 1.5 * 40960 = 61440. The cap keeps the cast within int.
            const double size = pango_font_description_get_size(font);
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(static_cast<int>(std::min(std::round(static_cast<double>(lineHeight) * size), 1.0e9))));
            pango_layout_set_attributes(layout.get(), attributes);
            // The layout holds its own reference to the list.
            pango_attr_list_unref(attributes);
        }
        pango_font_description_free(font);
        pango_layout_set_alignment(layout.get(), alignment);
        // Breaks between words, and inside a word only when it does not fit on a line by itself.
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_width(layout.get(), widthUnits.value_or(-1));
        PangoLayout* result = layout.get();
        _layouts.emplace(std::move(key), std::move(layout));
        return result;
    }

    // Takes only the horizontal half of the style's alignment; the vertical half is left to
    // VerticalShare, as Pango does not place a layout in a height.
    static PangoAlignment Alignment(const UI::InlineStyle& style)
    {
        switch (style.TextAlign.value_or(TextAlignStyle::UpperLeft)) {
        case TextAlignStyle::UpperCenter:
        case TextAlignStyle::MiddleCenter:
        case TextAlignStyle::LowerCenter:
            return PANGO_ALIGN_CENTER;
        case TextAlignStyle::UpperRight:
        case TextAlignStyle::MiddleRight:
        case TextAlignStyle::LowerRight:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
        }
    }

private:
    std::unique_ptr<PangoFontMap, GObjectDeleter> _fontMap;
    ContextPointer _context;
    std::unordered_map<std::string, LayoutPointer> _layouts;
};

// Built at the first text and kept for the rest of the run, so the font map is loaded once.
Fonts& TheFonts()
{
    static Fonts fonts;
    return fonts;
}

bool Wraps(const UI::InlineStyle& style) { return style.WhiteSpace.value_or(WhiteSpaceStyle::Normal) == WhiteSpaceStyle::Normal; }

// Pango units for a width in pixels; none for no limit. A box as wide as the measured text gets
// exactly that width back, so it never wraps a last word away.
std::optional<int> WidthUnits(const UI::InlineStyle& style, std::optional<float> width)
{
    if (!Wraps(style) || !width || !std::isfinite(*width)) {
        return std::nullopt;
    }
    // Negative widths become 0, and 100.5 pixels become 102912 units. The cap of 1e9 stays below
    // the largest int.
    const double units = std::round(static_cast<double>(std::max(0.0f, *width)) * PANGO_SCALE);
    return static_cast<int>(std::min(units, 1.0e9));
}

// The part of the free height that goes above the text: none for upper, half for middle, all for
// lower.
float VerticalShare(TextAlignStyle align)
{
    switch (align) {
    case TextAlignStyle::MiddleLeft:
    case TextAlignStyle::MiddleCenter:
    case TextAlignStyle::MiddleRight:
        return 0.5f;
    case TextAlignStyle::LowerLeft:
    case TextAlignStyle::LowerCenter:
    case TextAlignStyle::LowerRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

float HorizontalShare(PangoAlignment alignment)
{
    switch (alignment) {
    case PANGO_ALIGN_CENTER:
        return 0.5f;
    case PANGO_ALIGN_RIGHT:
        return 1.0f;
    default:
        return 0.0f;
    }
}

} // namespace

// Also the first part of the cache key in Fonts::Get, so styles that give the same description can
// share layouts.
std::string TextLayout::FontDescription(const UI::InlineStyle& style)
{
    PangoFontDescription* description = MakeDescription(style);
    gchar* text = pango_font_description_to_string(description);
    std::string result(text);
    g_free(text);
    pango_font_description_free(description);
    return result;
}

UI::Vector2 TextLayout::Measure(std::string_view text, const UI::InlineStyle& style, std::optional<float> maxWidth)
{
    // Pango would give even an empty text the height of one line.
    if (text.empty()) {
        return {};
    }
    PangoLayout* layout = TheFonts().Get(text, style, WidthUnits(style, maxWidth));
    PangoRectangle logical {};
    pango_layout_get_extents(layout, nullptr, &logical);
    // Rounded up so that a box of this size holds the text: 102913 units are just over 100.5
    // pixels and give 101.
    const auto pixels = [](int units) { return std::ceil(static_cast<float>(units) / PANGO_SCALE); };
    return { pixels(logical.width), pixels(logical.height) };
}

void TextLayout::Draw(cairo_t* cairo, std::string_view text, const UI::InlineStyle& style, const UI::Rect& box, float opacity)
{
    if (text.empty() || !cairo) {
        return;
    }
    Fonts& fonts = TheFonts();
    PangoLayout* layout = fonts.Get(text, style, WidthUnits(style, box.Width));
    PangoRectangle logical {};
    pango_layout_get_extents(layout, nullptr, &logical);
    // A wrapped layout is as wide as the box and aligns its lines itself; an unwrapped one is as
    // wide as its longest line and is placed in the box here.
    const bool wrapped = pango_layout_get_width(layout) >= 0;
    const float width = static_cast<float>(logical.width) / PANGO_SCALE;
    const float height = static_cast<float>(logical.height) / PANGO_SCALE;
    const float x = box.X + (wrapped ? 0.0f : (box.Width - width) * HorizontalShare(Fonts::Alignment(style)));
    // The free height may be negative: a text 70 pixels high in a box of 50 starts 10 pixels above
    // it when middle-aligned and 20 when lower-aligned.
    const float y = box.Y + (box.Height - height) * VerticalShare(style.TextAlign.value_or(TextAlignStyle::UpperLeft));
    const UI::Color color = style.TextColor.value_or(UI::Color { 0, 0, 0, 1 });
    // Keeps the text colour from staying behind as the caller's source.
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, color.R, color.G, color.B, static_cast<double>(color.A) * std::clamp(opacity, 0.0f, 1.0f));
    cairo_move_to(cairo, x, y);
    pango_cairo_show_layout(cairo, layout);
    cairo_restore(cairo);
}

} // namespace Platform::Screen
