/*
 * Checks the step-by-step tutorial modals and how they share the "modal" element with toasts.
 * SetUp starts the app with no flags stored, so leaving the splash page counts as a first visit
 * and opens the onboarding. The other tests set a modal on the host directly. Step reads the step
 * on show from a class name, and PressNext moves on by one click and one frame.
 */
#include "ScanRoadScene.h"

#include "Platform/UI/Label.h"
#include "UserInterface/Kelvarra/Components/NavigationTutorialModal.h"
#include "UserInterface/Kelvarra/Components/StoryTutorialModal.h"
#include "UserInterface/Kelvarra/ToastType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScanRoadTest {
namespace {

class NavigationTutorialModalTest : public ScanRoadScene {
protected:
    void SetUp() override
    {
        ScanRoadScene::SetUp();
        StartApp();
        Frames(1);
    }

    // The step on show, by its layout's class; empty once the modal is closed.
    std::string Step() const
    {
        const auto modal = Find("modal");
        if (modal->ChildCount() == 0) {
            return {};
        }
        // A class such as "tutorial-modal--home" gives "home". An open modal without such a class
        // gives "?", so it can't pass for a closed one.
        for (const auto& typeClass : modal->ChildAt(0)->Classes()) {
            if (typeClass.starts_with("tutorial-modal--")) {
                return typeClass.substr(std::string("tutorial-modal--").size());
            }
        }
        return "?";
    }
    void PressNext()
    {
        Click("NextButton");
        Frames(1);
    }
};

TEST_F(NavigationTutorialModalTest, FiveStepsInTurnAndTheFifthPressCloses)
{
    Click("BG");
    Frames(1);
    std::vector<std::string> steps { Step() };
    // With the step read before the first press, this collects six entries; the last is empty
    // because the fifth press closes the modal.
    for (int press = 1; press <= 5; ++press) {
        PressNext();
        steps.push_back(Step());
    }
    EXPECT_EQ(steps, (std::vector<std::string> { "welcome", "navigation", "home", "scan", "about", "" }));
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Tutorial) << "the page under it stays";
}

TEST_F(NavigationTutorialModalTest, AToastOpenedInBetweenReplacesItForGood)
{
    Host->SetModal<KelvarraUI::NavigationTutorialModal>();
    Frames(1);
    PressNext();
    ASSERT_EQ(Step(), "navigation");
    Host->SendToastNotification(KelvarraUI::ToastType::Success, "Successfully saved screenshot", 3.0f);
    // Checked before any frame runs: the toast takes the place of the modal at once.
    EXPECT_FALSE(Shows("NavigationTutorialModal"));
    // 30 x 0.25 s = 7.5 s, well past the toast's 3 s, so an empty "modal" shows both that the
    // toast closed and that the tutorial did not come back.
    Frames(30, 0.25);
    EXPECT_EQ(Find("modal")->ChildCount(), 0u);
}

TEST_F(NavigationTutorialModalTest, TheScreenshotStepClosesAtItsOnlyPress)
{
    Host->SetModal<KelvarraUI::StoryTutorialModal>();
    Frames(1);
    EXPECT_EQ(Step(), "screenshot");
    PressNext();
    EXPECT_EQ(Step(), "");
}

} // namespace
} // namespace ScanRoadTest
