#include "Platform/UI/InlineStyle.h"

namespace Platform::UI {

namespace {

template <typename T>
void Take(std::optional<T>& into, const std::optional<T>& from)
{
    if (from) {
        into = from;
    }
}

} // namespace

void InlineStyle::MergeFrom(const InlineStyle& other)
{
    Take(Position, other.Position);
    Take(Left, other.Left);
    Take(Top, other.Top);
    Take(Right, other.Right);
    Take(Bottom, other.Bottom);
    Take(Width, other.Width);
    Take(Height, other.Height);
    Take(FlexGrow, other.FlexGrow);
    Take(FlexShrink, other.FlexShrink);
    Take(FlexDirection, other.FlexDirection);
    Take(Display, other.Display);
    Take(Visibility, other.Visibility);
    Take(Opacity, other.Opacity);
    Take(Translate, other.Translate);
    Take(Scale, other.Scale);
    Take(MarginLeft, other.MarginLeft);
    Take(MarginTop, other.MarginTop);
    Take(MarginRight, other.MarginRight);
    Take(MarginBottom, other.MarginBottom);
    Take(BorderTopLeftRadius, other.BorderTopLeftRadius);
    Take(BorderTopRightRadius, other.BorderTopRightRadius);
    Take(BorderBottomLeftRadius, other.BorderBottomLeftRadius);
    Take(BorderBottomRightRadius, other.BorderBottomRightRadius);
    Take(BackgroundColor, other.BackgroundColor);
    if (other.BackgroundImage) {
        BackgroundImage = other.BackgroundImage;
    }
}

} // namespace Platform::UI
