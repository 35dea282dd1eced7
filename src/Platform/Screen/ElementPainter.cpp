/*
 * Draws a tree of UI elements with Cairo. Paint walks the shown elements through ScreenWalk,
 * paints those that meet the damage, and keeps a stack of clips in step with the walk.
 * PaintElement fixes the layering within one element: background colour, picture, borders, the
 * element's own drawing, then text or a check box. These steps share one Cairo context, so the
 * matrix, path, clip and fill rule a step leaves behind are what the next one starts from.
 * Pictures are surfaces borrowed from the image cache and are not destroyed here.
 */
#include "Platform/Screen/ElementPainter.h"

#include "Platform/Screen/CairoContextPainter.h"
#include "Platform/Screen/ImageCache.h"
#include "Platform/Screen/ScreenWalk.h"
#include "Platform/Screen/TextLayout.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/ElementGeometry.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Toggle.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Platform {

namespace {

using Radii = UI::CornerRadii;

Radii RadiiOf(const UI::InlineStyle& style) { return UI::ElementGeometry::Radii(style); }

// The whole pixels a length covers on the screen, for sizing a picture: none for NaN or less, and a
// length past any screen (a style may say 1e30px) stops at a bound the image cache narrows further.
int CoveredPixels(float length)
{
    // A length of 40.2 covers 41 pixels. The bound is applied while the value is still a double,
    // because converting a double too large for int is undefined.
    const double pixels = std::ceil(static_cast<double>(length));
    return pixels > 0 ? static_cast<int>(std::min(pixels, 1048576.0)) : 0;
}

// The outline that picking tests too (CornerRadii::Contains): radii that do not fit shrink together.
void RoundedRectangle(cairo_t* cairo, const UI::Rect& box, const Radii& radii)
{
    const double w = box.Width;
    const double h = box.Height;
    // Written as a negation so that NaN sizes leave too. Nothing is added to the path then: a fill
    // of it draws nothing, while a clip to it hides everything.
    if (!(w > 0 && h > 0)) {
        return;
    }
    if (!radii.Any()) {
        cairo_rectangle(cairo, box.X, box.Y, w, h);
        return;
    }
    const Radii fitted = radii.FittedTo(box);
    const double tl = fitted.TopLeft;
    const double tr = fitted.TopRight;
    const double br = fitted.BottomRight;
    const double bl = fitted.BottomLeft;
    const double x = box.X;
    const double y = box.Y;
    constexpr double pi = std::numbers::pi;
    // Starts a separate outline, so that no line is drawn from an earlier point; the borders put
    // two outlines into one path. Angles grow clockwise on the screen, with -pi/2 pointing up, so
    // the arcs run from the top right corner round to the top left. Cairo joins each arc to the
    // one before with a straight line, which makes the edges.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, x + w - tr, y + tr, tr, -pi / 2, 0);
    cairo_arc(cairo, x + w - br, y + h - br, br, 0, pi / 2);
    cairo_arc(cairo, x + bl, y + h - bl, bl, pi / 2, pi);
    cairo_arc(cairo, x + tl, y + tl, tl, pi, 3 * pi / 2);
    cairo_close_path(cairo);
}

// Replaces the context's matrix instead of multiplying it, so the transform must lead all the way
// from the element's units to the screen. Scale applies before offset: with ScaleX 2 and OffsetX
// 10, x = 5 lands on 20.
void SetMatrix(cairo_t* cairo, const Affine& transform)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, transform.ScaleX, 0, 0, transform.ScaleY, transform.OffsetX, transform.OffsetY);
    cairo_set_matrix(cairo, &matrix);
}

// Opacity weakens the alpha alone, since Cairo takes plain, not premultiplied, channels here. A
// colour of alpha 0.5 at opacity 0.5 is painted with 0.25.
void SetColor(cairo_t* cairo, const UI::Color& color, float opacity)
{
    cairo_set_source_rgba(cairo, color.R, color.G, color.B, std::clamp(color.A * opacity, 0.0f, 1.0f));
}

// An empty list means no limit, not nothing to do. A caller that tracks damage and finds none has
// to skip painting altogether, as PhoneScreen::ComposeUi does.
bool Meets(const UI::Rect& bounds, std::span<const UI::Rect> damage)
{
    if (damage.empty()) {
        return true;
    }
    return std::any_of(damage.begin(), damage.end(), [&](const UI::Rect& rect) { return !IsEmpty(Intersection(bounds, rect)); });
}

} // namespace

// The two callbacks handle entering and leaving an element. The outer save and restore give the
// caller back its own matrix and clip, whatever the elements set.
void ElementPainter::Paint(cairo_t* cairo, UI::Element& root, const UI::Rect& screen, std::span<const UI::Rect> damage)
{
    cairo_save(cairo);
    // One clip level per hidden-overflow element, pushed on the way in and popped on the way out.
    std::vector<bool> clipped;
    ScreenWalk::Run(
        root, screen,
        [&](const ShownElement& shown) {
            // Missing the damage skips this element's own paint alone; its clip is still set below
            // for whatever the walk visits inside it.
            if (!IsEmpty(shown.Bounds) && Meets(shown.Bounds, damage)) {
                PaintElement(cairo, shown);
            }
            const bool clips = shown.Style.Overflow == UI::OverflowStyle::Hidden;
            // Pushed for elements that do not clip as well: the leaving callback reads just the
            // top entry, and a missing one would make it restore the wrong level.
            clipped.push_back(clips);
            if (clips) {
                // Saved after the element itself was painted, so the clip bounds its descendants
                // and not its own borders. Cairo intersects a new clip with the current one and
                // can widen it again just by a restore, hence one level for each clipping element.
                // The clip stays in place on the screen when a child sets another matrix.
                cairo_save(cairo);
                SetMatrix(cairo, shown.Transform);
                cairo_new_path(cairo);
                RoundedRectangle(cairo, UI::ElementGeometry::PaddingBox(shown.Element, shown.Style), UI::ElementGeometry::ClipRadii(shown.Style));
                cairo_clip(cairo);
            }
        },
        [&](const ShownElement&) {
            if (clipped.back()) {
                cairo_restore(cairo);
            }
            clipped.pop_back();
        });
    cairo_restore(cairo);
}

void ElementPainter::PaintElement(cairo_t* cairo, const ShownElement& shown)
{
    const UI::InlineStyle& style = shown.Style;
    const UI::Rect box = shown.Element.ContentRect();
    SetMatrix(cairo, shown.Transform);
    cairo_new_path(cairo);
    if (style.BackgroundColor && style.BackgroundColor->A > 0) {
        RoundedRectangle(cairo, box, RadiiOf(style));
        SetColor(cairo, *style.BackgroundColor, shown.Opacity);
        cairo_fill(cairo);
    }
    // A checkbox's picture is its check mark, shown while it is on.
    const auto* toggle = dynamic_cast<const UI::Toggle*>(&shown.Element);
    // True when a picture is named by the style, whether or not it can be loaded. PaintToggle gets
    // the same flag and leaves the tick to the picture.
    const bool image = style.BackgroundImage || (style.BackgroundImagePath && !style.BackgroundImagePath->empty());
    if (image && (!toggle || toggle->Value())) {
        PaintBackgroundImage(cairo, shown);
    }
    PaintBorders(cairo, shown);
    {
        // The element's own drawing, in its own pixels.
        SetMatrix(cairo, shown.Transform);
        cairo_new_path(cairo);
        CairoContextPainter painter(cairo, shown.Opacity);
        shown.Element.Paint(painter);
        // Drops any path the element's own drawing left unfinished, so it cannot join the next
        // shape.
        cairo_new_path(cairo);
    }
    if (dynamic_cast<const UI::Label*>(&shown.Element) || dynamic_cast<const UI::DropDown*>(&shown.Element)) {
        PaintText(cairo, shown);
    } else if (toggle) {
        PaintToggle(cairo, shown, image);
    }
}

// Needs two things from PaintElement: the matrix is already the element's, and a texture or a path
// is set, since the path is dereferenced without a test. The texture wins when both are set.
void ElementPainter::PaintBackgroundImage(cairo_t* cairo, const ShownElement& shown)
{
    const UI::InlineStyle& style = shown.Style;
    const UI::Rect box = shown.Element.ContentRect();
    if (IsEmpty(box)) {
        return;
    }
    // Drawn at the size it covers on the screen, so an icon stays sharp under a scale.
    const UI::Rect onScreen = shown.Transform.Map(box);
    cairo_surface_t* image = nullptr;
    if (style.BackgroundImage) {
        image = _images.Texture(style.BackgroundImage);
    } else {
        image = _images.Packaged(*style.BackgroundImagePath, CoveredPixels(onScreen.Width), CoveredPixels(onScreen.Height), style.BackgroundImageTint);
    }
    if (!image) {
        return;
    }
    const double imageWidth = cairo_image_surface_get_width(image);
    const double imageHeight = cairo_image_surface_get_height(image);
    if (!(imageWidth > 0 && imageHeight > 0)) {
        return;
    }
    // These scales lead from picture pixels to the element's units, not to screen pixels; the
    // matrix does the rest.
    double scaleX = box.Width / imageWidth;
    double scaleY = box.Height / imageHeight;
    // For a 200x200 picture in a 100x50 box the scales are 0.5 and 0.25. Stretch keeps both,
    // Contain takes 0.25 for both, and Cover takes 0.5, which makes the picture 100x100, with 25
    // units cut off above and below by the clip.
    switch (style.BackgroundSize.value_or(UI::BackgroundSizeStyle::Stretch)) {
    case UI::BackgroundSizeStyle::Stretch:
        break;
    case UI::BackgroundSizeStyle::Contain:
        scaleX = scaleY = std::min(scaleX, scaleY);
        break;
    case UI::BackgroundSizeStyle::Cover:
        scaleX = scaleY = std::max(scaleX, scaleY);
        break;
    }
    cairo_save(cairo);
    cairo_new_path(cairo);
    RoundedRectangle(cairo, box, RadiiOf(style));
    cairo_clip(cairo);
    // Centres the scaled picture; the offset turns negative where Cover overhangs the box. It has
    // to come before the scale, which would otherwise multiply the offset too.
    cairo_translate(cairo, box.X + (box.Width - imageWidth * scaleX) / 2.0, box.Y + (box.Height - imageHeight * scaleY) / 2.0);
    cairo_scale(cairo, scaleX, scaleY);
    cairo_set_source_surface(cairo, image, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    // The picture carries its own alpha, so opacity is applied while painting and not through
    // SetColor.
    cairo_paint_with_alpha(cairo, shown.Opacity);
    cairo_restore(cairo);
}

// Paints either one ring, when all four sides are alike, or four separate shapes. A missing,
// negative or NaN width counts as 0, and a missing colour as fully transparent. Uses the matrix
// PaintElement set.
void ElementPainter::PaintBorders(cairo_t* cairo, const ShownElement& shown)
{
    const UI::InlineStyle& style = shown.Style;
    const double left = std::max(0.0f, style.BorderLeftWidth.value_or(0.0f));
    const double top = std::max(0.0f, style.BorderTopWidth.value_or(0.0f));
    const double right = std::max(0.0f, style.BorderRightWidth.value_or(0.0f));
    const double bottom = std::max(0.0f, style.BorderBottomWidth.value_or(0.0f));
    if (left <= 0 && top <= 0 && right <= 0 && bottom <= 0) {
        return;
    }
    const UI::Rect box = shown.Element.ContentRect();
    const Radii radii = RadiiOf(style);
    const UI::Color none { 0, 0, 0, 0 };
    const UI::Color leftColor = style.BorderLeftColor.value_or(none);
    const UI::Color topColor = style.BorderTopColor.value_or(none);
    const UI::Color rightColor = style.BorderRightColor.value_or(none);
    const UI::Color bottomColor = style.BorderBottomColor.value_or(none);
    const UI::Rect inner = ScreenWalk::PaddingBox(shown.Element, style);
    if (left == top && top == right && right == bottom && leftColor == topColor && topColor == rightColor && rightColor == bottomColor) {
        // A ring between the outer and the inner rounded outline.
        cairo_new_path(cairo);
        RoundedRectangle(cairo, box, radii);
        RoundedRectangle(cairo, inner, radii.Inset(left));
        // Both outlines run the same way round, so the default winding rule would fill the hole as
        // well. The rule is put back after the fill because the other shapes count on it.
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        SetColor(cairo, leftColor, shown.Opacity);
        cairo_fill(cairo);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
        return;
    }
    // Sides of their own colours: each a trapezoid from the outer to the inner edge, within the
    // rounded outline.
    cairo_save(cairo);
    cairo_new_path(cairo);
    RoundedRectangle(cairo, box, radii);
    cairo_clip(cairo);
    const double x0 = box.X;
    const double y0 = box.Y;
    const double x1 = box.X + box.Width;
    const double y1 = box.Y + box.Height;
    const double ix0 = inner.X;
    const double iy0 = inner.Y;
    const double ix1 = inner.X + inner.Width;
    const double iy1 = inner.Y + inner.Height;
    // Fills one side. Neighbouring sides share the diagonal from the outer to the inner corner, so
    // two colours meet there without covering each other. Sides without width or paint are left
    // out.
    auto side = [&](double width, const UI::Color& color, std::initializer_list<std::pair<double, double>> points) {
        if (width <= 0 || color.A <= 0) {
            return;
        }
        cairo_new_path(cairo);
        bool first = true;
        for (const auto& [x, y] : points) {
            if (first) {
                cairo_move_to(cairo, x, y);
                first = false;
            } else {
                cairo_line_to(cairo, x, y);
            }
        }
        cairo_close_path(cairo);
        SetColor(cairo, color, shown.Opacity);
        cairo_fill(cairo);
    };
    // Each list goes along the outer edge and back along the inner one; another order would make
    // the outline cross itself.
    side(top, topColor, { { x0, y0 }, { x1, y0 }, { ix1, iy0 }, { ix0, iy0 } });
    side(right, rightColor, { { x1, y0 }, { x1, y1 }, { ix1, iy1 }, { ix1, iy0 } });
    side(bottom, bottomColor, { { x1, y1 }, { x0, y1 }, { ix0, iy1 }, { ix1, iy1 } });
    side(left, leftColor, { { x0, y1 }, { x0, y0 }, { ix0, iy0 }, { ix0, iy1 } });
    // Lifts the rounded clip, which would otherwise cut the element's own drawing and text.
    cairo_restore(cairo);
}

// Draws a label's text or a drop-down's current value inside the padding. The matrix is set afresh
// because the element's own drawing ran just before and may have changed it.
void ElementPainter::PaintText(cairo_t* cairo, const ShownElement& shown)
{
    std::string text;
    if (const auto* label = dynamic_cast<const UI::Label*>(&shown.Element)) {
        text = label->Text();
    } else if (const auto* dropDown = dynamic_cast<const UI::DropDown*>(&shown.Element)) {
        text = dropDown->Value();
    }
    if (text.empty()) {
        return;
    }
    SetMatrix(cairo, shown.Transform);
    const UI::Rect content = ScreenWalk::ContentBox(shown.Element, shown.Style);
    if (IsEmpty(content)) {
        return;
    }
    TextLayout::Draw(cairo, text, shown.Style, content, shown.Opacity);
}

// The static_cast holds because PaintElement comes here only after a dynamic_cast to Toggle
// succeeded.
void ElementPainter::PaintToggle(cairo_t* cairo, const ShownElement& shown, bool hasCheckMark)
{
    const auto& toggle = static_cast<const UI::Toggle&>(shown.Element);
    const UI::Rect content = ScreenWalk::ContentBox(shown.Element, shown.Style);
    const double side = std::min(content.Width, content.Height);
    // Refuses NaN as well as small boxes. With a side above 8 and a stroke of at least 2, the
    // inner outline below keeps more than 4 units.
    if (!(side > 8)) {
        return;
    }
    // A square at the start of the box, in the text's colour: outlined when off, filled with a
    // tick cut out when on.
    const UI::Color ink = shown.Style.TextColor.value_or(UI::Color { 0.063f, 0.125f, 0.173f, 1.0f });
    // A side of 24 gives the least stroke, 2; a side of 60 gives 5, with corner radii of 10.
    const double stroke = std::max(2.0, side / 12.0);
    // In a 30x50 content box the side is 30 and the square starts 10 below the top, at the left
    // edge.
    const UI::Rect square { content.X, static_cast<float>(content.Y + (content.Height - side) / 2.0), static_cast<float>(side), static_cast<float>(side) };
    const Radii radii { side / 6, side / 6, side / 6, side / 6 };
    SetMatrix(cairo, shown.Transform);
    cairo_new_path(cairo);
    RoundedRectangle(cairo, square, radii);
    // The path already holds the outer outline; adding the inner one turns it into a ring.
    // PaintBackgroundImage has drawn the picture by now, so filling the square would cover it.
    if (toggle.Value() && hasCheckMark) {
        // The picture is the mark: only the box's outline is left to draw.
        RoundedRectangle(cairo, { static_cast<float>(square.X + stroke), static_cast<float>(square.Y + stroke), static_cast<float>(side - 2 * stroke),
                                     static_cast<float>(side - 2 * stroke) },
            radii.Inset(stroke));
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        SetColor(cairo, ink, shown.Opacity);
        cairo_fill(cairo);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    } else if (toggle.Value()) {
        SetColor(cairo, ink, shown.Opacity);
        cairo_fill(cairo);
        cairo_set_operator(cairo, CAIRO_OPERATOR_OVER);
        // The tick looks cut out because it is drawn in the background's colour. A fully
        // transparent background would make it invisible, so white stands in.
        const UI::Color paper = shown.Style.BackgroundColor.value_or(UI::Color { 0.961f, 0.945f, 0.91f, 1.0f });
        // The fill above used up the path, so the tick starts anew. Its points are fractions of
        // the side: for 100 it goes from (24, 52) down to (43, 70) and up to (77, 32).
        cairo_move_to(cairo, square.X + side * 0.24, square.Y + side * 0.52);
        cairo_line_to(cairo, square.X + side * 0.43, square.Y + side * 0.70);
        cairo_line_to(cairo, square.X + side * 0.77, square.Y + side * 0.32);
        cairo_set_line_width(cairo, stroke * 1.2);
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
        SetColor(cairo, paper.A > 0 ? paper : UI::Color { 1, 1, 1, 1 }, shown.Opacity);
        cairo_stroke(cairo);
    } else {
        // Off: the same ring as above, with the inside left open to the background.
        RoundedRectangle(cairo, { static_cast<float>(square.X + stroke), static_cast<float>(square.Y + stroke), static_cast<float>(side - 2 * stroke),
                                     static_cast<float>(side - 2 * stroke) },
            radii.Inset(stroke));
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
        SetColor(cairo, ink, shown.Opacity);
        cairo_fill(cairo);
        cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_WINDING);
    }
}

} // namespace Platform
