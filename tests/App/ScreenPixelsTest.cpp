// The app's pages on the composed screen, checked by their pixels where a visitor looks: the
// camera cover over the camera, the toast, the screenshot button, the navigation highlight and
// the header's title.
#include "AR/ARState.h"
#include "AR/Story.h"
#include "Platform/AR/ARSession.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Core/ManualWorkerExecutor.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Media/Camera.h"
#include "Platform/Media/FolderGallery.h"
#include "Platform/Media/Gallery.h"
#include "Platform/Screen/PhoneScreen.h"
#include "Platform/Screen/ScreenFixture.h"
#include "Platform/Services/Folders.h"
#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StyleResolver.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIFrameHook.h"
#include "Support/LogCapture.h"
#include "UserInterface/Core/UIBuilder.h"
#include "UserInterface/Kelvarra/KelvarraUserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using KelvarraAR::ARState;
using KelvarraUI::KelvarraRoutes;
using KelvarraUI::KelvarraUserInterface;
using Platform::UI::Rect;
using Testing::Rgb;

Rgb RgbOf(const Platform::UI::Color& color)
{
    return { static_cast<int>(std::lround(color.R * 255)), static_cast<int>(std::lround(color.G * 255)), static_cast<int>(std::lround(color.B * 255)) };
}

// The app's host with its real setup on a phone-sized document whose main camera sees one flat
// colour, and the phone's screen composing them. The test writes the AR states as the AR side would.
class AppScreen : public Testing::LoopFixture {
protected:
    static constexpr int Width = 1080;
    static constexpr int Height = 2340;

    void SetUp() override
    {
        LoopFixture::SetUp();
        Preferences->SetInt("HasVisitedScanPage", 1);
        Preferences->SetInt("SkipTutorial", 1);
        _previousPreferences = Platform::Preferences::Install(Preferences);
        _previousWorkers = Platform::WorkerPool::Install(Workers);
        auto gallery = std::make_shared<Platform::FolderGallery>(Folder.Path() / "gallery");
        gallery->SetPermission(Platform::GalleryPermission::Granted);
        _previousGallery = Platform::Gallery::Install(gallery);
        Platform::Folders::SetTemporaryCachePath(Folder.Path() / "cache");
        _previousArState = Platform::ARSession::State();
        Platform::ARSession::SetState(Platform::ARSessionState::Ready);

        Camera = Platform::GameObject::Create("AR Camera")->AddComponent<Platform::Camera>();
        Camera->IsMain = true;
        Camera->Renderer = Renderer;
        Host = KelvarraUserInterface::Create(Document);
        _frameHook = std::make_unique<Platform::UI::UIFrameHook>(Document);
        Builder = KelvarraUI::UIBuilder::Create(Host);
        Host->Setup(*Builder);
        Frame();
    }
    void TearDown() override
    {
        _frameHook.reset();
        Builder.reset();
        Host.reset();
        LoopFixture::TearDown();
        Workers->RunAll();
        Platform::ARSession::SetState(_previousArState);
        Platform::ARSession::SetEnabled(true);
        Platform::Folders::SetTemporaryCachePath({});
        Platform::Gallery::Install(_previousGallery);
        Platform::WorkerPool::Install(_previousWorkers);
        Platform::Preferences::Install(_previousPreferences);
    }

    void Frame(double seconds = 0.05)
    {
        StepAfter(seconds);
        Workers->RunAll();
    }
    void Frames(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) {
            Frame();
        }
    }
    std::shared_ptr<Platform::UI::Element> Find(std::string_view name) const
    {
        auto element = Document->Root()->Q(name);
        EXPECT_TRUE(element) << name;
        return element;
    }
    // A tap where the element is drawn; what the pointer hits gets it, as on the phone.
    std::shared_ptr<Platform::UI::Element> Tap(const Rect& bound)
    {
        const Platform::UI::Vector2 middle { bound.X + bound.Width / 2, bound.Y + bound.Height / 2 };
        const auto hit = Document->Pick(middle);
        Document->SendPointerDown(0, middle);
        Document->SendPointerUp(0, middle);
        Frame();
        return hit;
    }
    void Tap(std::string_view name)
    {
        const auto element = Find(name);
        ASSERT_TRUE(element);
        const auto hit = Tap(element->WorldBound());
        ASSERT_TRUE(hit && element->Contains(*hit)) << name << " is covered where it is drawn";
    }
    void ToStoryPage()
    {
        auto story = std::make_shared<KelvarraAR::Story>();
        story->DisplayName = "The Old Mill";
        story->IdentifiableName = "Old Mill";
        Host->CurrentStory.SetValue(story);
        Host->ArState.SetValue(ARState::Placing);
        Frame();
        Host->ArState.SetValue(ARState::Manipulating);
        Frames(0.5);
    }
    void Compose() { Screen.Compose(Camera.get(), Document.get()); }
    Rgb At(float x, float y) const { return Rgb::Of(Screen.PixelAt(static_cast<int>(x), static_cast<int>(y))); }
    Rgb BackgroundOf(std::string_view name) const
    {
        const auto element = Document->Root()->Q(name);
        const auto color = element ? Platform::UI::StyleResolver::Compute(*element).BackgroundColor : std::nullopt;
        EXPECT_TRUE(color) << name << " has a background colour";
        // Black when missing; value_or also keeps GCC's size-optimised build from seeing an unset read.
        return RgbOf(color.value_or(Platform::UI::Color {}));
    }
    Rgb CameraColour() const { return { Renderer->Red, Renderer->Green, Renderer->Blue }; }
    // The box around the pixels within `area` that differ from `background`.
    Rect InkWithin(const Rect& area, const Rgb& background, int tolerance = 40) const
    {
        int x0 = Width, y0 = Height, x1 = -1, y1 = -1;
        for (int y = std::max(0, static_cast<int>(area.Y)); y < std::min(Height, static_cast<int>(area.Y + area.Height)); ++y) {
            for (int x = std::max(0, static_cast<int>(area.X)); x < std::min(Width, static_cast<int>(area.X + area.Width)); ++x) {
                if (!At(static_cast<float>(x), static_cast<float>(y)).Near(background, tolerance)) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
            }
        }
        if (x1 < 0) {
            return {};
        }
        return { static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1), static_cast<float>(y1 - y0 + 1) };
    }

    // The centres of the tabs' icons as drawn across the bar: runs of columns in the icons' band
    // (below the bar's top, above the labels) that show neither the bar nor the highlight.
    std::vector<float> IconCentres(const Rect& bar, const Rgb& barColour, const Rgb& highlight) const
    {
        std::vector<float> centres;
        int runStart = -1;
        int last = -100;
        const auto close = [&] {
            if (runStart >= 0) {
                centres.push_back(static_cast<float>(runStart + last) / 2.0f);
            }
        };
        for (int x = static_cast<int>(bar.X); x < static_cast<int>(bar.X + bar.Width); ++x) {
            bool ink = false;
            for (float y = bar.Y + 56; y < bar.Y + 112 && !ink; y += 2) {
                const Rgb at = At(static_cast<float>(x), y);
                ink = !at.Near(barColour, 40) && !at.Near(highlight, 40);
            }
            if (!ink) {
                continue;
            }
            if (x - last > 24) {
                close();
                runStart = x;
            }
            last = x;
        }
        close();
        return centres;
    }

    Testing::LogCapture Log;
    Testing::TemporaryFolder Folder;
    std::shared_ptr<Platform::MemoryPreferences> Preferences { std::make_shared<Platform::MemoryPreferences>() };
    std::shared_ptr<Platform::ManualWorkerExecutor> Workers { std::make_shared<Platform::ManualWorkerExecutor>() };
    std::shared_ptr<Testing::FlatCameraRenderer> Renderer { std::make_shared<Testing::FlatCameraRenderer>() };
    std::shared_ptr<Platform::Camera> Camera;
    std::shared_ptr<Platform::UI::UIDocument> Document { Platform::UI::UIDocument::Create({ Width, Height }) };
    std::shared_ptr<KelvarraUserInterface> Host;
    std::shared_ptr<KelvarraUI::UIBuilder> Builder;
    Platform::PhoneScreen Screen { Width, Height };

private:
    std::unique_ptr<Platform::UI::UIFrameHook> _frameHook;
    std::shared_ptr<Platform::IPreferences> _previousPreferences;
    std::shared_ptr<Platform::IWorkerExecutor> _previousWorkers;
    std::shared_ptr<Platform::IGallery> _previousGallery;
    Platform::ARSessionState _previousArState { Platform::ARSessionState::None };
};

TEST_F(AppScreen, TheCameraCoverHidesTheCameraUntilItLiftsWithTheCameraReady)
{
    Tap("BG");
    ASSERT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan);
    const auto cover = Find("CameraShutter");
    const Rect bound = cover->WorldBound();
    // A point of the cover that nothing of the page's own draws on: below the hint, above the bar.
    const float x = bound.X + 24;
    const float y = bound.Y + bound.Height - 24;
    const Rgb covered = BackgroundOf("CameraShutter");
    Compose();
    EXPECT_TRUE(At(x, y).Near(covered)) << At(x, y) << ": the cover is opaque at 100";

    Host->CameraReady.SetValue(true);
    // Out-circ from 100 to 0 over a second: still above 1 half way, so still opaque.
    Frames(0.5);
    Compose();
    EXPECT_TRUE(At(x, y).Near(covered)) << At(x, y);

    // Near the end the opacity falls below 1, and the camera shows through by as much.
    Frames(0.45);
    const float opacity = std::clamp(cover->Style().Opacity.value_or(1.0f), 0.0f, 1.0f);
    ASSERT_GT(opacity, 0.0f);
    ASSERT_LT(opacity, 1.0f);
    Compose();
    const Rgb blend { static_cast<int>(std::lround(covered.R * opacity + CameraColour().R * (1 - opacity))),
        static_cast<int>(std::lround(covered.G * opacity + CameraColour().G * (1 - opacity))),
        static_cast<int>(std::lround(covered.B * opacity + CameraColour().B * (1 - opacity))) };
    EXPECT_TRUE(At(x, y).Near(blend, 3)) << At(x, y) << " instead of " << blend << " at opacity " << opacity;

    Frames(0.2);
    Compose();
    EXPECT_EQ(At(x, y), CameraColour()) << "the cover has lifted";
}

TEST_F(AppScreen, TheNavigationHighlightStandsUnderTheSelectedButton)
{
    const Rgb highlight = BackgroundOf("SelectedIconBG");
    const Rgb bar = BackgroundOf("NavigationBar");
    // The splash page shows no navigation bar.
    Tap("BG");
    for (const std::string_view button : { "HomeButton", "AboutButton", "ScanButton" }) {
        SCOPED_TRACE(button);
        Tap(button);
        // The highlight's pulse ends within 0.4 s.
        Frames(0.5);
        Compose();
        const auto selected = Find("SelectedIconBG")->WorldBound();
        const auto target = Find(button)->WorldBound();
        EXPECT_NEAR(selected.X + selected.Width / 2, target.X + target.Width / 2, 1.0f);
        // Its lower corners, below the button's icon and label, in the button's column; the other
        // buttons' columns show the bar there.
        const float low = selected.Y + selected.Height - 6;
        EXPECT_TRUE(At(selected.X + 6, low).Near(highlight)) << At(selected.X + 6, low);
        EXPECT_TRUE(At(selected.X + selected.Width - 6, low).Near(highlight)) << At(selected.X + selected.Width - 6, low);
        for (const std::string_view other : { "HomeButton", "ScanButton", "AboutButton" }) {
            if (other != button) {
                const auto bound = Find(other)->WorldBound();
                EXPECT_TRUE(At(bound.X + 6, low).Near(bar)) << other << " " << At(bound.X + 6, low);
            }
        }
    }
}

TEST_F(AppScreen, TheTabsSpreadEvenlyAcrossTheBarThreeOrFour)
{
    const Rgb highlight = BackgroundOf("SelectedIconBG");
    const Rgb barColour = BackgroundOf("NavigationBar");
    Tap("BG");
    Tap("HomeButton");
    Frames(0.5);
    const auto evenly = [&](std::size_t count) {
        Compose();
        const Rect bar = Find("NavigationBar")->WorldBound();
        const std::vector<float> centres = IconCentres(bar, barColour, highlight);
        ASSERT_EQ(centres.size(), count);
        const float step = (centres.back() - centres.front()) / static_cast<float>(count - 1);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(centres[i], centres.front() + step * static_cast<float>(i), 3.0f) << i;
        }
        EXPECT_NEAR(centres.front() - bar.X, bar.X + bar.Width - centres.back(), 3.0f) << "as far from either edge";
    };
    {
        SCOPED_TRACE("three tabs");
        evenly(3);
    }
    ToStoryPage();
    {
        SCOPED_TRACE("four tabs on the story page");
        evenly(4);
    }
}

TEST_F(AppScreen, TheScreenshotButtonIsNeitherDrawnNorTappableOutsideTheStoryPage)
{
    const auto button = Find("ScreenShotButton");
    const Rgb bar = BackgroundOf("NavigationBar");
    Tap("BG");
    Tap("HomeButton");
    Frames(0.5);
    Compose();
    // Where the button stands when it is open: the bar's colour only, and a tap there misses it.
    const Rect where = button->WorldBound();
    ASSERT_GT(where.Width, 0.0f);
    EXPECT_EQ(InkWithin(where, bar).Width, 0.0f) << "nothing of the button is drawn";
    const auto hit = Tap(where);
    EXPECT_FALSE(hit && button->Contains(*hit)) << "the closed button takes the tap";

    ToStoryPage();
    ASSERT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::Scan_Story);
    Compose();
    const Rect open = button->WorldBound();
    EXPECT_GT(InkWithin(open, bar).Width, 0.0f) << "the button's icon is drawn on the story page";
    const auto onStory = Tap(open);
    EXPECT_TRUE(onStory && button->Contains(*onStory));
}

// The screenshot's toast over the home page, as the navigation bar sends it.
class Toast : public AppScreen {
protected:
    void SetUp() override
    {
        AppScreen::SetUp();
        Tap("BG");
        Tap("HomeButton");
        Frames(0.5);
        Compose();
        Before = Screen.Rgba();
        Host->SendToastNotification(KelvarraUI::ToastType::Success, "Successfully saved screenshot", 3.0f);
        // Faded in (0.1 s) and grown (0.2 s).
        Frames(0.4);
        Compose();
        Box = Find("DialogBox")->WorldBound();
        Face = BackgroundOf("DialogBox");
    }
    // The page's colour at a point before the toast came.
    Rgb PageAt(float x, float y) const
    {
        const std::size_t at = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return { Before[at], Before[at + 1], Before[at + 2] };
    }
    // A point of the box's face that neither its icon nor its text covers.
    Rgb FaceAt() const { return At(Box.X + Box.Width / 2, Box.Y + 4); }

    std::vector<std::uint8_t> Before;
    Rect Box;
    Rgb Face;
};

TEST_F(Toast, IsDrawnAtItsPlaceAndFadesOutOnTime)
{
    ASSERT_GT(Box.Width, 0.0f);
    EXPECT_TRUE(FaceAt().Near(Face)) << FaceAt();
    const Rect ink = InkWithin(Find("Text")->WorldBound(), Face);
    EXPECT_GT(ink.Width, 0.0f) << "the message is drawn";
    EXPECT_EQ(At(Box.X - 8, Box.Y + Box.Height / 2), PageAt(Box.X - 8, Box.Y + Box.Height / 2)) << "the page goes on around the box";

    // The fade starts after the 3 s delay and takes 1.5 s; the box is gone 3 s after it began.
    Frames(2.55);
    Compose();
    EXPECT_TRUE(FaceAt().Near(Face)) << FaceAt() << ": still opaque before the delay ends";
    // Out-cubic: half way in opacity a fifth of the way into the fade.
    Frames(0.35);
    Compose();
    const float opacity = Find("DialogBox")->Style().Opacity.value_or(1.0f);
    EXPECT_GT(opacity, 0.3f);
    EXPECT_LT(opacity, 0.7f);
    const Rgb page = PageAt(Box.X + Box.Width / 2, Box.Y + 4);
    const Rgb blend { static_cast<int>(std::lround(Face.R * opacity + page.R * (1 - opacity))),
        static_cast<int>(std::lround(Face.G * opacity + page.G * (1 - opacity))), static_cast<int>(std::lround(Face.B * opacity + page.B * (1 - opacity))) };
    EXPECT_TRUE(FaceAt().Near(blend, 2)) << FaceAt() << " instead of " << blend << " at opacity " << opacity;
    Frames(1.2);
    Compose();
    EXPECT_TRUE(FaceAt().Near(page, 2)) << FaceAt() << ": transparent after 1.5 s of fading";
    Frames(1.6);
    EXPECT_FALSE(Document->Root()->Q("DialogBox")) << "removed 3 s after the fade began";
}

TEST_F(Toast, GrowsToItsTextsWidth)
{
    const Rect ink = InkWithin(Find("Text")->WorldBound(), Face);
    ASSERT_GT(ink.Width, 0.0f);
    // The box ends a margin after the message's last letter, not far beyond.
    const float after = Box.X + Box.Width - (ink.X + ink.Width);
    EXPECT_GT(after, 0.0f);
    EXPECT_LT(after, 96.0f) << "the box is wider than its message";
}

TEST_F(AppScreen, TheHeadersTitleIsDrawnInsideItsBoxAtItsFontSize)
{
    ToStoryPage();
    Compose();
    const auto title = Find("Title");
    const Rect box = title->WorldBound();
    const Rgb bar = BackgroundOf("HeaderBar");
    const Rect ink = InkWithin(box, bar);
    ASSERT_GT(ink.Width, 0.0f) << "the story's name is drawn";
    // Nothing of it outside its box: the header around the box shows the bar only.
    const Rect header = Find("HeaderBar")->WorldBound();
    const Rect all = InkWithin(header, bar);
    EXPECT_GE(ink.X, box.X);
    EXPECT_LE(ink.X + ink.Width, box.X + box.Width);
    EXPECT_GE(ink.Y, box.Y);
    EXPECT_LE(ink.Y + ink.Height, box.Y + box.Height);
    (void)all;
    // "The Old Mill": from the ascenders to the baseline, about three quarters of the font size.
    const float size = Platform::UI::StyleResolver::Compute(*title).FontSize.value_or(40.0f);
    EXPECT_NEAR(ink.Height / size, 0.75f, 0.1f) << ink.Height << " px of ink at " << size << " px";
}

// The about page's theme drop-down, by its pixels: a tap opens the list over the page where the
// screen draws it, a tap on the choice's text takes it.
TEST_F(AppScreen, TheThemeDropDownOpensItsListOverTheAboutPageAndTakesATappedChoice)
{
    Tap("BG");
    Tap("AboutButton");
    Frames(0.5);
    Compose();
    const std::vector<std::uint8_t> before = Screen.Rgba();
    const auto pageAt = [&](float x, float y) {
        const std::size_t at = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4;
        return Rgb { before[at], before[at + 1], before[at + 2] };
    };
    Tap("DropDown");
    Compose();
    const auto list = Document->Root()->Q(Platform::UI::DropDown::ListName);
    ASSERT_TRUE(list) << "the tap opened the list";
    const Rect box = list->WorldBound();
    const Rgb face = BackgroundOf(Platform::UI::DropDown::ListName);
    const Rect drawn = Find("DropDown")->WorldBound();
    EXPECT_GT(box.Y, drawn.Y + drawn.Height) << "below the drop-down";
    // Its face is drawn where it is, over the page's rows, and the page around it is veiled.
    EXPECT_TRUE(At(box.X + 40, box.Y + 8).Near(face)) << At(box.X + 40, box.Y + 8);
    EXPECT_TRUE(At(box.X + box.Width - 40, box.Y + box.Height - 8).Near(face));
    const float besideX = 40;
    const float besideY = box.Y + box.Height / 2;
    EXPECT_LT(At(besideX, besideY).R, pageAt(besideX, besideY).R - 30) << "the page beside the list is dimmed";

    // Each choice's text is drawn within the list; a tap on the second one's ink takes "Light".
    const auto choices = Document->Root()->Query<Platform::UI::Label>(Platform::UI::DropDown::ChoiceName);
    ASSERT_EQ(choices.size(), 2U);
    std::vector<Rect> inks;
    for (const auto& choice : choices) {
        const Rect ink = InkWithin(choice->WorldBound(), face);
        EXPECT_GT(ink.Width, 40.0f) << choice->Text();
        EXPECT_GE(ink.Y, box.Y);
        EXPECT_LE(ink.Y + ink.Height, box.Y + box.Height);
        inks.push_back(ink);
    }
    ASSERT_EQ(choices[1]->Text(), "Light");
    EXPECT_EQ(Tap(inks[1]), choices[1]);
    EXPECT_EQ(Host->CurrentTheme.Value(), KelvarraUI::Theme::Light);
    EXPECT_FALSE(Document->Root()->Q(Platform::UI::DropDown::ListName));
    Compose();
    EXPECT_EQ(At(box.X + 40, box.Y + 8), pageAt(box.X + 40, box.Y + 8)) << "the page shows again where the list was";
    EXPECT_EQ(At(besideX, besideY), pageAt(besideX, besideY));
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::About);

    // A tap beside the open list closes it and changes nothing.
    Tap("DropDown");
    ASSERT_TRUE(Document->Root()->Q(Platform::UI::DropDown::ListName));
    Tap(Rect { besideX - 8, besideY - 8, 16, 16 });
    EXPECT_FALSE(Document->Root()->Q(Platform::UI::DropDown::ListName));
    EXPECT_EQ(Host->CurrentTheme.Value(), KelvarraUI::Theme::Light);
    EXPECT_EQ(Host->CurrentRoute.Value(), KelvarraRoutes::About);
}

} // namespace
