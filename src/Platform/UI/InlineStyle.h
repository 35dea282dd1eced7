#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/ITexture.h"
#include "Platform/UI/Length.h"
#include "Platform/UI/StyleKeywords.h"
#include "Platform/UI/Translation.h"
#include "Platform/UI/Vector3.h"

#include <memory>
#include <optional>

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

    // Takes every value that `other` sets, keeping the rest.
    void MergeFrom(const InlineStyle& other);
};

} // namespace Platform::UI
