#pragma once

#include "Platform/Core/Routine.h"
#include "UserInterface/Core/Signal.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>
#include <string>

namespace Platform::UI {
class Element;
}

namespace KelvarraUI {

// The loading scene's only screen. It loads the scene "Main" in the background with its
// activation held, showing the progress as an eased bar and a percentage, while it prepares every
// tutorial page's video through the video cache, one page a frame. "Main" may activate only once
// the load has reached its hold point, every video is prepared and the bar shows 100 %.
// It uses none of the app state.
class LoadingScreen : public KelvarraComponent {
public:
    // The label's text for a shown progress: "{0}%" of the percentage formed in single precision
    // and rounded half to even (0.125 reads "12%").
    static std::string ProgressText(float progress);

protected:
    void OnSetup() override;

private:
    friend class Component;
    explicit LoadingScreen(const std::shared_ptr<IUIBuilder>& builder);

    static void UpdateBorderRadius(Platform::UI::Element& element, float radius);
    Platform::Routine LoadScene();
    Platform::Routine PrepareVideos();

    bool _videosReady { false };
    // The load's progress scaled to 0..1.
    float _targetProgress { 0.0f };
    // The shown progress, 0..1.
    Signal<float> _progress { 0.0f };
    std::string _sceneName { "Main" };
};

} // namespace KelvarraUI
