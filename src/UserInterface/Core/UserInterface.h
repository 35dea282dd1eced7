#pragma once

#include "Platform/Core/Event.h"
#include "UserInterface/Core/IUserInterface.h"
#include "UserInterface/Core/RouteEventArgs.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::UI {
class Element;
class UIDocument;
}

namespace KelvarraUI {

class IRouter;

// The UI host: it swaps the page in the router host's "slot-router" at every route change, holding
// each swap back until no build is in progress, and shows one modal at a time in a full-screen
// layer. It owns the router (and through it the pages) and the current modal.
class UserInterface : public IUserInterface {
public:
    ~UserInterface() override;

    const std::shared_ptr<Platform::UI::Element>& RootNode() const override { return _rootNode; }
    // Removes the current modal and forgets it, so a later close does nothing.
    void CloseModal() override;
    void Setup(IUIBuilder& builder) override;
    std::shared_ptr<IRouter> Router() const override { return _router; }
    void NotifyDirty(const std::shared_ptr<IUIBuilder>& builder) override;
    void NotifyClean(const std::shared_ptr<IUIBuilder>& builder) override;

    // True while a build is in progress.
    bool IsDirty() const { return !_dirtyStack.empty(); }

    // Raised when the outermost build in progress ends.
    Platform::Event<UserInterface&> OnMarkedClean;

protected:
    explicit UserInterface(std::shared_ptr<Platform::UI::UIDocument> document);

    // Subclasses run their own steps first and end by calling this, which defers the page swap.
    virtual void OnRouteChanged(IRouter& sender, const RouteEventArgs& e);
    // Runs the action now when no build is in progress, otherwise once the outermost one ends,
    // behind the actions already waiting; each runs exactly once. A held-back action that throws is
    // logged and the ones behind it still run.
    void Defer(std::function<void()> action);

private:
    void ShowModal(const ComponentCallback& declare) override;
    void SwapPage(const RouteEventArgs& e);
    void RunDeferred();

    std::vector<std::shared_ptr<IUIBuilder>> _dirtyStack;
    std::shared_ptr<IRouter> _router;
    std::shared_ptr<Platform::UI::Element> _rootNode;
    std::shared_ptr<Platform::UI::Element> _modalNode;
    std::shared_ptr<IComponent> _modal;
    std::shared_ptr<Platform::UI::UIDocument> _document;
    // The modal's builder owns the modal.
    std::shared_ptr<IUIBuilder> _modalBuilder;
    std::deque<std::function<void()>> _deferred;
    Platform::EventSubscription _routeSubscription;
};

} // namespace KelvarraUI
