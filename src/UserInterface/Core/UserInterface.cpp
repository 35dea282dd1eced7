#include "UserInterface/Core/UserInterface.h"

#include "Platform/Core/ClassName.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/MainThread.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/UIDocument.h"
#include "UserInterface/Core/Router.h"
#include "UserInterface/Core/Slots.h"
#include "UserInterface/Core/UIBuilder.h"

#include <exception>
#include <utility>

namespace KelvarraUI {

namespace {

std::string FullNameOrEmpty(const std::shared_ptr<IComponent>& component)
{
    return component ? Platform::FullClassNameOf(*component) : std::string();
}

} // namespace

UserInterface::UserInterface(std::shared_ptr<Platform::UI::UIDocument> document)
    : _router(std::make_shared<KelvarraUI::Router>())
    , _rootNode(document->Root())
    , _modalNode(Platform::UI::Element::Create())
    , _document(std::move(document))
{
    _modalNode->SetName("modal");
    _modalNode->SetPickingMode(Platform::UI::PickingMode::Ignore);
    _modalNode->Style().Position = Platform::UI::PositionStyle::Absolute;
    _modalNode->Style().Width = Platform::UI::Length::Percent(100);
    _modalNode->Style().Height = Platform::UI::Length::Percent(100);
    _rootNode->Add(_modalNode);

    OnMarkedClean.Subscribe([this](UserInterface&) { RunDeferred(); });
    _routeSubscription = _router->OnRouteChanged().Subscribe([this](IRouter& sender, const RouteEventArgs& e) { OnRouteChanged(sender, e); });
}

UserInterface::~UserInterface() { _routeSubscription.Unsubscribe(); }

void UserInterface::Setup(IUIBuilder&) { }

void UserInterface::NotifyDirty(const std::shared_ptr<IUIBuilder>& builder)
{
    Platform::Log::Info("Dirtied by " + builder->GetComponentName());
    _dirtyStack.push_back(builder);
}

void UserInterface::NotifyClean(const std::shared_ptr<IUIBuilder>& builder)
{
    Platform::Log::Info("Cleaned by " + builder->GetComponentName());
    if (_dirtyStack.empty() || _dirtyStack.back() != builder) {
        Platform::Log::Error("Cleaning in wrong order: " + builder->GetComponentName());
    }
    if (_dirtyStack.empty()) {
        return;
    }
    _dirtyStack.pop_back();
    if (_dirtyStack.empty()) {
        OnMarkedClean.Raise(*this);
    }
}

void UserInterface::Defer(std::function<void()> action)
{
    if (!IsDirty()) {
        action();
        return;
    }
    _deferred.push_back(std::move(action));
}

void UserInterface::RunDeferred()
{
    // An action that builds empties the stack again at its end and runs the rest from there.
    while (!_deferred.empty() && !IsDirty()) {
        auto action = std::move(_deferred.front());
        _deferred.pop_front();
        // Caught here, or the actions behind it would wait on a clean host and run after later ones.
        try {
            action();
        } catch (...) {
            Platform::Log::Error("A deferred UI action failed: " + Platform::ExceptionDescription(std::current_exception()));
        }
    }
}

void UserInterface::OnRouteChanged(IRouter&, const RouteEventArgs& e)
{
    Defer([this, e] { SwapPage(e); });
}

void UserInterface::SwapPage(const RouteEventArgs& e)
{
    Platform::Log::Info(Platform::Format("[Rebuilding] last: {0}, new: {1}", FullNameOrEmpty(e.LastComponent), FullNameOrEmpty(e.Component)));
    const auto host = _router->Component();
    if (!host) {
        Platform::Log::Error("[Rebuilding] The router has no host component to show " + FullNameOrEmpty(e.Component) + " in");
        return;
    }
    const auto builder = e.Component ? e.Component->Builder() : nullptr;
    if (!builder) {
        Platform::Log::Error("[Rebuilding] The page " + FullNameOrEmpty(e.Component) + " has no builder");
        return;
    }
    if (e.LastComponent) {
        e.LastComponent->RemoveSelf();
    }
    builder->SetTargetSlot(Slots::Router);
    builder->Build(host);
}

void UserInterface::ShowModal(const ComponentCallback& declare)
{
    CloseModal();
    _modalNode->BringToFront();
    auto builder = UIBuilder::Create(shared_from_this());
    declare(*builder);
    // Current before it is built: a SetModal reached from its build (its own setup, or a page swap
    // held back until its clean notice) closes it as usual and stays the current one afterwards.
    _modal = builder->Component();
    _modalBuilder = builder;
    builder->Build(_modalNode);
}

void UserInterface::CloseModal()
{
    if (!_modal) {
        return;
    }
    // Forgotten before its cleanup runs, so nothing reached from that cleanup removes it twice.
    auto modal = std::exchange(_modal, nullptr);
    auto builder = std::exchange(_modalBuilder, nullptr);
    modal->RemoveSelf();
    // The modal may be closing itself from one of its own callbacks: it is released on the next
    // frame, once that callback has returned.
    Platform::MainThread::Post([modal = std::move(modal), builder = std::move(builder)] { });
}

} // namespace KelvarraUI
