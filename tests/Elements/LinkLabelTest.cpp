/*
 * Checks a label that opens its URL when clicked. The fixture puts a recording function in place
 * of the platform's URL opener, so a click ends up in a list instead of a browser. The tests set a
 * URL, send a click to the link or to a child of it, and then compare that list and the log. They
 * also cover the change notice and the layout attributes.
 */
#include "Elements/LinkLabel.h"

#include "Platform/Services/UrlOpener.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/LayoutDocument.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::UI::Element;

class LinkLabelTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The opener is installed for the whole process and captures this fixture, so TearDown has
        // to remove it before the fixture is gone.
        Platform::UrlOpener::Install([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override { Platform::UrlOpener::Install(nullptr); }

    std::shared_ptr<LinkLabel> link { Element::Create<LinkLabel>() };
    std::vector<std::string> opened;
};

TEST_F(LinkLabelTest, OpensOnlyAbsoluteWebUrlsAndLogsTheRest)
{
    struct Case {
        std::optional<std::string> Url;
        bool Opens;
    };
    const Case cases[] {
        { "https://kelvarra.example/stories/old-mill", true },
        { "HTTP://KELVARRA.EXAMPLE/MAP?PLACE=OLD-MILL", true },
        { "http://kelvarra.example:8080/a?b=c#d", true },
        { "kelvarra.example/stories", false },
        { "/stories/old-mill", false },
        { "mailto:info@kelvarra.example", false },
        { "tel:+441234567890", false },
        { "ftp://kelvarra.example/file", false },
        { "javascript:alert(1)", false },
        { "https://", false },
        { "https://kelvarra example", false },
        { "", false },
        { std::nullopt, false },
    };
    for (const Case& c : cases) {
        const std::string shown = c.Url.value_or("<none>");
        Testing::LogCapture log;
        // The cases share one link and one list, so what an earlier case opened must not count for
        // the next.
        opened.clear();
        link->SetUrl(c.Url);
        Platform::UI::ClickEvent click;
        link->SendEvent(click);
        if (c.Opens) {
            // The URL reaches the opener letter for letter; the upper-case one is not turned into
            // lower case.
            EXPECT_EQ(opened, (std::vector<std::string> { *c.Url })) << shown;
            EXPECT_TRUE(log.Lines().empty()) << shown;
        } else {
            EXPECT_TRUE(opened.empty()) << shown;
            // Stops the test when the count is wrong, because the next lines read the first entry.
            ASSERT_EQ(log.Lines().size(), 1u) << shown;
            EXPECT_EQ(log.Lines()[0].Level, Platform::LogLevel::Error);
            // A missing URL and an empty one produce the same message, with nothing after the
            // colon.
            EXPECT_EQ(log.Lines()[0].Text, "LinkLabel URL is invalid, URL:" + c.Url.value_or("")) << shown;
        }
    }
}

// The click is sent to the child, which has no URL of its own, and the link must open exactly
// once.
TEST_F(LinkLabelTest, AClickOnAnElementInsideBubblesUpToTheLink)
{
    link->SetUrl("https://kelvarra.example/");
    auto inner = Element::Create();
    link->Add(inner);
    Platform::UI::ClickEvent click;
    inner->SendEvent(click);
    EXPECT_EQ(opened.size(), 1u);
}

// The link starts without a URL, and an empty string counts as different from none. Of the five
// calls, the first "" and the first real URL are changes; the other three repeat the current value
// and stay silent.
TEST_F(LinkLabelTest, AnnouncesOnlyChangesOfTheUrl)
{
    std::vector<std::string> announced;
    link->OnPropertyChanged.Subscribe([&](std::string_view property) { announced.emplace_back(property); });
    link->SetUrl(std::nullopt);
    link->SetUrl("");
    link->SetUrl("");
    link->SetUrl("https://kelvarra.example/");
    link->SetUrl("https://kelvarra.example/");
    EXPECT_EQ(announced, (std::vector<std::string> { "_url", "_url" }));
}

TEST_F(LinkLabelTest, LayoutsDeclareItWithItsTextAndUrl)
{
    // Must come before the layout is cloned, so that the LinkLabel tag is known.
    LinkLabel::Register();
    const auto document = Platform::UI::LayoutDocument::Parse("Test",
        R"(<Layout><LinkLabel name="Website" text="Visit the website" url="https://kelvarra.example/stories/old-mill"/>)"
        R"(<LinkLabel name="Plain"/></Layout>)");
    const auto tree = document->CloneTree();
    const auto website = tree->Q<LinkLabel>("Website");
    ASSERT_NE(website, nullptr);
    EXPECT_EQ(website->Text(), "Visit the website");
    EXPECT_EQ(website->Url(), "https://kelvarra.example/stories/old-mill");
    const auto plain = tree->Q<LinkLabel>("Plain");
    ASSERT_NE(plain, nullptr);
    // Without the attribute the URL stays unset rather than becoming an empty string.
    EXPECT_EQ(plain->Url(), std::nullopt);
}

} // namespace
