/*
 * Checks text measuring and drawing against Pango itself and against the pixels that come out. The
 * measuring tests build a second, independent Pango layout with the same font, width and line
 * height and expect the same size, rounded up to whole pixels. The drawing tests paint on a white
 * surface, find the bounding box of the ink and compare it with the text's box. Both depend on the
 * installed fonts, and one test makes sure that the default family really resolves to Noto Sans.
 */
#include "Platform/Screen/TextLayout.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Platform::Screen::TextLayout;
using namespace Platform::UI;

const std::string Sentence = "Point your camera at a plaque to read its story";

InlineStyle Body(float size = 40, FontWeightStyle weight = FontWeightStyle::Regular)
{
    InlineStyle style;
    style.FontSize = size;
    style.FontWeight = weight;
    return style;
}

// Pango's own answer, from a context of its own made the plain way for an image surface.
Vector2 PangoMeasure(const std::string& text, const std::string& font, int widthPixels, float lineHeightPixels)
{
    // One pixel is enough, because the surface only supplies a context for measuring and nothing
    // is drawn on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cairo = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    // Hinting and rounded glyph positions are switched off here and below so that widths stay
    // fractional. Either would shift each glyph a little, and the exact comparison of sizes would
    // fail.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    pango_context_set_round_glyph_positions(pango_layout_get_context(layout), FALSE);
    // A layout does not notice changes made to its context by itself. This makes it drop whatever
    // it computed before them.
    pango_layout_context_changed(layout);
    PangoFontDescription* description = pango_font_description_from_string(font.c_str());
    pango_layout_set_font_description(layout, description);
    // The layout keeps its own copy of the description, so this one can be freed at once.
    pango_font_description_free(description);
    if (lineHeightPixels > 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        // Pango counts in units of 1 / PANGO_SCALE pixel, and the scale is 1024, so 56 pixels are
        // passed as 57344.
        pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(static_cast<int>(lineHeightPixels * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    // A width of -1 turns wrapping off, which is how a limit of 0 comes to mean no limit.
    pango_layout_set_width(layout, widthPixels > 0 ? widthPixels * PANGO_SCALE : -1);
    pango_layout_set_text(layout, text.c_str(), -1);
    PangoRectangle logical {};
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return { static_cast<float>(logical.width) / PANGO_SCALE, static_cast<float>(logical.height) / PANGO_SCALE };
}

TEST(TextLayoutMeasure, AgreesWithPangoForEachStyle)
{
    struct Case {
        std::string Text;
        InlineStyle Style;
        int MaxWidth;
        std::string Font;
        float LineHeightPixels;
    };
    InlineStyle spaced = Body(40);
    // A factor of the font size: 1.4 x 40 gives the 56 pixels expected in the cases below.
    spaced.LineHeight = 1.4f;
    InlineStyle unwrapped = Body(32);
    unwrapped.WhiteSpace = WhiteSpaceStyle::NoWrap;
    const std::vector<Case> cases {
        { "Welcome To Kel Varra", Body(64, FontWeightStyle::Bold), 0, "Noto Sans, DejaVu Sans Bold 64px", 0 },
        { "Scan", Body(32), 0, "Noto Sans, DejaVu Sans 32px", 0 },
        { Sentence, Body(40), 500, "Noto Sans, DejaVu Sans 40px", 0 },
        { Sentence, spaced, 500, "Noto Sans, DejaVu Sans 40px", 56 },
        // Nowrap ignores the limit it is given.
        { Sentence, unwrapped, 300, "Noto Sans, DejaVu Sans 32px", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Font + " / " + c.Text);
        // Ties the two measurements together: the string handed to Pango on the next lines is the
        // very one the code under test uses.
        EXPECT_EQ(TextLayout::FontDescription(c.Style), c.Font);
        const Vector2 ours = TextLayout::Measure(c.Text, c.Style, c.MaxWidth > 0 ? std::optional<float>(static_cast<float>(c.MaxWidth)) : std::nullopt);
        // For nowrap the reference gets no limit, while the code under test is still given 300 and
        // has to disregard it.
        const Vector2 theirs = PangoMeasure(c.Text, c.Font, c.Style.WhiteSpace == WhiteSpaceStyle::NoWrap ? 0 : c.MaxWidth, c.LineHeightPixels);
        // Whole pixels, rounded up.
        EXPECT_EQ(ours.X, std::ceil(theirs.X));
        EXPECT_EQ(ours.Y, std::ceil(theirs.Y));
    }
}

TEST(TextLayoutMeasure, WrapsAtTheLimitAndStacksLinesAtTheLineHeight)
{
    InlineStyle style = Body(40);
    style.LineHeight = 1.4f;
    const Vector2 line = TextLayout::Measure("Scan", style, std::nullopt);
    EXPECT_EQ(line.Y, 56);
    const Vector2 wrapped = TextLayout::Measure(Sentence, style, 400.0f);
    EXPECT_LE(wrapped.X, 400);
    // The widest line fills more than half of the limit, so the text is not broken earlier than it
    // needs to be.
    EXPECT_GT(wrapped.X, 200);
    EXPECT_GE(wrapped.Y, 3 * 56);
    // The height is a whole number of lines of 56, with nothing added before, between or after
    // them.
    EXPECT_EQ(std::fmod(wrapped.Y, 56.0f), 0.0f);
    // Bold is wider, a larger size larger; an empty text takes no room.
    EXPECT_GT(TextLayout::Measure("Home", Body(40, FontWeightStyle::Bold), std::nullopt).X, TextLayout::Measure("Home", Body(40), std::nullopt).X);
    EXPECT_GT(TextLayout::Measure("Home", Body(48), std::nullopt).Y, TextLayout::Measure("Home", Body(40), std::nullopt).Y);
    EXPECT_EQ(TextLayout::Measure("", Body(40), 100.0f).X, 0);
    EXPECT_EQ(TextLayout::Measure("", Body(40), 100.0f).Y, 0);
    // A box as wide as the measured text keeps it on one line.
    const float width = TextLayout::Measure("Searching for surfaces", Body(40), std::nullopt).X;
    EXPECT_EQ(TextLayout::Measure("Searching for surfaces", Body(40), width).Y, TextLayout::Measure("Scan", Body(40), std::nullopt).Y);
}

TEST(TextLayoutMeasure, TheDefaultFamilyIsNotoSans)
{
    // The default font map belongs to Pango and is not released here, unlike the context, font and
    // descriptions obtained below.
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* description = pango_font_description_from_string(TextLayout::FontDescription(Body()).c_str());
    PangoFont* font = pango_font_map_load_font(map, context, description);
    ASSERT_NE(font, nullptr);
    // Describes the font that was actually loaded. The request lists a fallback family, so the
    // requested description alone would not show which one was found.
    PangoFontDescription* loaded = pango_font_describe(font);
    EXPECT_STREQ(pango_font_description_get_family(loaded), "Noto Sans");
    pango_font_description_free(loaded);
    g_object_unref(font);
    pango_font_description_free(description);
    g_object_unref(context);
}

// The bounding box of the pixels that differ from the white background.
struct InkBox {
    // Starting values that any ink replaces. Right stays at -1 when nothing was drawn, which the
    // tests use as the sign of an empty picture.
    int Left { 1 << 20 };
    int Top { 1 << 20 };
    int Right { -1 };
    int Bottom { -1 };
    // The darkest pixel, the one least blended with the background.
    unsigned Darkest { 3 * 255 };
    unsigned Red { 0 };
    unsigned Blue { 0 };
};

InkBox DrawAndFindInk(const std::string& text, const InlineStyle& style, const Rect& box, int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    TextLayout::Draw(cairo, text, style, box);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    InkBox ink;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An RGB24 surface still stores each pixel in 32 bits with the top byte unused, so the
            // channels are masked out one by one.
            const auto* pixel = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
            const unsigned r = (*pixel >> 16) & 0xff;
            const unsigned g = (*pixel >> 8) & 0xff;
            const unsigned b = *pixel & 0xff;
            // Counts a pixel as ink only when its channels average below 200, which leaves out the
            // faint fringe of antialiased glyphs.
            if (r + g + b < 3 * 200) {
                ink.Left = std::min(ink.Left, x);
                ink.Top = std::min(ink.Top, y);
                ink.Right = std::max(ink.Right, x);
                ink.Bottom = std::max(ink.Bottom, y);
                if (r + g + b < ink.Darkest) {
                    ink.Darkest = r + g + b;
                    ink.Red = r;
                    ink.Blue = b;
                }
            }
        }
    }
    cairo_surface_destroy(surface);
    return ink;
}

TEST(TextLayoutDraw, PlacesTheTextInItsBoxByTheAlignmentInItsColour)
{
    const Rect box { 100, 50, 600, 300 };
    struct Case {
        TextAlignStyle Align;
        float HorizontalShare;
        float VerticalShare;
    };
    for (const Case c : { Case { TextAlignStyle::UpperLeft, 0, 0 }, Case { TextAlignStyle::MiddleCenter, 0.5f, 0.5f },
             Case { TextAlignStyle::LowerRight, 1, 1 }, Case { TextAlignStyle::UpperCenter, 0.5f, 0 } }) {
        SCOPED_TRACE(static_cast<int>(c.Align));
        InlineStyle style = Body(48);
        style.TextAlign = c.Align;
        style.TextColor = Color { 0.6f, 0, 0, 1 };
        // The surface is larger than the box on every side, so text that strays out of the box is
        // still seen and fails the checks below.
        const InkBox ink = DrawAndFindInk("Story", style, box, 800, 400);
        ASSERT_GE(ink.Right, 0);
        // Inside the box, with the free room shared as the alignment says (a few pixels for the
        // glyphs' side bearings and the line's ascent and descent).
        EXPECT_GE(ink.Left, box.X);
        EXPECT_LE(ink.Right, box.X + box.Width);
        EXPECT_GE(ink.Top, box.Y);
        EXPECT_LE(ink.Bottom, box.Y + box.Height);
        const float freeLeft = static_cast<float>(ink.Left) - box.X;
        const float freeRight = box.X + box.Width - static_cast<float>(ink.Right);
        // The share of the free width that lies to the left of the ink: 0 when it touches the left
        // edge, 0.5 when centred, 1 when it touches the right edge.
        EXPECT_NEAR(freeLeft / (freeLeft + freeRight), c.HorizontalShare, 0.05f);
        const float freeTop = static_cast<float>(ink.Top) - box.Y;
        const float freeBottom = box.Y + box.Height - static_cast<float>(ink.Bottom);
        EXPECT_NEAR(freeTop / (freeTop + freeBottom), c.VerticalShare, 0.1f);
        // A red part of 0.6 is about 153 when unblended. The darkest pixel is used because edge
        // pixels mix in white, which raises blue as well.
        EXPECT_GT(ink.Red, 100u);
        EXPECT_LT(ink.Blue, 60u);
    }
}

TEST(TextLayoutDraw, WrapsAtTheBoxWidthUnlessNowrap)
{
    const Rect box { 20, 20, 360, 600 };
    const InkBox wrapped = DrawAndFindInk(Sentence, Body(40), box, 1200, 700);
    InlineStyle nowrap = Body(40);
    nowrap.WhiteSpace = WhiteSpaceStyle::NoWrap;
    const InkBox line = DrawAndFindInk(Sentence, nowrap, box, 1200, 700);
    EXPECT_LE(wrapped.Right, box.X + box.Width);
    // More than twice the height of the single line, so the sentence really broke into several
    // lines.
    EXPECT_GT(wrapped.Bottom - wrapped.Top, 2 * (line.Bottom - line.Top));
    // The box ends at 380 and the surface at 1200, so there is room for the unwrapped line to run
    // past the box and be measured.
    EXPECT_GT(line.Right, box.X + box.Width);
}

} // namespace
