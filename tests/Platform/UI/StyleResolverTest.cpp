#include "Platform/UI/Element.h"
#include "Platform/UI/StyleResolver.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform::UI;

constexpr Color Ink { 0.0625f, 0.125f, 0.17f, 1 };
constexpr Color Paper { 0.96f, 0.94f, 0.91f, 1 };

class StyleResolverTest : public ::testing::Test {
protected:
    std::shared_ptr<Element> root = Element::Create();
    std::shared_ptr<Element> middle = Element::Create();
    std::shared_ptr<Element> leaf = Element::Create();

    void SetUp() override
    {
        root->Add(middle);
        middle->Add(leaf);
    }
};

TEST_F(StyleResolverTest, TextPropertiesComeDownTheTreeUntilAnElementSetsItsOwn)
{
    root->Style().TextColor = Ink;
    root->Style().FontSize = 40;
    root->Style().FontWeight = FontWeightStyle::Bold;
    root->Style().Width = Length::Px(500);
    root->Style().BackgroundColor = Paper;
    middle->Style().FontSize = 32;

    const InlineStyle computed = StyleResolver::Compute(*leaf);
    EXPECT_EQ(computed.TextColor, Ink);
    EXPECT_EQ(computed.FontSize, 32.0f);
    EXPECT_EQ(computed.FontWeight, FontWeightStyle::Bold);
    // Boxes, backgrounds and the rest are the element's own.
    EXPECT_FALSE(computed.Width);
    EXPECT_FALSE(computed.BackgroundColor);
}

TEST_F(StyleResolverTest, ACachedResultFollowsEveryLaterChange)
{
    root->Style().FontSize = 40;
    ASSERT_EQ(StyleResolver::Compute(*leaf).FontSize, 40.0f);

    // An ancestor's inline change, through the mutable reference the app writes to.
    root->Style().FontSize = 48;
    EXPECT_EQ(StyleResolver::Compute(*leaf).FontSize, 48.0f);

    // The element's own inline change.
    leaf->Style().FontSize = 20;
    EXPECT_EQ(StyleResolver::Compute(*leaf).FontSize, 20.0f);
    leaf->Style().FontSize.reset();
    EXPECT_EQ(StyleResolver::Compute(*leaf).FontSize, 48.0f);

    // A move to another parent inherits from the new one; a detached element from nobody.
    auto other = Element::Create();
    other->Style().FontSize = 64;
    other->Add(leaf);
    EXPECT_EQ(StyleResolver::Compute(*leaf).FontSize, 64.0f);
    leaf->RemoveFromHierarchy();
    EXPECT_FALSE(StyleResolver::Compute(*leaf).FontSize);
}

TEST_F(StyleResolverTest, ResolvedStyleReadsTheEffectiveStyle)
{
    root->Style().Opacity = 0.5f;
    middle->Style().MarginLeft = Length::Px(24);
    EXPECT_EQ(middle->Resolved().MarginLeft, 24.0f);
    // Opacity is not a text property: children do not take it over.
    EXPECT_EQ(root->Resolved().Opacity, 0.5f);
    EXPECT_EQ(leaf->Resolved().Opacity, 1.0f);
}

} // namespace
