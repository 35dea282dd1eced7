#pragma once

#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "UserInterface/Core/Component.h"
#include "UserInterface/Core/Signal.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>

namespace KelvarraUI {

// Ready-made bindings of one element property to one signal, through Component::Bind: each applies
// the current value at once, follows every change and ends at the component's next cleanup. A
// missing element logs Bind's error and binds nothing.
class BindingExtensions {
public:
    BindingExtensions() = delete;

    static void BindText(Component& c, Signal<std::string>& signal, const std::shared_ptr<Platform::UI::Label>& label);

    template <typename TSignal, std::invocable<const TSignal&> Transformer>
    static void BindText(Component& c, Signal<TSignal>& signal, const std::shared_ptr<Platform::UI::Label>& label, Transformer transformer)
    {
        c.Bind(signal, label, [transformer = std::move(transformer)](Platform::UI::Label& target, const TSignal& value) {
            target.SetText(std::string(transformer(value)));
        });
    }

    // Display flex while true, none while false.
    static void BindVisible(Component& c, Signal<bool>& signal, const std::shared_ptr<Platform::UI::Element>& el);

    template <typename TSignal, std::invocable<const TSignal&> Transformer>
    static void BindVisible(Component& c, Signal<TSignal>& signal, const std::shared_ptr<Platform::UI::Element>& el, Transformer transformer)
    {
        c.Bind(signal, el, [transformer = std::move(transformer)](Platform::UI::Element& target, const TSignal& value) {
            SetShown(target, static_cast<bool>(transformer(value)));
        });
    }

    // Display none while true, flex while false.
    static void BindInvisible(Component& c, Signal<bool>& signal, const std::shared_ptr<Platform::UI::Element>& el);
    // Inline opacity 1 while true, 0 while false; nothing else of the element changes.
    static void BindOpacity(Component& c, Signal<bool>& signal, const std::shared_ptr<Platform::UI::Element>& el);
    // The style class is on the element while true.
    static void BindClass(Component& c, Signal<bool>& signal, const std::shared_ptr<Platform::UI::Element>& el, const std::string& className);

private:
    static void SetShown(Platform::UI::Element& element, bool shown);
};

} // namespace KelvarraUI
