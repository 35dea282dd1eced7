/*
 * Checks the path from a layout's XML text to a live element tree. Load finds a layout by name and
 * keeps it, Parse reads XML directly, and CloneTree builds new elements through the registered
 * factories and the data source resolver. Errors in the document stop Load with a null result and
 * Parse with an exception, while unknown tags or properties and failing factories are logged and
 * the rest of the tree is kept. The resource root, the factories and the resolver are shared by
 * all tests, so the fixture sets them up again around each one.
 */
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/ElementFactory.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/LayoutError.h"
#include "Platform/UI/Toggle.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>

namespace {

using namespace Platform::UI;

// A custom element that keeps what its factory read.
class TestBadge : public Element {
public:
    // Each field stays empty when its attribute is absent or does not parse, which a test can tell
    // apart from a value of zero.
    std::optional<int> Count;
    std::optional<float> Ratio;
    std::optional<Length> Size;
    std::optional<Color> Tint;

protected:
    // The constructor is protected, so Element::Create can build a badge only because Element is a
    // friend.
    friend class Element;
    TestBadge() = default;
};

class LayoutDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root is global state, so the old one is kept here and put back in TearDown.
        _previousRoot = Platform::ResourceStore::Root();
        Platform::ResourceStore::SetRoot(std::filesystem::path(KELVARRA_SOURCE_DIR) / "tests/Platform/UI");
        // Registering a tag again replaces its factory. Doing it before every test undoes the
        // throwing factory that one of the tests leaves behind.
        ElementFactory::Register("TestBadge", [](const LayoutAttributes& attributes) -> std::shared_ptr<Element> {
            auto badge = Element::Create<TestBadge>();
            badge->Count = attributes.GetInt("count");
            badge->Ratio = attributes.GetFloat("ratio");
            badge->Size = attributes.GetLength("size");
            badge->Tint = attributes.GetColor("tint");
            return badge;
        });
    }

    void TearDown() override
    {
        Platform::ResourceStore::SetRoot(_previousRoot);
        // Takes away a resolver set by a test, so later tests see the plain text of a data source
        // again.
        LayoutDocument::SetDataSourceResolver(nullptr);
    }

private:
    std::filesystem::path _previousRoot;
};

TEST_F(LayoutDocumentTest, ClonesBuiltInTagsWithNamesClassesStylesAndTexts)
{
    const auto layout = LayoutDocument::Load("TestScreen");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Name(), "TestScreen");
    const auto root = layout->CloneTree();

    EXPECT_EQ(root->Name(), "Screen");
    EXPECT_EQ(root->Classes(), (std::vector<std::string> { "screen", "dark" }));
    EXPECT_EQ(root->Style().FlexGrow, 1.0f);

    const auto content = root->Q("Content");
    ASSERT_NE(content, nullptr);
    const InlineStyle& style = content->Style();
    EXPECT_EQ(style.Width, Length::Percent(50));
    EXPECT_EQ(style.Display, DisplayStyle::None);
    EXPECT_EQ(style.MarginTop, Length::Px(4));
    EXPECT_EQ(style.MarginLeft, Length::Px(8));
    EXPECT_EQ(style.Translate, (Translation { Length::Px(0), Length::Percent(110), 0 }));
    EXPECT_EQ(style.BorderBottomLeftRadius, 20.0f);
    EXPECT_EQ(style.BackgroundColor, (Color { 1, 0, 0, 128.0f / 255.0f }));
    EXPECT_FALSE(style.Height.has_value());

    const auto title = root->Q<Label>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Text(), "Hello");
    EXPECT_TRUE(title->HasClass("title"));
    ASSERT_NE(root->Q<Button>("NextButton"), nullptr);
    EXPECT_EQ(root->Q<Button>("NextButton")->Text(), "Next");
    // Searching from the option element shows that the check box really is inside it, while the
    // search from the root on the next line could find it anywhere.
    ASSERT_NE(root->Q("SkipTutorialOption")->Q<Toggle>("CheckBox"), nullptr);
    EXPECT_TRUE(root->Q<Toggle>("CheckBox")->Value());
    const auto dropDown = root->Q<DropDown>("DropDown");
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->Choices(), (std::vector<std::string> { "Dark", "Light" }));
    EXPECT_EQ(dropDown->Value(), "Light");
    // Without a resolver the data source is the layout's text.
    EXPECT_EQ(std::any_cast<std::string>(root->Q("StoryCard")->DataSource()), "Stories/OldMill.json");
}

TEST_F(LayoutDocumentTest, CustomElementsReadTheirTypedAttributes)
{
    const auto root = LayoutDocument::Load("TestScreen")->CloneTree();
    const auto badge = root->Q<TestBadge>("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->Count, 3);
    EXPECT_EQ(badge->Ratio, 0.5f);
    EXPECT_EQ(badge->Size, Length::Percent(80));
    EXPECT_EQ(badge->Tint, (Color { 0, 128.0f / 255.0f, 1, 0.5f }));
    // The layout's style applies over what the factory made, unclamped.
    EXPECT_EQ(badge->Style().Opacity, 100.0f);
}

TEST_F(LayoutDocumentTest, TypedAttributesThatDoNotParseWarnAndReadAsNone)
{
    Testing::LogCapture log;
    // The three attributes cover both outcomes: "many" and "#12" do not parse, while a size of
    // "12" without a unit is read as 12 px.
    const LayoutAttributes attributes("Doc", 12, { { "count", "many" }, { "size", "12" }, { "tint", "#12" } });
    EXPECT_EQ(attributes.GetInt("count"), std::nullopt);
    EXPECT_EQ(attributes.GetLength("size"), Length::Px(12));
    EXPECT_EQ(attributes.GetColor("tint"), std::nullopt);
    EXPECT_EQ(attributes.GetFloat("missing"), std::nullopt);
    // Two warnings for four reads: an attribute that is absent gives none silently, and the size
    // parsed.
    EXPECT_EQ(log.Count("Layout 'Doc' line 12: attribute"), 2);
    EXPECT_TRUE(log.Contains("'count' is not an integer: 'many'"));
}

TEST_F(LayoutDocumentTest, TheSameNameGivesTheSameDocumentAndEveryCloneIsFresh)
{
    const auto first = LayoutDocument::Load("TestScreen");
    const auto second = LayoutDocument::Load("TestScreen");
    // Compares pointers, so the second Load must return the very same object.
    EXPECT_EQ(first, second);
    EXPECT_NE(LayoutDocument::Load("Nested/TestInner"), first);

    const auto a = first->CloneTree();
    const auto b = first->CloneTree();
    EXPECT_NE(a, b);
    EXPECT_NE(a->Q("Title"), b->Q("Title"));
    // Changing one clone must reach neither its sibling nor the document, so both the other clone
    // and a third one made afterwards are checked.
    a->Q<Label>("Title")->SetText("changed");
    a->Q("Content")->Style().Display = DisplayStyle::Flex;
    EXPECT_EQ(b->Q<Label>("Title")->Text(), "Hello");
    EXPECT_EQ(first->CloneTree()->Q("Content")->Style().Display, DisplayStyle::None);
}

TEST_F(LayoutDocumentTest, DataSourcesGoThroughTheResolverAtEveryClone)
{
    auto story = std::make_shared<std::string>("the old mill");
    // The resolver owns a share of the story and answers with an empty any for other names.
    LayoutDocument::SetDataSourceResolver([story](std::string_view name) -> std::any {
        return name == "Stories/OldMill.json" ? std::any(story) : std::any();
    });
    const auto root = LayoutDocument::Load("TestScreen")->CloneTree();
    // The pointer form of any_cast gives null for a different type instead of throwing, so the
    // ASSERT below can report it.
    const auto* source = std::any_cast<std::shared_ptr<std::string>>(&root->Q("StoryCard")->DataSource());
    ASSERT_NE(source, nullptr);
    // Compares shared pointers, so the element must hold the same story object and not just an
    // equal text.
    EXPECT_EQ(*source, story);
}

TEST_F(LayoutDocumentTest, BadDocumentsLogAnErrorNamingDocumentAndLine)
{
    struct Case {
        std::string Name;
        std::string Expected;
    };
    const Case cases[] {
        { "TestMalformed", "Layout 'TestMalformed' line 4: malformed XML" },
        { "TestBadStyle", "Layout 'TestBadStyle' line 3: bad value 'wide' for style property 'width'" },
        { "../Layouts/TestScreen", "Layout '../Layouts/TestScreen' is refused" },
        { "/etc/passwd", "Layout '/etc/passwd' is refused" },
        { "Missing", "Layout 'Missing' not found" },
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that exactly one line per failed Load can be demanded.
        Testing::LogCapture log;
        EXPECT_EQ(LayoutDocument::Load(c.Name), nullptr) << c.Name;
        // Has to be an ASSERT, because the next line reads the first entry.
        ASSERT_EQ(log.Lines().size(), 1u) << c.Name;
        EXPECT_EQ(log.Lines()[0].Level, Platform::LogLevel::Error);
        EXPECT_TRUE(log.Contains(c.Expected)) << log.Lines()[0].Text;
    }
}

// <Layout> and the given number of elements inside one another, one a line.
std::string Nested(int elements)
{
    std::string xml = "<Layout>\n";
    for (int i = 0; i < elements; ++i) {
        xml += "<Element>\n";
    }
    for (int i = 0; i < elements; ++i) {
        xml += "</Element>";
    }
    return xml + "</Layout>";
}

TEST_F(LayoutDocumentTest, ParseThrowsWithDocumentAndLine)
{
    struct Case {
        std::string Xml;
        int Line;
        std::string Expected;
    };
    const Case cases[] {
        { "<Layout>\n<Element>\n</Layout>", 3, "malformed XML" },
        { "<Screen/>", 1, "the root element is <Screen>" },
        { "<Layout/>\n<Layout/>", 2, "a second root element" },
        { "<Layout>\n  <Label>Hi</Label>\n</Layout>", 2, "use the text attribute" },
        { "<Layout>\n\n<Element style=\"width 5px\"/></Layout>", 3, "has no ':'" },
        { "", 1, "malformed XML" },
        { "<!-- only a comment -->", 1, "malformed XML" },
        // One element a line, so the line is the depth: the first one past the bound is named.
        { Nested(20000), LayoutDocument::MaxDepth + 1, "<Element> is nested deeper than 64 elements" },
        { Nested(LayoutDocument::MaxDepth), LayoutDocument::MaxDepth + 1, "nested deeper" },
    };
    EXPECT_NO_THROW(LayoutDocument::Parse("Inline", Nested(LayoutDocument::MaxDepth - 1))) << "a document as deep as the bound";
    for (const Case& c : cases) {
        try {
            LayoutDocument::Parse("Inline", c.Xml);
            // Reached only when Parse did not throw. The XML is cut to 80 characters so that the
            // case with 20000 elements does not flood the output.
            ADD_FAILURE() << "no error for " << c.Xml.substr(0, 80);
        } catch (const LayoutError& error) {
            EXPECT_EQ(error.Document(), "Inline");
            EXPECT_EQ(error.Line(), c.Line) << c.Xml.substr(0, 80);
            const std::string message = error.what();
            // The whole prefix is compared, so the line in the message must agree with the one
            // from Line().
            EXPECT_TRUE(message.starts_with("Layout 'Inline' line " + std::to_string(c.Line) + ": ")) << message;
            EXPECT_NE(message.find(c.Expected), std::string::npos) << message;
        }
    }
}

TEST_F(LayoutDocumentTest, UnknownTagsAndPropertiesKeepTheRestOfTheTree)
{
    Testing::LogCapture log;
    // Parsed afresh (Load caches), so the parse warnings are written in this test.
    const auto text = Platform::ResourceStore::ReadText("Layouts/TestUnknown.xml");
    ASSERT_TRUE(text.has_value());
    const auto layout = LayoutDocument::Parse("TestUnknown", *text);
    // An unknown property is reported while parsing; the unknown element is reported once the tree
    // is cloned, so its warning is checked after CloneTree.
    EXPECT_TRUE(log.Contains("Layout 'TestUnknown' line 2: unknown style property 'letter-spacing' is ignored"));

    const auto root = layout->CloneTree();
    EXPECT_TRUE(log.Contains("Layout 'TestUnknown' line 3: unknown element <Gizmo>"));
    ASSERT_NE(root->Q("Mystery"), nullptr);
    EXPECT_EQ(root->Q<Label>("Kept")->Text(), "still here");
    // The unknown tag still becomes an element that carries its name and its children.
    EXPECT_EQ(root->Q("Kept")->Parent(), root->Q("Mystery"));
}

TEST_F(LayoutDocumentTest, AFailingFactoryGivesAPlainElement)
{
    Testing::LogCapture log;
    // Factories run at each clone, not when a layout is loaded, so this one takes effect even if
    // "TestScreen" was loaded by an earlier test.
    ElementFactory::Register("TestBadge", [](const LayoutAttributes&) -> std::shared_ptr<Element> { throw std::runtime_error("no badge"); });
    const auto root = LayoutDocument::Load("TestScreen")->CloneTree();
    const auto badge = root->Q("Badge");
    ASSERT_NE(badge, nullptr);
    // The name from the layout was applied, as the search found it, but the object is not a
    // TestBadge.
    EXPECT_EQ(std::dynamic_pointer_cast<TestBadge>(badge), nullptr);
    EXPECT_TRUE(log.Contains("Layout 'TestScreen' line 13: the factory of <TestBadge> failed: no badge"));
}

} // namespace
