/*
 * Brings up the UI of a scene in two steps. At creation it claims the single instance, takes the
 * document from the component on the same object, hooks frames to it and has the factory make the
 * host. The first frame sets the frame rate and runs the host's setup. Each creation step needs
 * the one before it, so a failure logs an error and returns with the host still null, which the
 * first frame tests.
 */
#include "UserInterface/Core/UIManager.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/Display.h"
#include "Platform/UI/UIDocument.h"
#include "Platform/UI/UIDocumentComponent.h"
#include "Platform/UI/UIFrameHook.h"
#include "UserInterface/Core/IUserInterface.h"
#include "UserInterface/Core/UIBuilder.h"
#include "UserInterface/Core/UserInterfaceComponent.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// What a display whose refresh rate gives no whole number of hertz runs at.
constexpr int FallbackFrameRate = 60;

} // namespace

UIManager::UIManager() = default;

// Defined here, where UIFrameHook is complete: the header only declares it, and the unique_ptr
// needs the full type to delete it.
UIManager::~UIManager() = default;

void UIManager::OnCreated()
{
    if (!ClaimInstance(SharedAs<UIManager>())) {
        Holder()->DestroyImmediate();
        return;
    }
    if (const auto documentComponent = GetComponent<Platform::UI::UIDocumentComponent>()) {
        _document = documentComponent->Document();
    }
    if (!_document) {
        Platform::Log::Error("[UIManager] No UI document on the entry object");
        return;
    }
    _frameHook = std::make_unique<Platform::UI::UIFrameHook>(_document);

    // Held weakly, so a factory that was never set and one already gone both give null here.
    const auto factory = _userInterfaceComponent.lock();
    if (!factory) {
        Platform::Log::Error("[UIManager] UserInterfaceComponent is null");
        return;
    }
    _userInterface = factory->CreateInterface(_document);
    if (!_userInterface) {
        Platform::Log::Error("[UIManager] UserInterfaceComponent did not create valid UserInterface");
    }
}

int UIManager::FrameRateOf(Platform::RefreshRate rate)
{
    // Whole division drops the fraction: 60000/1001 gives 59, while 1/2 gives 0 and takes the
    // fallback just as a zero denominator does.
    const std::uint32_t hertz = rate.Denominator == 0 ? 0 : rate.Numerator / rate.Denominator;
    if (hertz == 0) {
        Platform::Log::Warning(Platform::Format("[UIManager] The display's refresh rate {0}/{1} gives no frame rate; using {2}",
            rate.Numerator, rate.Denominator, FallbackFrameRate));
        return FallbackFrameRate;
    }
    // Limited while still unsigned, as a larger value would not fit the int.
    return static_cast<int>(std::min<std::uint32_t>(hertz, std::numeric_limits<int>::max()));
}

void UIManager::OnFirstFrame()
{
    // Comes before the host test, so the frame rate is set even when the creation failed.
    Platform::Display::SetTargetFrameRate(FrameRateOf(Platform::Display::CurrentRefreshRate()));
    // Without a host the errors of the creation were logged; there is nothing to set up.
    if (!_userInterface) {
        return;
    }
    _rootBuilder = KelvarraUI::UIBuilder::Create(_userInterface);
    _userInterface->Setup(*_rootBuilder);
}

void UIManager::OnDestroyed() { _frameHook.reset(); }
