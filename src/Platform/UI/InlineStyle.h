#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/ITexture.h"
#include "Platform/UI/Length.h"
#include "Platform/UI/StyleKeywords.h"
#include "Platform/UI/Translation.h"
#include "Platform/UI/Vector3.h"

#include <memory>
#include <optional>
#include <string>

namespace Platform::UI {

// The styles set on one element. An unset value falls back to the toolkit's default; opacity is
// kept as written (the app writes 100 for fully opaque), never clamped.
struct InlineStyle {
    std::optional<PositionStyle> Position;
    std::optional<Length> Left;
    std::optional<Length> Top;
    std::optional<Length> Right;
    std::optional<Length> Bottom;
    std::optional<Length> Width;
    std::optional<Length> Height;
    std::optional<float> FlexGrow;
    std::optional<float> FlexShrink;
    std::optional<FlexDirectionStyle> FlexDirection;
    std::optional<DisplayStyle> Display;
    std::optional<VisibilityStyle> Visibility;
    std::optional<float> Opacity;
    std::optional<Translation> Translate;
    std::optional<Vector3> Scale;
    std::optional<Length> MarginLeft;
    std::optional<Length> MarginTop;
    std::optional<Length> MarginRight;
    std::optional<Length> MarginBottom;
    // Corner radii in pixels.
    std::optional<float> BorderTopLeftRadius;
    std::optional<float> BorderTopRightRadius;
    std::optional<float> BorderBottomLeftRadius;
    std::optional<float> BorderBottomRightRadius;
    std::optional<Color> BackgroundColor;
    // A texture or a render target; none when null.
    std::shared_ptr<ITexture> BackgroundImage;
    // A packaged image named by a style sheet or a layout ("Images/Home.svg"), loaded by the screen.
    std::optional<std::string> BackgroundImagePath;
    std::optional<BackgroundSizeStyle> BackgroundSize;
    std::optional<Color> BackgroundImageTint;

    std::optional<OverflowStyle> Overflow;
    std::optional<Length> MinWidth;
    std::optional<Length> MinHeight;
    std::optional<Length> MaxWidth;
    std::optional<Length> MaxHeight;
    std::optional<Length> PaddingLeft;
    std::optional<Length> PaddingTop;
    std::optional<Length> PaddingRight;
    std::optional<Length> PaddingBottom;
    std::optional<JustifyStyle> JustifyContent;
    std::optional<AlignStyle> AlignItems;
    std::optional<AlignStyle> AlignSelf;

    // Border widths in pixels; the border lies inside the element's box.
    std::optional<float> BorderLeftWidth;
    std::optional<float> BorderTopWidth;
    std::optional<float> BorderRightWidth;
    std::optional<float> BorderBottomWidth;
    std::optional<Color> BorderLeftColor;
    std::optional<Color> BorderTopColor;
    std::optional<Color> BorderRightColor;
    std::optional<Color> BorderBottomColor;

    // Text: inherited by children that do not set their own.
    std::optional<Color> TextColor;
    std::optional<std::string> FontFamily;
    // In pixels.
    std::optional<float> FontSize;
    std::optional<FontWeightStyle> FontWeight;
    // A multiple of the font size.
    std::optional<float> LineHeight;
    std::optional<TextAlignStyle> TextAlign;
    std::optional<WhiteSpaceStyle> WhiteSpace;

    // Takes every value that `other` sets, keeping the rest.
    void MergeFrom(const InlineStyle& other);
    // Takes the text properties that `parent` sets and this style does not.
    void InheritFrom(const InlineStyle& parent);

    friend bool operator==(const InlineStyle&, const InlineStyle&) = default;
};

} // namespace Platform::UI
