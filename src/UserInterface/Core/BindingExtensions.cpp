/*
 * Turns signal values into an element's text, display, opacity or style class by handing small
 * apply functions to Component::Bind. The functions capture no element: Bind passes in the one it
 * holds, together with the new value.
 */
#include "UserInterface/Core/BindingExtensions.h"

namespace KelvarraUI {

using Platform::UI::DisplayStyle;
using Platform::UI::Element;
using Platform::UI::Label;

void BindingExtensions::SetShown(Element& element, bool shown)
{
    // None takes the element out of the layout, so its siblings close the gap.
    element.Style().Display = shown ? DisplayStyle::Flex : DisplayStyle::None;
}

void BindingExtensions::BindText(Component& c, Signal<std::string>& signal, const std::shared_ptr<Label>& label)
{
    c.Bind(signal, label, [](Label& target, const std::string& value) { target.SetText(value); });
}

void BindingExtensions::BindVisible(Component& c, Signal<bool>& signal, const std::shared_ptr<Element>& el)
{
    c.Bind(signal, el, [](Element& target, const bool& value) { SetShown(target, value); });
}

void BindingExtensions::BindInvisible(Component& c, Signal<bool>& signal, const std::shared_ptr<Element>& el)
{
    c.Bind(signal, el, [](Element& target, const bool& value) { SetShown(target, !value); });
}

void BindingExtensions::BindOpacity(Component& c, Signal<bool>& signal, const std::shared_ptr<Element>& el)
{
    // At opacity 0 the element still takes up its space in the layout, unlike with BindVisible.
    c.Bind(signal, el, [](Element& target, const bool& value) { target.Style().Opacity = value ? 1.0f : 0.0f; });
}

void BindingExtensions::BindClass(Component& c, Signal<bool>& signal, const std::shared_ptr<Element>& el, const std::string& className)
{
    // The class name is captured by copy because the binding outlives this call, while the
    // parameter is only a reference.
    c.Bind(signal, el, [className](Element& target, const bool& value) {
        if (value) {
            target.AddClass(className);
        } else {
            target.RemoveClass(className);
        }
    });
}

} // namespace KelvarraUI
