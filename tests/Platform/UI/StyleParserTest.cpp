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
        EXPECT_EQ(StyleParser::ParseLength(c.Text), c.Expected) << "'" << c.Text << "'";
    }
}

TEST(StyleParser, Colours)
{
    struct Case {
        std::string Text;
        std::optional<Color> Expected;
    };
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StyleParser::ParseColor(c.Text), c.Expected) << "'" << c.Text << "'";
    }
}

TEST(StyleParser, Overflow)
{
    EXPECT_EQ(StyleParser::ParseInline("overflow: hidden").Style.Overflow, OverflowStyle::Hidden);
    EXPECT_EQ(StyleParser::ParseInline("overflow: visible").Style.Overflow, OverflowStyle::Visible);
    const auto scroll = StyleParser::ParseInline("overflow: scroll");
    EXPECT_FALSE(scroll.Error.empty());
    EXPECT_FALSE(scroll.Style.Overflow);
}

TEST(StyleParser, InlineShorthandsAndErrors)
{
    const auto parsed = StyleParser::ParseInline(
        "margin: 1px 2px 3px 4px; border-radius: 5px 6px; scale: 2; translate: 10px; position: absolute; left: 0; ; unknown-thing: 3");
    ASSERT_TRUE(parsed.Error.empty()) << parsed.Error;
    const InlineStyle& style = parsed.Style;
    EXPECT_EQ(style.MarginTop, Length::Px(1));
    EXPECT_EQ(style.MarginRight, Length::Px(2));
    EXPECT_EQ(style.MarginBottom, Length::Px(3));
    EXPECT_EQ(style.MarginLeft, Length::Px(4));
    EXPECT_EQ(style.BorderTopLeftRadius, 5.0f);
    EXPECT_EQ(style.BorderTopRightRadius, 6.0f);
    EXPECT_EQ(style.BorderBottomRightRadius, 5.0f);
    EXPECT_EQ(style.BorderBottomLeftRadius, 6.0f);
    EXPECT_EQ(style.Scale, (Vector3 { 2, 2, 1 }));
    EXPECT_EQ(style.Translate, (Translation { Length::Px(10), Length::Px(0), 0 }));
    EXPECT_EQ(style.Position, PositionStyle::Absolute);
    EXPECT_EQ(style.Left, Length::Px(0));
    EXPECT_EQ(parsed.UnknownProperties, (std::vector<std::string> { "unknown-thing" }));

    for (const std::string text : { "display: hidden", "margin: 1px 2px 3px 4px 5px", "translate: auto 0", "opacity: 0.5.5", "width" }) {
        EXPECT_FALSE(StyleParser::ParseInline(text).Error.empty()) << text;
    }
}

} // namespace
