#pragma once

#include "Platform/Core/Log.h"
#include "UserInterface/Core/IComponent.h"
#include "UserInterface/Core/IUIEventHandler.h"
#include "UserInterface/Core/Signal.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::UI {
class Element;
class LayoutDocument;
}

namespace KelvarraUI {

// The base of every page, shell part and modal. A component clones its layout once into its node,
// mounts child components into named slot elements of that node, and keeps effects, bindings and UI
// event registrations until its next cleanup; it can be mounted and removed any number of times.
//
// Ownership: the builder that declared a component owns it; the component refers to its builder,
// its host and its parent component without owning them. Its node, its registrations and the
// elements they name are its own. Subclasses take the builder as their first constructor argument
// and are made by Create<T> (a subclass may keep its constructor protected and befriend Component).
class Component : public IComponent {
public:
    explicit Component(const std::shared_ptr<IUIBuilder>& builder);
    ~Component() override;

    // Constructs a T with the builder first and the props after it, and sets it up (its layout is
    // cloned and OnInitialize runs). Throws MissingLayoutError when T has no layout.
    template <std::derived_from<IComponent> T, typename... Props>
    static std::shared_ptr<T> Create(const std::shared_ptr<IUIBuilder>& builder, Props&&... props)
    {
        std::shared_ptr<T> component(new T(builder, std::forward<Props>(props)...));
        component->Setup();
        return component;
    }

    void Setup() override;
    ElementPtr Mount(const ElementPtr& parent) override;
    ElementPtr Mount(const std::shared_ptr<IComponent>& parent) override;
    ElementPtr Mount(const std::shared_ptr<IComponent>& parent, std::string_view slotName) override;
    void Clear() override;
    void Cleanup() override;
    void OnSetup() override { }
    void OnCleanup() override { }
    void OnInitialize() override { }
    void RemoveSelf() override;
    void Remove(const std::shared_ptr<IComponent>& child) override;
    void Remove(std::string_view slotName) override;
    ElementPtr GetSlot(std::string_view slotName) override;

    const std::vector<std::shared_ptr<IComponent>>& Children() const override { return _children; }
    std::shared_ptr<IUIBuilder> Builder() const override { return _builder.lock(); }
    void SetBuilder(const std::shared_ptr<IUIBuilder>& builder) override { _builder = builder; }
    const ElementPtr& Node() const override { return _node; }
    std::shared_ptr<IUserInterface> UserInterface() const override { return _userInterface.lock(); }
    void SetUserInterface(const std::shared_ptr<IUserInterface>& userInterface) override { _userInterface = userInterface; }
    ElementPtr DefaultSlot() const override;

    // Runs apply(element, value) now with the signal's value and again on every change, until the
    // next cleanup. The binding keeps the element alive.
    template <typename TValue, typename TElement, std::invocable<TElement&, const TValue&> Apply>
    void Bind(Signal<TValue>& signal, const std::shared_ptr<TElement>& element, Apply apply)
    {
        if (!element) {
            Platform::Log::Error("Trying to setup Signal binding for null node");
            return;
        }
        Effect(signal, [element, apply = std::move(apply)](const TValue& value) { apply(*element, value); });
    }

    // The previous-value form: apply(element, previous, new); the first call has the value twice.
    template <typename TValue, typename TElement, std::invocable<TElement&, const TValue&, const TValue&> Apply>
    void Bind(Signal<TValue>& signal, const std::shared_ptr<TElement>& element, Apply apply)
    {
        if (!element) {
            Platform::Log::Error("Trying to setup Signal binding for null node");
            return;
        }
        Effect(signal, [element, apply = std::move(apply)](const TValue& previous, const TValue& value) {
            apply(*element, previous, value);
        });
    }

protected:
    void SetNode(ElementPtr node) { _node = std::move(node); }

    const std::shared_ptr<const Platform::UI::LayoutDocument>& Layout() const { return _layout; }
    // Before the first clone this only stores the layout; on a component with a node it rebuilds it
    // in place with the component's own builder.
    void SetLayout(std::shared_ptr<const Platform::UI::LayoutDocument> layout);

    // Runs handler(value) now and on every change of the signal, until the next cleanup.
    template <typename T, std::invocable<const T&> Handler>
    void Effect(Signal<T>& signal, Handler handler)
    {
        auto shared = std::make_shared<Handler>(std::move(handler));
        AddCleanup(signal.OnChanged.Subscribe([shared](const T& value) { (*shared)(value); }));
        (*shared)(signal.Value());
    }

    // The previous-value form: handler(previous, new); the first call has the current value twice.
    template <typename T, std::invocable<const T&, const T&> Handler>
    void Effect(Signal<T>& signal, Handler handler)
    {
        auto shared = std::make_shared<Handler>(std::move(handler));
        AddCleanup(signal.OnChangedWithPrev.Subscribe([shared](const T& previous, const T& value) { (*shared)(previous, value); }));
        (*shared)(signal.Value(), signal.Value());
    }

    void RegisterEventHandler(std::unique_ptr<IUIEventHandler> handler) override;

private:
    void AdoptChild(const std::shared_ptr<IComponent>& child) override;
    void ReleaseChild(const IComponent& child) override;
    void AddCleanup(Platform::EventSubscription subscription);
    void Rebuild();
    std::string ClassName() const;

    bool _isRebuilding { false };
    std::vector<std::unique_ptr<IUIEventHandler>> _uiEventHandlers;
    std::vector<std::function<void()>> _cleanupActions;
    std::shared_ptr<const Platform::UI::LayoutDocument> _layout;
    std::shared_ptr<const Platform::UI::LayoutDocument> _layoutOnLastSetup;
    std::weak_ptr<IComponent> _parent;
    std::vector<std::shared_ptr<IComponent>> _children;
    std::weak_ptr<IUserInterface> _userInterface;
    ElementPtr _node;
    std::weak_ptr<IUIBuilder> _builder;
    bool _hasInitialized { false };
};

} // namespace KelvarraUI
