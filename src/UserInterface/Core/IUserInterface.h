#pragma once

#include "UserInterface/Core/IUIBuilder.h"

#include <concepts>
#include <functional>
#include <memory>

namespace Platform::UI {
class Element;
}

namespace KelvarraUI {

class IRouter;

// The UI host of one UI document: its root element, one modal at a time, the router, and the builds
// in progress. Hosts are held by std::shared_ptr.
class IUserInterface : public std::enable_shared_from_this<IUserInterface> {
public:
    virtual ~IUserInterface() = default;

    virtual const std::shared_ptr<Platform::UI::Element>& RootNode() const = 0;
    // Removes the current modal, if any.
    virtual void CloseModal() = 0;

    // Replaces the current modal by a new TModal, built into the modal layer above everything else.
    template <std::derived_from<IComponent> TModal>
    void SetModal()
    {
        ShowModal([](IUIBuilder& builder) { builder.CreateComponent<TModal>(); });
    }

    // Declares the first tree on `builder` and builds it. The caller keeps the builder for the host's
    // life: it owns the declared components.
    virtual void Setup(IUIBuilder& builder) = 0;
    virtual std::shared_ptr<IRouter> Router() const = 0;
    virtual void NotifyDirty(const std::shared_ptr<IUIBuilder>& builder) = 0;
    virtual void NotifyClean(const std::shared_ptr<IUIBuilder>& builder) = 0;

private:
    // SetModal's work once `declare` has created the modal on a fresh builder.
    virtual void ShowModal(const ComponentCallback& declare) = 0;
};

} // namespace KelvarraUI
