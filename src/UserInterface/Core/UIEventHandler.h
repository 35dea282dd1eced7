#pragma once

#include "Platform/UI/CallbackToken.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/EventBase.h"
#include "UserInterface/Core/IUIEventHandler.h"

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

namespace KelvarraUI {

// A callback for events of one type on one element, in the phase that runs at the target and while
// the event bubbles up (not on the way down). It keeps its element alive.
template <std::derived_from<Platform::UI::EventBase> TEventType>
class UIEventHandler final : public IUIEventHandler {
public:
    using CallbackType = std::function<void(TEventType&)>;

    UIEventHandler(std::shared_ptr<Platform::UI::Element> node, CallbackType callback)
        : _node(std::move(node))
        , _callback(std::move(callback))
    {
    }

    void Setup() override
    {
        if (_node && !_token) {
            _token = _node->RegisterCallback<TEventType>(_callback, Platform::UI::TrickleDown::NoTrickleDown);
        }
    }

    void Cleanup() override
    {
        if (_node && _token) {
            _node->UnregisterCallback(std::exchange(_token, {}));
        }
    }

    std::type_index GetEventType() const override { return typeid(TEventType); }
    const std::shared_ptr<Platform::UI::Element>& Node() const override { return _node; }
    const CallbackType& Callback() const { return _callback; }

private:
    std::shared_ptr<Platform::UI::Element> _node;
    CallbackType _callback;
    Platform::UI::CallbackToken _token;
};

} // namespace KelvarraUI
