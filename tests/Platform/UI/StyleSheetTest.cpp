/*
 * Follows style sheets from text to effect: StyleSheet::Parse turns text into rules with a
 * selector, a style and a line, elements hold sheets, and StyleResolver::Compute merges the
 * matching rules, inherited text properties and the inline style. The parse tests look at the
 * rules and at warnings caught by LogCapture, since a malformed rule is logged and skipped rather
 * than thrown. The cascade tests build a small tree and recompute after each change. The last test
 * loads a layout from disk, so it has to switch the shared resource root for a moment.
 */
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/LayoutError.h"
#include "Platform/UI/StyleParser.h"
#include "Platform/UI/StyleResolver.h"
#include "Platform/UI/StyleSheet.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform::UI;

// The optional is dereferenced unchecked, so the text must be a colour that ParseColor accepts.
Color Hex(const char* text) { return *StyleParser::ParseColor(text); }

// Lists selector texts in rule order. A selector list such as ".a, .b" counts as two rules, so it
// yields two entries.
std::vector<std::string> Selectors(const StyleSheet& sheet)
{
    std::vector<std::string> texts;
    for (const StyleRule& rule : sheet.Rules()) {
        texts.push_back(rule.Selector.Text());
    }
    return texts;
}

TEST(StyleSheetParse, ReadsRulesWithCommentsSelectorListsAndLines)
{
    const auto sheet = StyleSheet::Parse("Styles/App.css", "/* theme */\n"
                                                           ".card, #Sheet > .card__title {\n"
                                                           "  background-color: #f5f1e8; /* paper */\n"
                                                           "  padding: 24px;\n"
                                                           "}\n"
                                                           "Button.pill.selected { border-radius: 48px }\n"
                                                           "* { }\n");
    // Four rules come from three blocks: the comma splits the first block's selector list, and "*
    // { }" is kept although its body is empty.
    ASSERT_EQ(Selectors(*sheet), (std::vector<std::string> { ".card", "#Sheet > .card__title", "Button.pill.selected", "*" }));
    EXPECT_EQ(sheet->Rules()[0].Line, 2);
    EXPECT_EQ(sheet->Rules()[1].Line, 2);
    EXPECT_EQ(sheet->Rules()[2].Line, 6);
    // The second selector of the list receives the same declarations as the first.
    EXPECT_EQ(sheet->Rules()[1].Style.BackgroundColor, Hex("#f5f1e8"));
    EXPECT_EQ(sheet->Rules()[1].Style.PaddingLeft, Length::Px(24));
    EXPECT_EQ(sheet->Rules()[2].Style.BorderTopLeftRadius, 48.0f);
    // One id outweighs any number of classes: "#Sheet > .card__title" beats two classes plus a
    // type, which in turn beat the single class of ".card".
    EXPECT_GT(sheet->Rules()[1].Selector.Specificity(), sheet->Rules()[2].Selector.Specificity());
    EXPECT_GT(sheet->Rules()[2].Selector.Specificity(), sheet->Rules()[0].Selector.Specificity());
}

// Each case puts one malformed rule on line 2, between two good ones that must survive.
TEST(StyleSheetParse, SkipsAMalformedRuleWithAWarningNamingTheSheetAndLine)
{
    struct Case {
        std::string Rule;
        std::string Warning;
    };
    const std::vector<Case> cases {
        { ".a:hover { color: #fff }", "unexpected ':'" },
        { "..a { color: #fff }", "'.' is not followed by a name" },
        { "# { color: #fff }", "'#' is not followed by a name" },
        { ".a > { color: #fff }", "ends with '>'" },
        { "> .a { color: #fff }", "starts with '>'" },
        { ".a,, .b { color: #fff }", "the selector is empty" },
        { "{ color: #fff }", "the selector is empty" },
        { "#x#y { color: #fff }", "names one element twice" },
        { ".a [x] { color: #fff }", "unexpected '['" },
        { ".a { color: rgba(300, -5, 0, 7) }", "bad value 'rgba(300, -5, 0, 7)' for style property 'color'" },
        { ".a { color #fff }", "has no ':'" },
        { ".a { font-size: big }", "bad value 'big'" },
        { ".a { .b { color: #fff } }", "nested blocks are not supported" },
        { "@media screen { .a { color: #fff } }", "at-rules are not supported" },
        { "@import \"x.css\";", "at-rules are not supported" },
        { ".a; .b { color: #fff }", "unexpected ';' before a block" },
        { "} ", "unexpected '}'" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rule);
        Testing::LogCapture log;
        const auto sheet = StyleSheet::Parse("Styles/Bad.css", ".first { color: #000 }\n" + c.Rule + "\n.last { color: #fff }\n");
        const auto selectors = Selectors(*sheet);
        // At least two, not exactly two, since only the outer rules are checked; it also keeps
        // front() and back() off an empty vector.
        ASSERT_GE(selectors.size(), 2u);
        EXPECT_EQ(selectors.front(), ".first");
        EXPECT_EQ(selectors.back(), ".last");
        // The failure message tests for an empty log first, because front() on an empty list is
        // undefined.
        EXPECT_TRUE(log.Contains("Style sheet 'Styles/Bad.css' line 2: ")) << (log.Texts().empty() ? "" : log.Texts().front());
        EXPECT_TRUE(log.Contains(c.Warning)) << (log.Texts().empty() ? "" : log.Texts().front());
    }

    // Cases that lose the rest of the sheet: what comes before still stands.
    const std::vector<Case> endings {
        { ".a { color: #fff", "the block is not closed" },
        { ".a", "the selector has no block" },
        { "/* never closed", "the comment is not closed" },
    };
    for (const Case& c : endings) {
        SCOPED_TRACE(c.Rule);
        Testing::LogCapture log;
        const auto sheet = StyleSheet::Parse("Styles/Bad.css", ".first { color: #000 }\n" + c.Rule + "\n");
        EXPECT_EQ(Selectors(*sheet), (std::vector<std::string> { ".first" }));
        // Joining prefix and warning ties the text to its line. The line is 2, where the
        // unfinished piece begins, not the end of the sheet where the parser notices it.
        EXPECT_TRUE(log.Contains("Style sheet 'Styles/Bad.css' line 2: " + c.Warning)) << (log.Texts().empty() ? "" : log.Texts().front());
    }

    // An unknown property is dropped alone; its rule stays.
    Testing::LogCapture log;
    const auto sheet = StyleSheet::Parse("Styles/Bad.css", "\n.a { letter-spacing: 2px; color: #fff }");
    ASSERT_EQ(sheet->Rules().size(), 1u);
    EXPECT_EQ(sheet->Rules()[0].Style.TextColor, Hex("#fff"));
    EXPECT_TRUE(log.Contains("Style sheet 'Styles/Bad.css' line 2: unknown style property 'letter-spacing' is ignored"));
}

// A sheet of many rules (the theme plus generated ones) keeps every rule and the line of each, and
// a malformed rule at its end is still warned at its own line.
TEST(StyleSheetParse, AVeryLongSheetKeepsEveryRuleAndItsLine)
{
    constexpr int Rules = 50000;
    std::string text = "/* a\n   long sheet */\n";
    for (int i = 0; i < Rules; ++i) {
        text += ".rule-" + std::to_string(i) + " { color: #102030; margin-top: " + std::to_string(i % 64) + "px }\n";
    }
    text += ".bad { color: nothing }\n";
    Testing::LogCapture log;
    const auto sheet = StyleSheet::Parse("Styles/Long.css", text);
    // The malformed rule at the end is dropped whole and must not add to the count.
    ASSERT_EQ(sheet->Rules().size(), static_cast<std::size_t>(Rules));
    EXPECT_EQ(sheet->Rules().front().Line, 3);
    EXPECT_EQ(sheet->Rules()[12345].Line, 3 + 12345);
    EXPECT_EQ(sheet->Rules().back().Line, 3 + Rules - 1);
    // 49999 % 64 is 15, so the last rule must carry 15px; the changing margin shows that rules
    // keep their own values and are not mixed up.
    EXPECT_EQ(sheet->Rules().back().Style.MarginTop, Length::Px(static_cast<float>((Rules - 1) % 64)));
    EXPECT_TRUE(log.Contains("Style sheet 'Styles/Long.css' line " + std::to_string(3 + Rules) + ": bad value 'nothing'"))
        << (log.Texts().empty() ? "" : log.Texts().front());
}

// Builds root > sheetBox > title and button. The box and the title have both a name and a class,
// so id, class, type and ancestor selectors can all aim at them; the button starts with neither
// and is reached by its type. The sheets are added by each test.
class StyleCascadeTest : public ::testing::Test {
protected:
    std::shared_ptr<Element> root = Element::Create();
    std::shared_ptr<Element> sheetBox = Element::Create();
    std::shared_ptr<Label> title = Element::Create<Label>();
    std::shared_ptr<Button> button = Element::Create<Button>();

    void SetUp() override
    {
        sheetBox->SetName("Sheet");
        sheetBox->AddClass("sheet");
        title->SetName("Title");
        title->AddClass("title");
        root->Add(sheetBox);
        sheetBox->Add(title);
        sheetBox->Add(button);
    }
};

TEST_F(StyleCascadeTest, SpecificityThenSheetOrderThenSourceOrderThenInline)
{
    // The cascade works for each property on its own. Font size comes from the id rule, 64 over 20
    // and 10; colour from the later of two equal .title rules; padding from the class over the
    // type; the top margin from Label, as no stronger rule sets it. A combinator adds no
    // specificity, so ".sheet .title" and ".sheet > .title" tie and the later line height, 1.4,
    // wins.
    root->AddStyleSheet(StyleSheet::Parse("Theme.css",
        "#Title { font-size: 64px }\n"
        ".title { font-size: 20px; color: #111111; padding: 8px }\n"
        "Label { font-size: 10px; color: #222222; margin-top: 4px; padding: 2px }\n"
        ".title { color: #333333 }\n"
        ".sheet .title { line-height: 1.2 }\n"
        ".sheet > .title { line-height: 1.4 }\n"
        "Button { background-color: #2c5a78 }\n"
        "#Sheet Label { opacity: 0.5 }\n"));
    const InlineStyle computed = StyleResolver::Compute(*title);
    EXPECT_EQ(computed.FontSize, 64.0f);
    EXPECT_EQ(computed.TextColor, Hex("#333333"));
    EXPECT_EQ(computed.MarginTop, Length::Px(4));
    EXPECT_EQ(computed.PaddingLeft, Length::Px(8));
    EXPECT_EQ(computed.LineHeight, 1.4f);
    EXPECT_EQ(computed.Opacity, 0.5f);
    // A type selector names the exact class: a Button is no Label here, and the other way round.
    EXPECT_FALSE(computed.BackgroundColor);
    EXPECT_EQ(StyleResolver::Compute(*button).BackgroundColor, Hex("#2c5a78"));
    EXPECT_FALSE(StyleResolver::Compute(*button).Opacity);

    // A sheet nearer the element wins at equal specificity; the inline style wins over every sheet.
    const auto page = StyleSheet::Parse("Page.css", ".title { color: #444444 }");
    // Both sheets have a plain .title rule, so specificity cannot decide. The theme sits on the
    // root and this sheet on the box, one step nearer the title, which turns #333333 into #444444.
    sheetBox->AddStyleSheet(page);
    EXPECT_EQ(StyleResolver::Compute(*title).TextColor, Hex("#444444"));
    // The same sheet again further down keeps the place it has higher up.
    title->AddStyleSheet(root->StyleSheets().front());
    EXPECT_EQ(StyleResolver::Compute(*title).TextColor, Hex("#444444"));
    title->AddStyleSheet(page);
    EXPECT_EQ(StyleResolver::Compute(*title).TextColor, Hex("#444444"));
    // The inline colour is set last, when the sheets have already given a different answer, so the
    // change can only come from the inline style.
    title->Style().TextColor = Hex("#555555");
    EXPECT_EQ(StyleResolver::Compute(*title).TextColor, Hex("#555555"));
}

TEST_F(StyleCascadeTest, MatchesFollowClassNameAndHierarchyChanges)
{
    root->AddStyleSheet(StyleSheet::Parse("Theme.css",
        ".selected { background-color: #2c5a78 }\n"
        "#Other { background-color: #c8a36a }\n"
        ".sheet .title { font-size: 48px }\n"
        ".sheet { color: #10202c }\n"));
    // Computing before each change is deliberate: a result kept from this call and not refreshed
    // would fail the next check.
    EXPECT_FALSE(StyleResolver::Compute(*button).BackgroundColor);
    button->AddClass("selected");
    EXPECT_EQ(StyleResolver::Compute(*button).BackgroundColor, Hex("#2c5a78"));
    button->RemoveClass("selected");
    EXPECT_FALSE(StyleResolver::Compute(*button).BackgroundColor);
    // The name alone now matches "#Other"; the class was removed above, so the two background
    // rules cannot be confused.
    button->SetName("Other");
    EXPECT_EQ(StyleResolver::Compute(*button).BackgroundColor, Hex("#c8a36a"));

    // Inherited from a sheet's rule on the parent; gone with the ancestor's class.
    EXPECT_EQ(StyleResolver::Compute(*title).FontSize, 48.0f);
    // The two values arrive by different ways. The font size rule matches the title itself through
    // its ancestor, while the colour rule matches only the box and is inherited. Removing the
    // box's class must undo both.
    EXPECT_EQ(StyleResolver::Compute(*title).TextColor, Hex("#10202c"));
    sheetBox->RemoveClass("sheet");
    EXPECT_FALSE(StyleResolver::Compute(*title).FontSize);
    EXPECT_FALSE(StyleResolver::Compute(*title).TextColor);

    // Out of the tree that holds the sheet, no rule reaches it.
    sheetBox->AddClass("sheet");
    // The button now matches two rules by class and by name, so an empty background after the move
    // can only mean that the sheet no longer applies. Add takes it out of its former parent.
    button->AddClass("selected");
    auto elsewhere = Element::Create();
    elsewhere->Add(button);
    EXPECT_FALSE(StyleResolver::Compute(*button).BackgroundColor);
}

TEST(StyleSheetLayout, AStyleElementAddsItsSheetToTheEnclosingElement)
{
    // The resource root is shared by the whole process. It is put back straight after loading and
    // before the first assertion, because a failing ASSERT returns from the test and would leave
    // later tests with the wrong root.
    const auto previous = Platform::ResourceStore::Root();
    Platform::ResourceStore::SetRoot(std::filesystem::path(KELVARRA_SOURCE_DIR) / "tests/Platform/UI");
    Testing::LogCapture log;
    const auto document = LayoutDocument::Load("TestStyled");
    Platform::ResourceStore::SetRoot(previous);
    ASSERT_TRUE(document);
    // A missing sheet file does not stop the layout from loading. Two warnings appear, one naming
    // the sheet and one naming the layout line that asked for it.
    EXPECT_TRUE(log.Contains("Style sheet 'Styles/Missing.css' not found"));
    EXPECT_TRUE(log.Contains("Layout 'TestStyled' line 8: style sheet 'Styles/Missing.css' is not applied"));

    const auto tree = document->CloneTree();
    // Only the sheet that was found is attached; the missing one leaves no empty entry.
    ASSERT_EQ(tree->StyleSheets().size(), 1u);
    // <Style> makes no element.
    EXPECT_EQ(tree->ChildCount(), 1u);
    const auto card = tree->Q("Card");
    EXPECT_EQ(StyleResolver::Compute(*card).BackgroundColor, Hex("#f5f1e8"));
    EXPECT_EQ(StyleResolver::Compute(*card).PaddingTop, Length::Px(24));
    const InlineStyle title = StyleResolver::Compute(*tree->Q("Title"));
    EXPECT_EQ(title.FontSize, 64.0f);
    EXPECT_EQ(title.FontWeight, FontWeightStyle::Bold);
    EXPECT_EQ(title.TextColor, Hex("#10202c"));
    EXPECT_EQ(StyleResolver::Compute(*tree->Q("Body")).TextColor, Hex("#2c5a78"));

    // Errors in the layout markup itself do throw, unlike a missing file: no src, an attribute
    // that is not known, and content inside the element.
    for (const std::string bad : { "<Layout><Style/></Layout>", "<Layout><Style src=\"a.css\" media=\"x\"/></Layout>",
             "<Layout><Style src=\"a.css\">.a { }</Style></Layout>" }) {
        EXPECT_THROW(LayoutDocument::Parse("Bad", bad), LayoutError) << bad;
    }
}

} // namespace
