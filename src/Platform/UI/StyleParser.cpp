/*
 * Turns inline style text such as "width: 50%; color: #fff" into an InlineStyle of optional
 * fields. ParseInline cuts the text into declarations, looks each property name up in a table and
 * hands the value to that entry's reader, which parses it and stores the outcome in the style.
 * Readers come from small factories for keywords, lengths, numbers and colours, or are lambdas
 * where a property has a grammar of its own or feeds several fields. A bad value travels back as
 * an empty optional, then as false, and ends the run with an error text; unknown names are only
 * collected.
 */
#include "Platform/UI/StyleParser.h"

#include "Platform/Services/ResourceStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace Platform::UI {

namespace {

// The one definition of white space for trimming and word splitting. It compares characters
// directly, so neither the locale nor the sign of char plays a part.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Words separated by white space outside parentheses, so "rgb(1, 2, 3) #fff" is two words.
std::vector<std::string_view> SplitWords(std::string_view text)
{
    // The words are views into the given text and own nothing, so that text must outlive them.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        int depth = 0;
        // Inside parentheses white space does not end a word. A "(" that is never closed therefore
        // takes the rest of the text into one word, which the value's parser then has to judge.
        while (i < text.size() && (depth > 0 || !IsSpace(text[i]))) {
            if (text[i] == '(') {
                ++depth;
            } else if (text[i] == ')' && depth > 0) {
                --depth;
            }
            ++i;
        }
        // Trailing white space leaves start equal to i at the end of the text; without this test
        // it would add an empty word and upset the word counts that callers check.
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// Gives one trimmed part more than there are separators, empty ones included: "a; b;" gives "a",
// "b" and "", and an empty text gives one empty part. Callers decide what an empty part means:
// ParseInline skips it, while the colour and font readers refuse it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(StyleParser::Trim(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The unit is optional, so "12px", "12 px" and "12" all give 12. A bare "px" leaves nothing to
// parse and fails, as does any other unit, because ParseFloat must use up the whole text.
std::optional<float> ParsePixels(std::string_view text)
{
    text = StyleParser::Trim(text);
    if (text.ends_with("px")) {
        text.remove_suffix(2);
    }
    return StyleParser::ParseFloat(text);
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character, which the caller
// must test for before using it.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Takes the digits after the "#": three or four short digits, or six or eight in pairs, with alpha
// last. Any other count is refused, no digits at all included.
std::optional<Color> ParseHexColor(std::string_view hex)
{
    std::vector<int> digits;
    for (char c : hex) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        digits.push_back(digit);
    }
    std::vector<float> channels;
    if (digits.size() == 3 || digits.size() == 4) {
        for (int digit : digits) {
            // Times 17 repeats the digit, since d * 16 + d = d * 17: "8" counts as "88", 136 of
            // 255, and "f" becomes 255, so the short form still reaches full intensity.
            channels.push_back(static_cast<float>(digit * 17) / 255.0f);
        }
    } else if (digits.size() == 6 || digits.size() == 8) {
        // The step of two stays in bounds because only even counts come here. "80" gives 8 * 16 +
        // 0 = 128, about 0.502.
        for (std::size_t i = 0; i < digits.size(); i += 2) {
            channels.push_back(static_cast<float>(digits[i] * 16 + digits[i + 1]) / 255.0f);
        }
    } else {
        return std::nullopt;
    }
    // Both branches leave three or four channels, so the first three indexes exist; without a
    // fourth the colour is opaque.
    return Color { channels[0], channels[1], channels[2], channels.size() == 4 ? channels[3] : 1.0f };
}

// Reads name(a, b, ...) with exactly count numbers. The count may be at most 4, the size of the
// channel array.
std::optional<Color> ParseFunctionColor(std::string_view text, std::string_view name, std::size_t count)
{
    if (!text.starts_with(name) || !text.ends_with(")")) {
        return std::nullopt;
    }
    // Trimming allows space between the name and the "(". For the name "rgb", a text starting
    // "rgba(" leaves "a(" here and is refused by the next test.
    std::string_view inside = StyleParser::Trim(text.substr(name.size()));
    if (!inside.starts_with("(")) {
        return std::nullopt;
    }
    // Drops both parentheses. The text is known to end in ")" and this part to start with "(", so
    // it has at least two characters and the subtraction cannot wrap.
    inside = inside.substr(1, inside.size() - 2);
    const auto parts = Split(inside, ',');
    if (parts.size() != count) {
        return std::nullopt;
    }
    // Alpha starts at 1, so the three-number form comes out opaque.
    float channels[4] { 0, 0, 0, 1 };
    for (std::size_t i = 0; i < count; ++i) {
        const auto value = StyleParser::ParseFloat(parts[i]);
        const float limit = i < 3 ? 255.0f : 1.0f;
        // Numbers out of range are refused, not clamped. Colours run from 0 to 255 and alpha from
        // 0 to 1: "rgba(255, 0, 51, 0.5)" gives 1, 0, 0.2 and 0.5, while "rgb(256, 0, 0)" fails.
        if (!value || *value < 0.0f || *value > limit) {
            return std::nullopt;
        }
        channels[i] = *value / limit;
    }
    return Color { channels[0], channels[1], channels[2], channels[3] };
}

// Reads one property into the style; false when the value does not fit the property.
using PropertyReader = std::function<bool(std::string_view, InlineStyle&)>;

// Builds a reader that maps a fixed set of words to enum values. The match is exact, case
// included, and an unknown word leaves the field as it was. The reader owns the map, but the keys
// are views, so they must refer to text that lives as long as the reader, such as string literals.
template <typename T>
PropertyReader Keyword(std::optional<T> InlineStyle::*field, std::map<std::string_view, T> keywords)
{
    return [field, keywords = std::move(keywords)](std::string_view value, InlineStyle& style) {
        const auto it = keywords.find(value);
        if (it == keywords.end()) {
            return false;
        }
        style.*field = it->second;
        return true;
    };
}

// Builds a reader for one length field; pixels, percentages and auto all pass. The parse result is
// stored before it is judged, so a bad value empties the field, even one that an earlier
// declaration had set.
PropertyReader LengthProperty(std::optional<Length> InlineStyle::*field)
{
    return [field](std::string_view value, InlineStyle& style) {
        const auto length = StyleParser::ParseLength(value);
        style.*field = length;
        return length.has_value();
    };
}

// For plain numbers without a unit: "2" passes and "2px" fails. Only finiteness is checked, not a
// range, so a user of the field cannot assume one.
PropertyReader FloatProperty(std::optional<float> InlineStyle::*field)
{
    return [field](std::string_view value, InlineStyle& style) {
        const auto number = StyleParser::ParseFloat(value);
        style.*field = number;
        return number.has_value();
    };
}

// For fields kept as plain floats instead of Length, so percentages and auto do not fit and are
// refused.
PropertyReader PixelProperty(std::optional<float> InlineStyle::*field)
{
    return [field](std::string_view value, InlineStyle& style) {
        const auto number = ParsePixels(value);
        style.*field = number;
        return number.has_value();
    };
}

// Zero passes, so a border can be switched off with "0". It has the same shape as the other
// parsers so that FourSides can take it for the border-width shorthand.
std::optional<float> ParseNonNegativePixels(std::string_view text)
{
    const auto number = ParsePixels(text);
    return number && *number >= 0.0f ? number : std::nullopt;
}

// Like PixelProperty but refuses negative values; the single-side border widths use it and so
// follow the same rule as the shorthand.
PropertyReader WidthProperty(std::optional<float> InlineStyle::*field)
{
    return [field](std::string_view value, InlineStyle& style) {
        const auto number = ParseNonNegativePixels(value);
        style.*field = number;
        return number.has_value();
    };
}

PropertyReader ColorProperty(std::optional<Color> InlineStyle::*field)
{
    return [field](std::string_view value, InlineStyle& style) {
        const auto color = StyleParser::ParseColor(value);
        style.*field = color;
        return color.has_value();
    };
}

// Accepts "normal", "bold" or a multiple of 100 from 100 to 900, and folds them into the four
// weights. For example "300" becomes Regular, "600" SemiBold and "800" Bold, while "450" and
// "1000" are refused.
std::optional<FontWeightStyle> ParseFontWeight(std::string_view text)
{
    if (text == "normal") {
        return FontWeightStyle::Regular;
    }
    if (text == "bold") {
        return FontWeightStyle::Bold;
    }
    const auto number = StyleParser::ParseInt(text);
    if (!number || *number < 100 || *number > 900 || *number % 100 != 0) {
        return std::nullopt;
    }
    // The weights the screen's fonts have; the lighter ones draw as regular.
    if (*number <= 400) {
        return FontWeightStyle::Regular;
    }
    if (*number == 500) {
        return FontWeightStyle::Medium;
    }
    if (*number == 600) {
        return FontWeightStyle::SemiBold;
    }
    // Only 700, 800 and 900 are left at this point.
    return FontWeightStyle::Bold;
}

// Removes one pair of matching quotes; text without such a pair comes back unchanged. The size
// test matters for a lone quote character, which would otherwise match itself as both front and
// back.
std::string_view Unquote(std::string_view text)
{
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// "Noto Sans", 'DejaVu Sans', serif: names without their quotes, joined by ", ".
std::optional<std::string> ParseFontFamily(std::string_view text)
{
    std::string families;
    for (const std::string_view part : Split(text, ',')) {
        const std::string_view name = StyleParser::Trim(Unquote(part));
        // A quote still present means an unmatched pair. That also refuses a quoted name with a
        // comma in it, since the split at commas has already torn it in two: "A, B" in quotes
        // arrives as two halves with one quote each.
        if (name.empty() || name.find_first_of("\"'") != std::string_view::npos) {
            return std::nullopt;
        }
        if (!families.empty()) {
            families += ", ";
        }
        families += name;
    }
    return families;
}

// url("Images/x.svg"), url(Images/x.svg) or none (an empty path, which also overrides a sheet's
// image). The path names a packaged file and may not leave the content folder.
std::optional<std::string> ParseImageUrl(std::string_view text)
{
    if (text == "none") {
        return std::string();
    }
    if (!text.starts_with("url(") || !text.ends_with(")")) {
        return std::nullopt;
    }
    // The offsets drop the four characters of "url(" and the closing ")". Trimming runs both
    // outside and inside the quotes, so url( " x.svg " ) gives x.svg.
    const std::string_view path = StyleParser::Trim(Unquote(StyleParser::Trim(text.substr(4, text.size() - 5))));
    // The name check comes after the quotes and spaces are gone, so it judges the very path that
    // is stored.
    if (path.empty() || !Platform::ResourceStore::IsSafeName(path)) {
        return std::nullopt;
    }
    return std::string(path);
}

// CSS order for one to four values: all; vertical horizontal; top horizontal bottom; top right
// bottom left.
template <typename T, typename Parse>
bool FourSides(std::string_view value, Parse parse, std::optional<T>& top, std::optional<T>& right, std::optional<T>& bottom,
    std::optional<T>& left)
{
    // Splitting by words instead of plain spaces keeps a function colour whole, so "rgb(1, 2, 3)
    // #fff" counts as two border colours.
    const auto words = SplitWords(value);
    std::vector<T> values;
    for (auto word : words) {
        const auto parsed = parse(word);
        if (!parsed) {
            // Every word is parsed before any side is written, so one bad word leaves all four
            // sides as they were.
            return false;
        }
        values.push_back(*parsed);
    }
    switch (values.size()) {
    case 1:
        top = right = bottom = left = values[0];
        return true;
    case 2:
        // Example: "4px 8px" gives 4 at the top and bottom and 8 at the right and left.
        top = bottom = values[0];
        right = left = values[1];
        return true;
    case 3:
        top = values[0];
        right = left = values[1];
        bottom = values[2];
        return true;
    case 4:
        top = values[0];
        right = values[1];
        bottom = values[2];
        left = values[3];
        return true;
    // No words at all, or more than four.
    default:
        return false;
    }
}

// Shared by align-items and align-self, so both accept the same words.
std::map<std::string_view, AlignStyle> AlignKeywords()
{
    return { { "auto", AlignStyle::Auto }, { "stretch", AlignStyle::Stretch }, { "flex-start", AlignStyle::FlexStart },
        { "center", AlignStyle::Center }, { "flex-end", AlignStyle::FlexEnd } };
}

// The table from property name to reader. It is built once, on first use, and only read
// afterwards. The keys are views of string literals, which live as long as the program. A new
// property needs an InlineStyle field and one entry here; ParseInline itself stays unchanged.
const std::map<std::string_view, PropertyReader>& Properties()
{
    static const std::map<std::string_view, PropertyReader> properties {
        { "position",
            Keyword(&InlineStyle::Position,
                std::map<std::string_view, PositionStyle> { { "relative", PositionStyle::Relative }, { "absolute", PositionStyle::Absolute } }) },
        { "left", LengthProperty(&InlineStyle::Left) },
        { "top", LengthProperty(&InlineStyle::Top) },
        { "right", LengthProperty(&InlineStyle::Right) },
        { "bottom", LengthProperty(&InlineStyle::Bottom) },
        { "width", LengthProperty(&InlineStyle::Width) },
        { "height", LengthProperty(&InlineStyle::Height) },
        { "flex-grow", FloatProperty(&InlineStyle::FlexGrow) },
        { "flex-shrink", FloatProperty(&InlineStyle::FlexShrink) },
        { "flex-direction",
            Keyword(&InlineStyle::FlexDirection,
                std::map<std::string_view, FlexDirectionStyle> { { "column", FlexDirectionStyle::Column }, { "row", FlexDirectionStyle::Row } }) },
        { "display",
            Keyword(&InlineStyle::Display, std::map<std::string_view, DisplayStyle> { { "flex", DisplayStyle::Flex }, { "none", DisplayStyle::None } }) },
        { "visibility",
            Keyword(&InlineStyle::Visibility,
                std::map<std::string_view, VisibilityStyle> { { "visible", VisibilityStyle::Visible }, { "hidden", VisibilityStyle::Hidden } }) },
        { "overflow",
            Keyword(&InlineStyle::Overflow,
                std::map<std::string_view, OverflowStyle> { { "visible", OverflowStyle::Visible }, { "hidden", OverflowStyle::Hidden } }) },
        { "opacity", FloatProperty(&InlineStyle::Opacity) },
        { "translate",
            [](std::string_view value, InlineStyle& style) {
                const auto words = SplitWords(value);
                if (words.empty() || words.size() > 3) {
                    return false;
                }
                const auto x = StyleParser::ParseLength(words[0]);
                // Left-out axes default to zero: "10px 50%" gives x 10 pixels, y 50 percent and z
                // 0.
                const auto y = words.size() > 1 ? StyleParser::ParseLength(words[1]) : std::optional<Length>(Length::Px(0));
                // Depth goes through ParsePixels, so a percentage is refused here though x and y
                // accept one.
                const auto z = words.size() > 2 ? ParsePixels(words[2]) : std::optional<float>(0.0f);
                // ParseLength lets auto through, but a shift has no automatic size, so it is
                // refused for x and y.
                if (!x || x->IsAuto() || !y || y->IsAuto() || !z) {
                    return false;
                }
                style.Translate = Translation { *x, *y, *z };
                return true;
            } },
        { "scale",
            [](std::string_view value, InlineStyle& style) {
                const auto words = SplitWords(value);
                if (words.empty() || words.size() > 3) {
                    return false;
                }
                std::vector<float> values;
                for (auto word : words) {
                    const auto number = StyleParser::ParseFloat(word);
                    if (!number) {
                        return false;
                    }
                    values.push_back(*number);
                }
                // One number scales x and y alike and leaves z at 1, so "2" gives 2, 2, 1. With
                // two, "2 3" gives 2, 3, 1.
                style.Scale = Vector3 { values[0], values.size() > 1 ? values[1] : values[0], values.size() > 2 ? values[2] : 1.0f };
                return true;
            } },
        { "margin",
            [](std::string_view value, InlineStyle& style) {
                // The shorthand writes the same four fields as the single-side properties, so the
                // later declaration wins: "margin: 4px; margin-left: 0" ends with 0 on the left
                // only.
                return FourSides<Length>(value, StyleParser::ParseLength, style.MarginTop, style.MarginRight, style.MarginBottom, style.MarginLeft);
            } },
        { "margin-left", LengthProperty(&InlineStyle::MarginLeft) },
        { "margin-top", LengthProperty(&InlineStyle::MarginTop) },
        { "margin-right", LengthProperty(&InlineStyle::MarginRight) },
        { "margin-bottom", LengthProperty(&InlineStyle::MarginBottom) },
        { "border-radius",
            [](std::string_view value, InlineStyle& style) {
                // Corners in CSS order: top-left, top-right, bottom-right, bottom-left.
                return FourSides<float>(value, ParsePixels, style.BorderTopLeftRadius, style.BorderTopRightRadius,
                    style.BorderBottomRightRadius, style.BorderBottomLeftRadius);
            } },
        { "border-top-left-radius", PixelProperty(&InlineStyle::BorderTopLeftRadius) },
        { "border-top-right-radius", PixelProperty(&InlineStyle::BorderTopRightRadius) },
        { "border-bottom-left-radius", PixelProperty(&InlineStyle::BorderBottomLeftRadius) },
        { "border-bottom-right-radius", PixelProperty(&InlineStyle::BorderBottomRightRadius) },
        { "background-color", ColorProperty(&InlineStyle::BackgroundColor) },
        { "background-image",
            [](std::string_view value, InlineStyle& style) {
                auto path = ParseImageUrl(value);
                style.BackgroundImagePath = std::move(path);
                // The word none yields an empty path that still counts as a value, so success is
                // judged by the optional and not by whether the path is empty.
                return style.BackgroundImagePath.has_value();
            } },
        { "background-size",
            Keyword(&InlineStyle::BackgroundSize,
                std::map<std::string_view, BackgroundSizeStyle> {
                    { "stretch", BackgroundSizeStyle::Stretch }, { "contain", BackgroundSizeStyle::Contain }, { "cover", BackgroundSizeStyle::Cover } }) },
        { "background-image-tint", ColorProperty(&InlineStyle::BackgroundImageTint) },
        { "min-width", LengthProperty(&InlineStyle::MinWidth) },
        { "min-height", LengthProperty(&InlineStyle::MinHeight) },
        { "max-width", LengthProperty(&InlineStyle::MaxWidth) },
        { "max-height", LengthProperty(&InlineStyle::MaxHeight) },
        { "padding",
            [](std::string_view value, InlineStyle& style) {
                return FourSides<Length>(value, StyleParser::ParseLength, style.PaddingTop, style.PaddingRight, style.PaddingBottom, style.PaddingLeft);
            } },
        { "padding-left", LengthProperty(&InlineStyle::PaddingLeft) },
        { "padding-top", LengthProperty(&InlineStyle::PaddingTop) },
        { "padding-right", LengthProperty(&InlineStyle::PaddingRight) },
        { "padding-bottom", LengthProperty(&InlineStyle::PaddingBottom) },
        { "justify-content",
            Keyword(&InlineStyle::JustifyContent,
                std::map<std::string_view, JustifyStyle> { { "flex-start", JustifyStyle::FlexStart }, { "center", JustifyStyle::Center },
                    { "flex-end", JustifyStyle::FlexEnd }, { "space-between", JustifyStyle::SpaceBetween } }) },
        { "align-items", Keyword(&InlineStyle::AlignItems, AlignKeywords()) },
        { "align-self", Keyword(&InlineStyle::AlignSelf, AlignKeywords()) },
        { "border-width",
            [](std::string_view value, InlineStyle& style) {
                return FourSides<float>(value, ParseNonNegativePixels, style.BorderTopWidth, style.BorderRightWidth, style.BorderBottomWidth,
                    style.BorderLeftWidth);
            } },
        { "border-left-width", WidthProperty(&InlineStyle::BorderLeftWidth) },
        { "border-top-width", WidthProperty(&InlineStyle::BorderTopWidth) },
        { "border-right-width", WidthProperty(&InlineStyle::BorderRightWidth) },
        { "border-bottom-width", WidthProperty(&InlineStyle::BorderBottomWidth) },
        { "border-color",
            [](std::string_view value, InlineStyle& style) {
                return FourSides<Color>(value, StyleParser::ParseColor, style.BorderTopColor, style.BorderRightColor, style.BorderBottomColor,
                    style.BorderLeftColor);
            } },
        { "border-left-color", ColorProperty(&InlineStyle::BorderLeftColor) },
        { "border-top-color", ColorProperty(&InlineStyle::BorderTopColor) },
        { "border-right-color", ColorProperty(&InlineStyle::BorderRightColor) },
        { "border-bottom-color", ColorProperty(&InlineStyle::BorderBottomColor) },
        { "color", ColorProperty(&InlineStyle::TextColor) },
        { "font-family",
            [](std::string_view value, InlineStyle& style) {
                auto families = ParseFontFamily(value);
                style.FontFamily = std::move(families);
                return style.FontFamily.has_value();
            } },
        { "font-size",
            [](std::string_view value, InlineStyle& style) {
                const auto size = ParsePixels(value);
                // Zero and negative sizes are treated like unreadable text: the field is emptied
                // and the reader reports failure.
                style.FontSize = size && *size > 0.0f ? size : std::nullopt;
                return style.FontSize.has_value();
            } },
        { "font-weight",
            [](std::string_view value, InlineStyle& style) {
                style.FontWeight = ParseFontWeight(value);
                return style.FontWeight.has_value();
            } },
        { "line-height",
            [](std::string_view value, InlineStyle& style) {
                // A bare factor such as "1.5"; "20px" fails because ParseFloat does not accept the
                // unit.
                const auto factor = StyleParser::ParseFloat(value);
                style.LineHeight = factor && *factor > 0.0f ? factor : std::nullopt;
                return style.LineHeight.has_value();
            } },
        { "text-align",
            Keyword(&InlineStyle::TextAlign,
                std::map<std::string_view, TextAlignStyle> { { "upper-left", TextAlignStyle::UpperLeft },
                    { "upper-center", TextAlignStyle::UpperCenter }, { "upper-right", TextAlignStyle::UpperRight },
                    { "middle-left", TextAlignStyle::MiddleLeft }, { "middle-center", TextAlignStyle::MiddleCenter },
                    { "middle-right", TextAlignStyle::MiddleRight }, { "lower-left", TextAlignStyle::LowerLeft },
                    { "lower-center", TextAlignStyle::LowerCenter }, { "lower-right", TextAlignStyle::LowerRight } }) },
        { "white-space",
            Keyword(&InlineStyle::WhiteSpace,
                std::map<std::string_view, WhiteSpaceStyle> { { "normal", WhiteSpaceStyle::Normal }, { "nowrap", WhiteSpaceStyle::NoWrap } }) },
    };
    return properties;
}

} // namespace

// Narrows the view from both ends without copying. Text made only of white space becomes empty,
// and the empty tests keep front and back from being called on nothing.
std::string_view StyleParser::Trim(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The whole trimmed text must be one finite number. Being built on from_chars, it expects a point
// as the decimal mark whatever the locale, and it refuses a leading "+".
std::optional<float> StyleParser::ParseFloat(std::string_view text)
{
    text = Trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each test catches a different case: no number or one out of range, left-over text as in
    // "12abc", and the words "inf" and "nan", which from_chars accepts.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// As strict as ParseFloat: "400.5" fails because the parse stops at the point, and a number too
// large for int is an error instead of wrapping.
std::optional<int> StyleParser::ParseInt(std::string_view text)
{
    text = Trim(text);
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Only the two lower-case words count; "1", "yes" or "True" give no value.
std::optional<bool> StyleParser::ParseBool(std::string_view text)
{
    text = Trim(text);
    if (text == "true") {
        return true;
    }
    if (text == "false") {
        return false;
    }
    return std::nullopt;
}

// Tries auto, then a percentage, then pixels. "50%" keeps the number 50 and is resolved against a
// reference size later; "12" and "12px" both mean 12 pixels.
std::optional<Length> StyleParser::ParseLength(std::string_view text)
{
    text = Trim(text);
    if (text == "auto") {
        return Length::Auto();
    }
    if (text.ends_with("%")) {
        text.remove_suffix(1);
        // A lone "%" leaves empty text, which ParseFloat refuses.
        if (const auto value = ParseFloat(text)) {
            return Length::Percent(*value);
        }
        return std::nullopt;
    }
    if (const auto value = ParsePixels(text)) {
        return Length::Px(*value);
    }
    return std::nullopt;
}

std::optional<Color> StyleParser::ParseColor(std::string_view text)
{
    text = Trim(text);
    if (text.starts_with("#")) {
        return ParseHexColor(text.substr(1));
    }
    if (text == "transparent") {
        // Alpha 0 makes this a real value, unlike an empty optional, which means the text could
        // not be read.
        return Color { 0, 0, 0, 0 };
    }
    if (text == "black") {
        return Color { 0, 0, 0, 1 };
    }
    if (text == "white") {
        return Color { 1, 1, 1, 1 };
    }
    // Has to come before the "rgb" case, because "rgba(" starts with "rgb" too and would be
    // refused there.
    if (text.starts_with("rgba")) {
        return ParseFunctionColor(text, "rgba", 4);
    }
    // The last resort for all other text: a colour word not listed above does not start with "rgb"
    // and so gives no value.
    return ParseFunctionColor(text, "rgb", 3);
}

// Applies the declarations from left to right, so a repeated property ends with its last value. It
// stops at the first error, and the result then still holds whatever the earlier declarations set;
// a caller should look at Error before using Style.
StyleParser::Result StyleParser::ParseInline(std::string_view text)
{
    Result result;
    for (std::string_view declaration : Split(text, ';')) {
        if (declaration.empty()) {
            // Lets a trailing ";" or a doubled one pass, and makes an empty text a valid style
            // with nothing set.
            continue;
        }
        // Only the first colon divides name and value; later ones belong to the value.
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) {
            result.Error = fmt::format("style declaration '{}' has no ':'", declaration);
            return result;
        }
        const std::string_view property = Trim(declaration.substr(0, colon));
        const std::string_view value = Trim(declaration.substr(colon + 1));
        const auto& properties = Properties();
        const auto it = properties.find(property);
        if (it == properties.end()) {
            // An unknown name is noted and skipped, so the declarations after it still apply. Its
            // value is not looked at.
            result.UnknownProperties.emplace_back(property);
            continue;
        }
        // The reader gets the trimmed value and writes straight into the result's style.
        if (!it->second(value, result.Style)) {
            result.Error = fmt::format("bad value '{}' for style property '{}'", value, property);
            return result;
        }
    }
    return result;
}

} // namespace Platform::UI
