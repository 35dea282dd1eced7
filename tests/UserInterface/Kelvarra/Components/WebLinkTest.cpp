/*
 * Feeds a table of strings to the URL check, covering letter case, missing hosts, other schemes,
 * relative paths and stray characters.
 */
#include "UserInterface/Kelvarra/Components/WebLink.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KelvarraUI::WebLink;

TEST(WebLink, AcceptsOnlyAbsoluteHttpAndHttpsUrlsWithAHost)
{
    struct Case {
        std::string Url;
        bool Web;
    };
    // The last case passes a length so that the string runs on past the NUL at index 25. Without
    // it the string would end there and equal the first, accepted URL.
    const Case cases[] = {
        { "https://kelvarra.example/", true },
        { "http://kelvarra.example/map?place=old-mill#pin", true },
        { "HTTPS://Kelvarra.Example", true },
        { "https://", false },
        { "https:///path-only", false },
        { "mailto:trail@kelvarra.example", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://kelvarra.example/", false },
        { "kelvarra.example", false },
        { "/stories/old-mill", false },
        { "", false },
        { " https://kelvarra.example/", false },
        { "-https://kelvarra.example/", false },
        { "https://kelvarra.example/a b", false },
        { std::string("https://kelvarra.example/\0--help", 30), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebLink::IsWebUrl(c.Url), c.Web) << c.Url;
    }
}

} // namespace
