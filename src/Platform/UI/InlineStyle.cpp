#include "Platform/UI/InlineStyle.h"

namespace Platform::UI {

namespace {

template <typename T>
void Keep(std::optional<T>& into, const std::optional<T>& from)
{
    if (!into) {
        into = from;
    }
}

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
    Take(BackgroundImagePath, other.BackgroundImagePath);
    Take(BackgroundSize, other.BackgroundSize);
    Take(BackgroundImageTint, other.BackgroundImageTint);
    Take(Overflow, other.Overflow);
    Take(MinWidth, other.MinWidth);
    Take(MinHeight, other.MinHeight);
    Take(MaxWidth, other.MaxWidth);
    Take(MaxHeight, other.MaxHeight);
    Take(PaddingLeft, other.PaddingLeft);
    Take(PaddingTop, other.PaddingTop);
    Take(PaddingRight, other.PaddingRight);
    Take(PaddingBottom, other.PaddingBottom);
    Take(JustifyContent, other.JustifyContent);
    Take(AlignItems, other.AlignItems);
    Take(AlignSelf, other.AlignSelf);
    Take(BorderLeftWidth, other.BorderLeftWidth);
    Take(BorderTopWidth, other.BorderTopWidth);
    Take(BorderRightWidth, other.BorderRightWidth);
    Take(BorderBottomWidth, other.BorderBottomWidth);
    Take(BorderLeftColor, other.BorderLeftColor);
    Take(BorderTopColor, other.BorderTopColor);
    Take(BorderRightColor, other.BorderRightColor);
    Take(BorderBottomColor, other.BorderBottomColor);
    Take(TextColor, other.TextColor);
    Take(FontFamily, other.FontFamily);
    Take(FontSize, other.FontSize);
    Take(FontWeight, other.FontWeight);
    Take(LineHeight, other.LineHeight);
    Take(TextAlign, other.TextAlign);
    Take(WhiteSpace, other.WhiteSpace);
    if (other.BackgroundImage) {
        BackgroundImage = other.BackgroundImage;
    }
}

void InlineStyle::InheritFrom(const InlineStyle& parent)
{
    Keep(TextColor, parent.TextColor);
    Keep(FontFamily, parent.FontFamily);
    Keep(FontSize, parent.FontSize);
    Keep(FontWeight, parent.FontWeight);
    Keep(LineHeight, parent.LineHeight);
    Keep(TextAlign, parent.TextAlign);
    Keep(WhiteSpace, parent.WhiteSpace);
}

} // namespace Platform::UI
