// The loading scene: the progress label, the hold before the main scene may activate, and the
// hand-over with the video cache surviving it.
#include "Platform/Core/GameObject.h"
#include "Platform/Core/LoopFixture.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/Services/SceneLoader.h"
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "Support/LogCapture.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/Components/LoadingScreen.h"
#include "VideoCache.h"
#include "app/LoadingScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(LoadingScreenLabel, ShowsThePercentageRoundedHalfToEven)
{
    const struct {
        float Progress;
        const char* Text;
    } cases[] = {
        { 0.0f, "0%" }, { 0.125f, "12%" }, { 0.375f, "38%" }, { 0.5f, "50%" }, { 0.999f, "100%" }, { 1.0f, "100%" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KelvarraUI::LoadingScreen::ProgressText(c.Progress), c.Text) << c.Progress;
    }
}

// What one frame of the loading scene showed.
struct Shown {
    std::string Label;
    // The bar's width, percent.
    float Bar { 0.0f };
    bool VideosReady { false };
    bool Activated { false };
};

// The loading scene on a copy of the content whose tutorial has `pages` pages, loading a stand-in
// "Main" that takes `framesToLoad` frames to reach its hold point.
class LoadingSceneTest : public Testing::LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        _previousRoot = Platform::ResourceStore::Root();
        std::filesystem::copy(KELVARRA_CONTENT_DIR, Content.Path() / "content", std::filesystem::copy_options::recursive);
        Platform::ResourceStore::SetRoot(Content.Path() / "content");
        Platform::SceneLoader::Clear();
        Platform::SceneLoader::Register("Loading", [] { Kelvarra::LoadingScene::Build({ 1080, 2340 }); });
        Platform::SceneLoader::Register("Main", [] { Platform::GameObject::Create("Main Marker"); });
    }
    void TearDown() override
    {
        LoopFixture::TearDown();
        Platform::SceneLoader::Clear();
        Platform::ResourceStore::SetRoot(_previousRoot);
    }

    // The tutorial gets that many pages, copies of the authored ones.
    void TutorialPages(int count)
    {
        const auto folder = Content.Path() / "content" / "TutorialPages";
        const auto first = folder / "01_ScanPlaque.json";
        const auto copy = Content.Path() / "page.json";
        std::filesystem::copy_file(first, copy);
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove(entry.path());
        }
        for (int i = 0; i < count; ++i) {
            std::filesystem::copy_file(copy, folder / ("Page" + std::to_string(i) + ".json"));
        }
    }

    // Starts the app in the loading scene and runs frames until the main scene has activated.
    std::vector<Shown> Run(int framesToLoad, double frameSeconds, int limit = 200)
    {
        Platform::SceneLoader::SetFramesToLoad(framesToLoad);
        Platform::SceneLoader::LoadScene("Loading");
        std::vector<Shown> frames;
        while (static_cast<int>(frames.size()) < limit) {
            StepAfter(frameSeconds);
            Shown shown;
            shown.VideosReady = Log.Contains("[LOADING] Videos ready");
            shown.Activated = Platform::SceneLoader::ActiveScene() == "Main";
            if (const auto label = Find<Platform::UI::Label>("ProgressLabel")) {
                shown.Label = label->Text();
            }
            if (const auto bar = Find<Platform::UI::Element>("ProgressBar"); bar && bar->Style().Width) {
                shown.Bar = bar->Style().Width->Value;
            }
            frames.push_back(shown);
            if (shown.Activated) {
                break;
            }
        }
        return frames;
    }

    template <typename T>
    static std::shared_ptr<T> Find(std::string_view name)
    {
        const auto manager = UIManager::Instance();
        const auto document = manager ? manager->GetComponent<Platform::UI::UIDocumentComponent>() : nullptr;
        return document ? document->Document()->Root()->Q<T>(name) : nullptr;
    }

    Testing::LogCapture Log;
    Testing::TemporaryFolder Content;

private:
    std::filesystem::path _previousRoot;
};

TEST_F(LoadingSceneTest, MainWaitsForEveryVideoEvenWhenTheLoadIsAtItsHoldPoint)
{
    // The load holds from the end of the first frame and a frame time of 0.2 s takes the bar to
    // its target at once; six videos take six frames.
    TutorialPages(6);
    const std::vector<Shown> frames = Run(1, 0.2);
    ASSERT_TRUE(frames.back().Activated) << "the main scene never activated";
    std::size_t ready = 0;
    while (ready < frames.size() && !frames[ready].VideosReady) {
        EXPECT_FALSE(frames[ready].Activated) << ready;
        ++ready;
    }
    EXPECT_EQ(ready, 6u) << "one page a frame, the first within the screen's set-up";
    EXPECT_GT(frames.size() - 1, ready);

    // The video cache lives on into the main scene; the loading scene's UI is gone.
    EXPECT_TRUE(VideoCache::Instance());
    EXPECT_FALSE(UIManager::Instance());
}

TEST_F(LoadingSceneTest, TheBarShowsExactly100PercentFor0_2SecondsBeforeActivation)
{
    TutorialPages(2);
    // A frame time that adds up exactly.
    constexpr double frameSeconds = 0.0625;
    const std::vector<Shown> frames = Run(1, frameSeconds);
    ASSERT_TRUE(frames.back().Activated);
    const std::size_t activated = frames.size() - 1;
    std::size_t full = 0;
    while (full < frames.size() && frames[full].Bar != 100.0f) {
        ++full;
    }
    ASSERT_LT(full, frames.size());
    EXPECT_EQ(frames[full - 1].Label, "100%") << "the label rounds to 100 % before the bar is set full";
    for (std::size_t i = full; i < activated; ++i) {
        EXPECT_EQ(frames[i].Bar, 100.0f) << i;
        EXPECT_EQ(frames[i].Label, "100%") << i;
    }
    // Activation is allowed in the first frame at least 0.2 s after the bar was set full, and the
    // scene is replaced at that frame's end.
    const double held = static_cast<double>(activated - full) * frameSeconds;
    EXPECT_GE(held, 0.2);
    EXPECT_LT(held, 0.2 + frameSeconds);
}

TEST_F(LoadingSceneTest, WithoutTutorialPagesTheVideosAreReadyAtOnceAndTheLoadAloneDecides)
{
    TutorialPages(0);
    const std::vector<Shown> frames = Run(4, 0.25);
    ASSERT_TRUE(frames.back().Activated);
    EXPECT_TRUE(frames.front().VideosReady) << "ready within the screen's set-up, in the first frame";
    // Four frames to the hold point, then the bar is full at once (a frame time of 0.25 s covers
    // the whole way), then 0.2 s: a frame later activation is allowed and the scene replaces
    // the loading scene at that frame's end.
    EXPECT_LE(frames.size(), 8u);
}

// Loads whose hold progress came out one step below 0.9 never handed over.
TEST_F(LoadingSceneTest, MainActivatesWhateverTheNumberOfFramesTheLoadTakes)
{
    TutorialPages(0);
    for (const int framesToLoad : { 3, 6, 9, 12 }) {
        const std::vector<Shown> frames = Run(framesToLoad, 0.25, 60);
        EXPECT_TRUE(frames.back().Activated) << framesToLoad << " frames: the main scene never activated";
        if (!frames.back().Activated) {
            return;
        }
    }
}

TEST_F(LoadingSceneTest, AFrameTimeOf0_2SecondsOrMoreMovesTheBarStraightToItsTarget)
{
    TutorialPages(2);
    const std::vector<Shown> frames = Run(8, 0.2);
    ASSERT_TRUE(frames.back().Activated);
    int lines = 0;
    for (const std::string& text : Log.Texts()) {
        const auto at = text.find("target=");
        if (!text.starts_with("[SCENE LOADING PROGRESS]: ") || at == std::string::npos) {
            continue;
        }
        ++lines;
        const std::string target = text.substr(at + 7, 4);
        EXPECT_EQ(text, "[SCENE LOADING PROGRESS]: target=" + target + " display=" + target);
    }
    EXPECT_GE(lines, 8) << "a line every frame of the loading phase";
}

} // namespace
