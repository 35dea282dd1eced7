#include "UserInterface/Kelvarra/Components/Scan.h"

#include "Platform/AR/ARSession.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/Animations.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "UserInterface/Core/BindingExtensions.h"
#include "UserInterface/Core/IRouter.h"
#include "UserInterface/Kelvarra/Components/MissingElementError.h"
#include "UserInterface/Kelvarra/Components/NavigationTutorialModal.h"

#include <algorithm>
#include <utility>

namespace KelvarraUI {

using Platform::ARSessionState;
using Platform::UI::Element;

namespace {

// Every other state of the AR platform counts as not usable.
bool IsUsable(ARSessionState state)
{
    return state == ARSessionState::Ready || state == ARSessionState::Initializing || state == ARSessionState::Tracking;
}

} // namespace

Scan::Scan(const std::shared_ptr<IUIBuilder>& builder) : KelvarraComponent(builder)
{
    SetLayout(Platform::UI::LayoutDocument::Load("Scan"));
}

std::shared_ptr<Element> Scan::CameraShutter() const { return MissingElementError::Require(*this, "CameraShutter"); }

void Scan::OnSetup()
{
    const auto ui = UI();
    ui->HeaderVisible.SetValue(false);
    ui->NavigationVisible.SetValue(true);
    BindingExtensions::BindInvisible(*this, _arSupported, Node()->Q("Error"));

    if (!ui->HasVisitedScanPage.Value()) {
        ui->SetModal<NavigationTutorialModal>();
        ui->HasVisitedScanPage.SetValue(true);
    }
    if (ui->ShouldShowTutorial.Value()) {
        ui->Router()->Navigate(KelvarraRoutes::Tutorial);
        return;
    }

    _arSupported.SetValue(IsUsable(Platform::ARSession::State()));
    if (!_arSupported.Value()) {
        return;
    }
    ui->SkipTutorialOverride.SetValue(false);
    // The AR side reacts inside this write: it starts the scanner and switches AR on after its delay.
    ui->ArState.SetValue(KelvarraAR::ARState::Scanning);

    if (ui->CameraReady.Value()) {
        CameraShutter()->Style().Opacity = 0.0f;
        return;
    }
    Effect(ui->CameraReady, [this](const bool& ready) {
        if (ready) {
            LiftCameraShutter();
        }
    });
}

void Scan::LiftCameraShutter()
{
    // Runs inside the AR side's write of CameraReady: a broken layout must not fail that write.
    const auto shutter = Node()->Q("CameraShutter");
    if (!shutter) {
        Platform::Log::Error("The layout of Scan has no element CameraShutter");
        return;
    }
    if (_shutterAnimation) {
        _shutterAnimation->Stop();
    }
    // Written from 100, not 1: the cover turns see-through only near the end.
    _shutterAnimation = Platform::UI::Animations::Start(shutter, 0.0f, 1.0f, 1000,
        [](Element& cover, float t) { cover.Style().Opacity = 100.0f * (1.0f - std::clamp(t, 0.0f, 1.0f)); });
    _shutterAnimation->SetEasing(Platform::UI::EasingMode::OutCirc);
    _shutterAnimation->OnCompleted.Subscribe([weak = std::weak_ptr<Element>(shutter)] {
        if (const auto cover = weak.lock()) {
            cover->Style().Opacity = 0.0f;
        }
    });
}

void Scan::OnCleanup()
{
    if (const auto animation = std::exchange(_shutterAnimation, nullptr)) {
        animation->Stop();
    }
    // The cover is in place for the next visit.
    CameraShutter()->Style().Opacity = 100.0f;
}

} // namespace KelvarraUI
