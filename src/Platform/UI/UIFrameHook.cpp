/*
 * Ties animations and layout to the frame loop through two subscriptions, which the destructor
 * removes.
 */
#include "Platform/UI/UIFrameHook.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/UI/Animations.h"
#include "Platform/UI/UIDocument.h"

namespace Platform::UI {

UIFrameHook::UIFrameHook(std::weak_ptr<UIDocument> document)
{
    auto& loop = FrameLoop::Instance();
    _frameBegin = loop.OnFrameBegin.Subscribe([] { Animations::UpdateFrame(); });
    // The layout callback holds the document weakly: it does not prolong its life, and does
    // nothing once it is gone.
    _frameEnd = loop.OnFrameEnd.Subscribe([document = std::move(document)] {
        if (const auto live = document.lock()) {
            live->UpdateLayout();
        }
    });
}

UIFrameHook::~UIFrameHook()
{
    _frameBegin.Unsubscribe();
    _frameEnd.Unsubscribe();
}

} // namespace Platform::UI
