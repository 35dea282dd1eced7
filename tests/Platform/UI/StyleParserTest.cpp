/*
 * Feeds style text to StyleParser and compares the typed result. ParseLength and ParseColor take a
 * single value and answer with an empty optional when it is malformed; ParseInline takes a whole
 * declaration list and returns the style, an error text and the unknown property names side by
 * side. The tests keep these outcomes apart: a bad value of a known property is an error, while an
 * unknown property is only listed.
 */
#include "Platform/UI/StyleParser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Platform::UI;

TEST(StyleParser, Lengths)
{
    struct Case {
        std::string Text;
        std::optional<Length> Expected;
    };
    // A bare number counts as pixels and blanks around the value are ignored. The unit must be px
    // or %, the decimal sign must be a dot, and "nan" is refused although the C library's float
    // parsing would take it.
    const Case cases[] {
        { "12", Length::Px(12) },
        { " 12.5px ", Length::Px(12.5f) },
        { "-5px", Length::Px(-5) },
        { "80%", Length::Percent(80) },
        { "auto", Length::Auto() },
        { "", std::nullopt },
        { "px", std::nullopt },
        { "12em", std::nullopt },
        { "1,5", std::nullopt },
        { "nan", std::nullopt },
    };
    for (const Case& c : cases) {
        // The quotes in the message keep an empty text or outer blanks visible when a case fails.
        EXPECT_EQ(StyleParser::ParseLength(c.Text), c.Expected) << "'" << c.Text << "'";
    }
}

TEST(StyleParser, Colours)
{
    struct Case {
        std::string Text;
        std::optional<Color> Expected;
    };
    // Short hex forms double each digit: the 8 in "#0f08" becomes 0x88 = 136, hence 136 / 255.
    // Four digits therefore carry an alpha, and "#ff00" is yellow with alpha 0 rather than a
    // cut-off red; five digits fit no form. The count of arguments must suit the function name,
    // three for rgb and four for rgba.
    const Case cases[] {
        { "#ff0000", Color { 1, 0, 0, 1 } },
        { "#F00", Color { 1, 0, 0, 1 } },
        { "#00ff0080", Color { 0, 1, 0, 128.0f / 255.0f } },
        { "#0f08", Color { 0, 1, 0, 136.0f / 255.0f } },
        { "rgb(255, 0, 255)", Color { 1, 0, 1, 1 } },
        { "rgba(0, 0, 255, 0.25)", Color { 0, 0, 1, 0.25f } },
        { "transparent", Color { 0, 0, 0, 0 } },
        { "white", Color { 1, 1, 1, 1 } },
        { "#ff00", Color { 1, 1, 0, 0 } },
        { "#ff000", std::nullopt },
        { "#gg0000", std::nullopt },
        { "rgb(1, 2)", std::nullopt },
        { "rgba(1, 2, 3)", std::nullopt },
        { "red", std::nullopt },
        // Channels outside 0-255 and alphas outside 0-1 are malformed, not clamped.
        { "rgba(300, -5, 0, 7)", std::nullopt },
        { "rgb(256, 0, 0)", std::nullopt },
        { "rgb(0, -1, 0)", std::nullopt },
        { "rgba(0, 0, 0, 1.5)", std::nullopt },
        { "rgba(0, 0, 0, -0.1)", std::nullopt },
        { "rgba(255, 255, 255, 1)", Color { 1, 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StyleParser::ParseColor(c.Text), c.Expected) << "'" << c.Text << "'";
    }
}

TEST(StyleParser, Overflow)
{
    EXPECT_EQ(StyleParser::ParseInline("overflow: hidden").Style.Overflow, OverflowStyle::Hidden);
    EXPECT_EQ(StyleParser::ParseInline("overflow: visible").Style.Overflow, OverflowStyle::Visible);
    // The property is known but this value is not supported, so the error is set and the field
    // stays without a value instead of falling back to a default.
    const auto scroll = StyleParser::ParseInline("overflow: scroll");
    EXPECT_FALSE(scroll.Error.empty());
    EXPECT_FALSE(scroll.Style.Overflow);
}

TEST(StyleParser, InlineShorthandsAndErrors)
{
    // The lone ';' after "left: 0" is an empty declaration and is skipped. The unknown name at the
    // end must not set the error, or the assertion below would stop the test.
    const auto parsed = StyleParser::ParseInline(
        "margin: 1px 2px 3px 4px; border-radius: 5px 6px; scale: 2; translate: 10px; position: absolute; left: 0; ; unknown-thing: 3");
    ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
    const InlineStyle& style = parsed.Style;
    EXPECT_EQ(style.MarginTop, Length::Px(1));
    EXPECT_EQ(style.MarginRight, Length::Px(2));
    EXPECT_EQ(style.MarginBottom, Length::Px(3));
    EXPECT_EQ(style.MarginLeft, Length::Px(4));
    // Two radii go to opposite corners: the first to top left and bottom right, the second to the
    // other two.
    EXPECT_EQ(style.BorderTopLeftRadius, 5.0f);
    EXPECT_EQ(style.BorderTopRightRadius, 6.0f);
    EXPECT_EQ(style.BorderBottomRightRadius, 5.0f);
    EXPECT_EQ(style.BorderBottomLeftRadius, 6.0f);
    // A single scale factor applies to x and y; z keeps 1.
    EXPECT_EQ(style.Scale, (Vector3 { 2, 2, 1 }));
    // With one value given, the vertical and depth parts of the translation become 0.
    EXPECT_EQ(style.Translate, (Translation { Length::Px(10), Length::Px(0), 0 }));
    EXPECT_EQ(style.Position, PositionStyle::Absolute);
    EXPECT_EQ(style.Left, Length::Px(0));
    EXPECT_EQ(parsed.UnknownProperties, (std::vector<std::string> { "unknown-thing" }));

    // In order: a keyword that display does not take, five values for four sides, auto where only
    // a real length fits, a number with two dots, and a declaration without a colon.
    for (const std::string text : { "display: hidden", "margin: 1px 2px 3px 4px 5px", "translate: auto 0", "opacity: 0.5.5", "width" }) {
        EXPECT_FALSE(StyleParser::ParseInline(text).Error.empty()) << text;
    }
}

TEST(StyleParser, BoxTextAndImageProperties)
{
    // The literals join into one declaration list, read from left to right. Two longhands follow
    // their shorthand on purpose, padding-top after padding and border-left-color after
    // border-color, so the order of declarations decides the values expected below.
    const auto parsed = StyleParser::ParseInline("min-width: 10%; max-height: 400px; padding: 8px 16px; padding-top: 24px; "
                                                 "justify-content: space-between; align-items: center; align-self: flex-end; "
                                                 "border-width: 2px 4px 6px 8px; border-color: rgb(44, 90, 120) #fff; "
                                                 "border-left-color: #000; color: #10202c; font-family: 'Noto Sans', DejaVu Sans; "
                                                 "font-size: 40px; font-weight: 600; line-height: 1.4; text-align: middle-center; "
                                                 "white-space: nowrap; background-image: url(\"Images/Home.svg\"); background-size: contain; "
                                                 "background-image-tint: #c8a36a");
    ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
    ASSERT_TRUE(parsed.UnknownProperties.empty());
    const InlineStyle& style = parsed.Style;
    EXPECT_EQ(style.MinWidth, Length::Percent(10));
    EXPECT_EQ(style.MaxHeight, Length::Px(400));
    // "8px 16px" gives 8 to top and bottom and 16 to the sides; the later padding-top then
    // replaces the top alone, leaving 8 at the bottom.
    EXPECT_EQ(style.PaddingTop, Length::Px(24));
    EXPECT_EQ(style.PaddingBottom, Length::Px(8));
    EXPECT_EQ(style.PaddingLeft, Length::Px(16));
    EXPECT_EQ(style.JustifyContent, JustifyStyle::SpaceBetween);
    EXPECT_EQ(style.AlignItems, AlignStyle::Center);
    EXPECT_EQ(style.AlignSelf, AlignStyle::FlexEnd);
    EXPECT_EQ(style.BorderTopWidth, 2.0f);
    EXPECT_EQ(style.BorderRightWidth, 4.0f);
    EXPECT_EQ(style.BorderBottomWidth, 6.0f);
    EXPECT_EQ(style.BorderLeftWidth, 8.0f);
    // The list of colours must not be split at the blanks inside rgb(...). It holds two entries:
    // the first for top and bottom, the second for right and left, before the left one is
    // overridden with black.
    EXPECT_EQ(style.BorderTopColor, (Color { 44 / 255.0f, 90 / 255.0f, 120 / 255.0f, 1 }));
    EXPECT_EQ(style.BorderRightColor, (Color { 1, 1, 1, 1 }));
    EXPECT_EQ(style.BorderLeftColor, (Color { 0, 0, 0, 1 }));
    EXPECT_EQ(style.TextColor, StyleParser::ParseColor("#10202c"));
    // The family list stays one string: quotes are dropped, the order and the comma between names
    // are kept.
    EXPECT_EQ(style.FontFamily, "Noto Sans, DejaVu Sans");
    EXPECT_EQ(style.FontSize, 40.0f);
    EXPECT_EQ(style.FontWeight, FontWeightStyle::SemiBold);
    EXPECT_EQ(style.LineHeight, 1.4f);
    EXPECT_EQ(style.TextAlign, TextAlignStyle::MiddleCenter);
    EXPECT_EQ(style.WhiteSpace, WhiteSpaceStyle::NoWrap);
    EXPECT_EQ(style.BackgroundImagePath, "Images/Home.svg");
    EXPECT_EQ(style.BackgroundSize, BackgroundSizeStyle::Contain);
    EXPECT_EQ(style.BackgroundImageTint, StyleParser::ParseColor("#c8a36a"));

    struct Weight {
        std::string Text;
        FontWeightStyle Expected;
    };
    // Numeric weights are mapped onto the few weights the enum offers: 300 comes out as Regular
    // and 900 as Bold.
    for (const Weight& w : { Weight { "normal", FontWeightStyle::Regular }, Weight { "300", FontWeightStyle::Regular },
             Weight { "500", FontWeightStyle::Medium }, Weight { "bold", FontWeightStyle::Bold }, Weight { "900", FontWeightStyle::Bold } }) {
        EXPECT_EQ(StyleParser::ParseInline("font-weight: " + w.Text).Style.FontWeight, w.Expected) << w.Text;
    }
    EXPECT_EQ(StyleParser::ParseInline("background-image: none").Style.BackgroundImagePath, "");
    // The quotes inside url() are optional; the same path form comes back without them.
    EXPECT_EQ(StyleParser::ParseInline("background-image: url(Images/Tick.svg)").Style.BackgroundImagePath, "Images/Tick.svg");
}

TEST(StyleParser, MalformedValuesOfTheNewPropertiesAreErrors)
{
    // Several entries sit right at a limit: a font size of 0 is refused, 450 lies between two
    // steps of a hundred, and 1000 is above the highest weight tested as valid, 900. In "#fff
    // rgb(1, 2)" one good colour does not save the declaration.
    for (const std::string text : {
             "padding: 1px 2px 3px 4px 5px",
             "justify-content: space-around",
             "align-items: baseline",
             "border-width: -2px",
             "border-color: #fff rgb(1, 2)",
             "color: rgba(300, -5, 0, 7)",
             "font-size: 0",
             "font-size: big",
             "font-weight: 450",
             "font-weight: 1000",
             "line-height: -1",
             "text-align: left",
             "white-space: pre",
             "font-family: ",
             "font-family: \"Noto, \"",
             "background-image: Images/Home.svg",
             "background-image: url()",
             // A path that would leave the content folder.
             "background-image: url(\"../../etc/passwd\")",
             "background-image: url(/etc/passwd)",
             "background-size: 50%",
         }) {
        // Only the presence of an error is checked, so its wording may change freely.
        EXPECT_FALSE(StyleParser::ParseInline(text).Error.empty()) << text;
    }
}

} // namespace
