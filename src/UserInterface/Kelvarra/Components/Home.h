#pragma once

#include "Platform/UI/Translation.h"
#include "Platform/UI/Vector3.h"
#include "UserInterface/Core/Signal.h"
#include "UserInterface/Kelvarra/Components/KelvarraComponent.h"

#include <memory>
#include <string>

namespace KelvarraAR {
class Story;
}

namespace Platform::UI {
class Element;
class Label;
class PointerCancelEvent;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
} // namespace Platform::UI

namespace KelvarraUI {

// The home page: the story cards of its layout (each "StoryCard" has a story asset,
// std::shared_ptr<const KelvarraAR::Story>, as its data source) and a bottom sheet with the chosen
// story's title, description and links. The sheet closes with its exit button, or when its handle
// is dragged down by half the card's height or thrown down fast enough.
class Home : public KelvarraComponent {
public:
    // Downward speed, pixels per second, at or above which a released drag closes the sheet.
    static constexpr float ThrowVelocityThreshold = 1200.0f;

    void OnSetup() override;
    void OnCleanup() override;

protected:
    friend class Component;
    explicit Home(const std::shared_ptr<IUIBuilder>& builder);

private:
    using ElementPtr = std::shared_ptr<Platform::UI::Element>;

    // Looked up at every access.
    ElementPtr StoriesList() const;
    ElementPtr BottomSheet() const;
    ElementPtr BottomSheetOverlay() const;
    ElementPtr BottomSheetCard() const;
    ElementPtr DragHandle() const;
    ElementPtr ExitButton() const;
    std::shared_ptr<Platform::UI::Label> SheetTitle() const;
    std::shared_ptr<Platform::UI::Label> SheetDescription() const;
    ElementPtr MapsLink() const;
    ElementPtr MoreInfo() const;

    void TranslateCard(const Platform::UI::Translation& translation) const;

    void OnDragStart(Platform::UI::PointerDownEvent& evt);
    void OnDragMove(Platform::UI::PointerMoveEvent& evt);
    void OnDragEnd(Platform::UI::PointerUpEvent& evt);
    void OnDragCancel(Platform::UI::PointerCancelEvent& evt);
    void FinishDrag(int pointerId);

    static void OpenUrl(const std::string& url);

    // The story shown in the sheet; the page's own choice, not the app's current story.
    Signal<std::shared_ptr<const KelvarraAR::Story>> _currentStory { nullptr };
    Signal<bool> _bottomSheetOpen { false };
    bool _isDragging { false };
    // Panel pixels, y downwards.
    float _dragStartY { 0 };
    float _bottomSheetHeight { 0 };
    Platform::UI::Vector3 _bottomSheetStartPosition;
    float _lastPointerY { 0 };
    // Seconds of the unscaled clock.
    float _lastPointerTime { 0 };
    // Smoothed, pixels per second, positive downwards.
    float _dragVelocityY { 0 };
};

} // namespace KelvarraUI
