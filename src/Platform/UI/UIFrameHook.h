#pragma once

#include "Platform/Core/Event.h"

#include <memory>

namespace Platform::UI {

class UIDocument;

// The toolkit's per-frame work for the live document, on the frame loop: value animations advance
// by the frame's delta at the start of every frame, and the document is laid out at its end, after
// the frame's UI changes. One hook at a time, or animations would run faster; it ends when destroyed.
class UIFrameHook {
public:
    explicit UIFrameHook(std::weak_ptr<UIDocument> document);
    ~UIFrameHook();
    UIFrameHook(const UIFrameHook&) = delete;
    UIFrameHook& operator=(const UIFrameHook&) = delete;

private:
    Platform::EventSubscription _frameBegin;
    Platform::EventSubscription _frameEnd;
};

} // namespace Platform::UI
