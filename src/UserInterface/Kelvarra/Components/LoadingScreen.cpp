/*
 * Runs two routines from OnSetup: one loads the scene with its activation held, the other hands
 * each tutorial page's video to the cache. They meet in _videosReady, which PrepareVideos sets at
 * its end and LoadScene polls before it lets the scene activate. LoadScene writes the eased
 * progress to _progress, and the bindings made in OnSetup turn it into bar width, corner radius
 * and label text. Both routines keep a weak pointer to the screen and test it after a frame's
 * wait, before they touch members again.
 */
#include "UserInterface/Kelvarra/Components/LoadingScreen.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/NextFrame.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/WaitForSeconds.h"
#include "Platform/Services/SceneLoader.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Core/UIManager.h"
#include "UserInterface/Kelvarra/TutorialPage.h"
#include "VideoCache.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KelvarraUI {

namespace {

// The raw progress of a held load stops here.
constexpr float HoldPoint = 0.9f;

// The fraction of the remaining distance the shown value covers in a frame.
float EaseStep() { return std::clamp(Platform::Time::DeltaTime() * 5.0f, 0.0f, 1.0f); }

} // namespace

LoadingScreen::LoadingScreen(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("LoadingScreen"));
}

std::string LoadingScreen::ProgressText(float progress)
{
    // 0.375 gives 37.5 and reads "38%"; 0.999 already reads "100%".
    const float percent = progress * 100.0f;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    return Platform::Format("{0}%", static_cast<int>(std::nearbyint(percent)));
}

void LoadingScreen::UpdateBorderRadius(Platform::UI::Element& element, float radius)
{
    auto& style = element.Style();
    style.BorderBottomLeftRadius = radius;
    style.BorderBottomRightRadius = radius;
    style.BorderTopLeftRadius = radius;
    style.BorderTopRightRadius = radius;
}

void LoadingScreen::OnSetup()
{
    Bind(_progress, Node()->Q("ProgressBar"),
        [](Platform::UI::Element& bar, const float& value) { bar.Style().Width = Platform::UI::Length::Percent(value * 100.0f); });
    // The value goes unused: a progress change is just the occasion to read the resolved height
    // again. A height of 20 gives a radius of 10, so the ends are half circles.
    Bind(_progress, Node()->Q("ProgressBarBG"),
        [](Platform::UI::Element& background, const float&) { UpdateBorderRadius(background, background.Resolved().Height / 2.0f); });
    BindingExtensions::BindText(*this, _progress, Node()->Q<Platform::UI::Label>("ProgressLabel"), ProgressText);

    const auto manager = UIManager::Instance();
    // Without the entry object neither routine starts, so the scene is not loaded and the bar
    // stays at 0.
    if (!manager) {
        Platform::Log::Error("[LOADING] No UI entry object to run the loading routines on");
        return;
    }
    manager->StartRoutine(LoadScene());
    manager->StartRoutine(PrepareVideos());
}

Platform::Routine LoadingScreen::LoadScene()
{
    // The routine belongs to the entry object, which the screen outlives only in tests.
    const std::weak_ptr<IComponent> weak = weak_from_this();
    const auto operation = Platform::SceneLoader::LoadSceneAsync(_sceneName);
    if (!operation) {
        co_return;
    }
    // Set before the first wait, or the scene could activate before the videos are prepared.
    operation->SetAllowSceneActivation(false);
    float shown = 0.0f;
    while (!operation->IsDone()) {
        if (weak.expired()) {
            co_return;
        }
        // A raw 0.45 becomes 0.5, and the hold point becomes 1. With a frame of 0.02 s the step is
        // 0.1, so the shown value goes 0, 0.05, 0.095 towards that 0.5.
        _targetProgress = std::clamp(operation->Progress() / HoldPoint, 0.0f, 1.0f);
        shown += (_targetProgress - shown) * EaseStep();
        _progress.SetValue(shown);
        Platform::Log::Info(Platform::Format("[SCENE LOADING PROGRESS]: target={0:F2} display={1:F2}", _targetProgress, shown));
        if (operation->Progress() >= HoldPoint && _videosReady) {
            // Each step covers a share of what remains, so easing alone may only creep towards 1.
            // The loop ends at 0.999 and the exact 1 is written after it.
            while (shown < 0.999f) {
                shown += (1.0f - shown) * EaseStep();
                _progress.SetValue(shown);
                co_await Platform::NextFrame {};
                if (weak.expired()) {
                    co_return;
                }
            }
            _progress.SetValue(1.0f);
            co_await Platform::WaitForSeconds { 0.2f };
            // Touches the routine's own handle and no member, so the screen need not be checked
            // after the wait.
            operation->SetAllowSceneActivation(true);
        }
        co_await Platform::NextFrame {};
    }
}

Platform::Routine LoadingScreen::PrepareVideos()
{
    const std::weak_ptr<IComponent> weak = weak_from_this();
    const auto pages = TutorialPage::LoadAll();
    const auto cache = VideoCache::Instance();
    if (!cache && !pages.empty()) {
        Platform::Log::Error("[LOADING] The loading scene has no video cache: the tutorial videos are not prepared");
    }
    // With no cache the loop still passes its frames and the flag below is set, so a missing cache
    // does not hold the scene back.
    for (const auto& page : pages) {
        if (cache) {
            cache->PrepareVideo(page->VideoSequence);
        }
        co_await Platform::NextFrame {};
        if (weak.expired()) {
            co_return;
        }
    }
    _videosReady = true;
    Platform::Log::Info("[LOADING] Videos ready");
}

} // namespace KelvarraUI
