/*
 * Opens the privacy policy by way of the about page and checks that the header, navigation bar,
 * page title and a policy element are there.
 */
#include "UserInterface/Kelvarra/Components/PagesFixture.h"

namespace PagesTest {
namespace {

class PrivacyPolicyTest : public PagesFixture { };

TEST_F(PrivacyPolicyTest, ShowsTheShellWithItsTitleAndText)
{
    Navigate(KelvarraRoutes::About);
    Navigate(KelvarraRoutes::About_PrivacyPolicy);
    EXPECT_TRUE(Host->HeaderVisible.Value());
    EXPECT_TRUE(Host->NavigationVisible.Value());
    EXPECT_EQ(Host->PageName.Value(), "Privacy Policy");
    EXPECT_TRUE(Find("PolicyCamera"));
}

} // namespace
} // namespace PagesTest
