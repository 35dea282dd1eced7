/*
 * Drives the main thread one frame at a time and owns the lists of objects, components and
 * routines that a frame works through. Step runs posted work and due timers first, then the
 * component hooks with the routines between OnFrame and OnAfterFrame, and destroys marked objects
 * last. Hooks may add or remove entries while a list is being walked, so the walks use copies and
 * check state flags at each entry. An exception from a hook or a frame event is logged and the
 * frame goes on.
 */
#include "Platform/Core/FrameLoop.h"

#include "Platform/Core/ClassName.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/MainThread.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/TaskPromise.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/TimerQueue.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Platform {

namespace {

// A throwing handler ends this raise, so handlers after it are skipped, but the frame continues.
void RaiseGuarded(const Event<>& event, const char* name)
{
    try {
        event.Raise();
    } catch (...) {
        Log::Error(fmt::format("[FrameLoop] A handler of {} threw: {}", name, ExceptionDescription(std::current_exception())));
    }
}

} // namespace

FrameLoop& FrameLoop::Instance()
{
    // Never destroyed: objects still alive at exit would otherwise outlive the log.
    static FrameLoop* loop = new FrameLoop();
    return *loop;
}

// The thread that first calls Instance becomes the main thread.
FrameLoop::FrameLoop() { MainThread::SetCurrentThreadAsMain(); }

void FrameLoop::Step()
{
    if (_inFrame) {
        throw std::logic_error("FrameLoop::Step called from inside a frame");
    }
    _inFrame = true;
    Time::BeginFrame();
    MainThread::Drain();
    Detail::TimerQueue::FireDue(Time::RealtimeSinceStartup());
    RaiseGuarded(OnFrameBegin, "OnFrameBegin");
    // Runs before OnFrame so that a component started here also gets OnFrame in the same frame.
    // One attached later in the frame is not started yet and waits for the next Step.
    CallEach("OnFirstFrame", false, [](SceneObject& component) { component.OnFirstFrame(); });
    CallEach("OnFrame", true, [](SceneObject& component) { component.OnFrame(); });
    ResumeRoutines();
    CallEach("OnAfterFrame", true, [](SceneObject& component) { component.OnAfterFrame(); });
    RaiseGuarded(OnFrameEnd, "OnFrameEnd");
    DestroyMarked();
    _inFrame = false;
}

template <typename Hook>
void FrameLoop::CallEach(const char* hookName, bool startedOnly, Hook hook)
{
    // Components attached by a hook are not in this copy, and ones destroyed by a hook are still
    // in it, so the flags are tested just before each call.
    const auto components = _components;
    for (const auto& component : components) {
        if (!component->_created || component->_destroyed || component->_started != startedOnly) {
            continue;
        }
        const auto holder = component->_holder.lock();
        if (!holder || !holder->_active || holder->_destroyPending) {
            continue;
        }
        // Set before the call, so an OnFirstFrame that throws is not repeated. Components of an
        // inactive object were skipped above and get their first frame once it is active.
        component->_started = true;
        try {
            hook(*component);
        } catch (...) {
            Log::Error(fmt::format("[FrameLoop] {}.{} threw: {}", ShortClassNameOf(*component), hookName,
                ExceptionDescription(std::current_exception())));
        }
    }
}

// Delays OnCreated until build has attached everything, so the components can find each other. The
// hold is a count: with nested calls only the outermost runs the creations. They run even when
// build throws, and its exception is passed on afterwards.
void FrameLoop::AddTogether(const std::function<void()>& build)
{
    ++_creationHold;
    std::exception_ptr failure;
    try {
        build();
    } catch (...) {
        failure = std::current_exception();
    }
    if (--_creationHold == 0) {
        // The list is emptied first, so an OnCreated that uses AddTogether itself fills a fresh
        // one.
        for (const auto& component : std::exchange(_heldCreations, {})) {
            RunCreation(component);
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void FrameLoop::Register(const std::shared_ptr<GameObject>& object) { _objects.push_back(object); }

void FrameLoop::Attach(const std::shared_ptr<GameObject>& object, const std::shared_ptr<SceneObject>& component)
{
    component->_holder = object;
    object->_components.push_back(component);
    _components.push_back(component);
    if (_creationHold > 0) {
        _heldCreations.push_back(component);
        return;
    }
    RunCreation(component);
}

void FrameLoop::RunCreation(const std::shared_ptr<SceneObject>& component)
{
    if (component->_destroyed || component->_created) {
        return;
    }
    // Set before the hook: a component whose OnCreated throws still counts as created and gets its
    // later hooks, OnDestroyed included.
    component->_created = true;
    try {
        component->OnCreated();
    } catch (...) {
        Log::Error(fmt::format("[FrameLoop] {}.OnCreated threw: {}", ShortClassNameOf(*component),
            ExceptionDescription(std::current_exception())));
    }
}

void FrameLoop::MarkForDestroy(const std::shared_ptr<GameObject>& object)
{
    if (object->_destroyed || object->_destroyPending) {
        return;
    }
    // From here on CallEach passes over the object's components, though they stay attached until
    // DestroyMarked.
    object->_destroyPending = true;
    _marked.push_back(object);
}

void FrameLoop::DestroyNow(const std::shared_ptr<GameObject>& object)
{
    if (object->_destroyed) {
        return;
    }
    object->_destroyed = true;
    const auto components = object->_components;
    // Every component is flagged before the first OnDestroyed runs, so no frame hook reaches a
    // sibling in between.
    for (const auto& component : components) {
        component->_destroyed = true;
    }
    for (const auto& component : components) {
        // A component still held by AddTogether never saw OnCreated, so it gets no OnDestroyed
        // either.
        if (!component->_created) {
            continue;
        }
        try {
            component->OnDestroyed();
        } catch (...) {
            Log::Error(fmt::format("[FrameLoop] {}.OnDestroyed threw: {}", ShortClassNameOf(*component),
                ExceptionDescription(std::current_exception())));
        }
    }
    // Comes after the hooks, so that routines an OnDestroyed starts under its component's key are
    // stopped too.
    for (const auto& component : components) {
        StopRoutinesOf(component.get());
    }
    std::erase(_objects, object);
    std::erase(_marked, object);
    const auto isPart = [&](const std::shared_ptr<SceneObject>& component) {
        return std::find(components.begin(), components.end(), component) != components.end();
    };
    std::erase_if(_components, isPart);
    std::erase_if(_heldCreations, isPart);
}

void FrameLoop::DestroyMarked()
{
    // OnDestroyed may mark further objects, so this repeats until a round adds none.
    while (!_marked.empty()) {
        for (const auto& object : std::exchange(_marked, {})) {
            DestroyNow(object);
        }
    }
}

void FrameLoop::DestroyAllNotSurviving()
{
    for (const auto& object : GameObjects()) {
        if (!object->_survivesSceneLoads) {
            DestroyNow(object);
        }
    }
}

RoutineHandle FrameLoop::StartRoutine(std::weak_ptr<const void> owner, Routine routine)
{
    if (owner.expired()) {
        Log::Warning("[FrameLoop] A routine was started on an owner that is gone; it does not run.");
        return {};
    }
    // With a null key no component's StopRoutinesOf matches this routine; it is stopped when
    // ResumeRoutines finds the owner gone.
    return Start([owner] { return owner.lock(); }, nullptr, std::move(routine));
}

RoutineHandle FrameLoop::Start(std::function<std::shared_ptr<const void>()> lockOwner, const void* ownerKey, Routine routine)
{
    if (!routine._handle) {
        return {};
    }
    auto state = std::make_shared<Detail::RoutineState>();
    state->LockOwner = std::move(lockOwner);
    state->OwnerKey = ownerKey;
    state->Root = routine.Release(*state);
    state->Leaf = state->Root;
    // Listed before the first resume, so that a stop by owner during that resume finds it.
    _routines.push_back(state);
    state->Resume();
    return RoutineHandle(state);
}

void FrameLoop::StopRoutinesOf(const void* ownerKey)
{
    const auto routines = _routines;
    for (const auto& routine : routines) {
        if (routine->OwnerKey == ownerKey) {
            routine->Stop();
        }
    }
}

void FrameLoop::ResumeRoutines()
{
    const int frame = Time::FrameCount();
    const double frameStart = Time::UnscaledTimeAsDouble();
    // Routines started during this pass are not in the copy, so their next turn comes in a later
    // frame.
    const auto routines = _routines;
    for (const auto& routine : routines) {
        if (routine->Finished) {
            continue;
        }
        if (routine->LockOwner && !routine->LockOwner()) {
            routine->Stop();
            continue;
        }
        if (routine->IsDue(frame, frameStart)) {
            routine->Resume();
        }
    }
    std::erase_if(_routines, [](const auto& routine) { return routine->Finished; });
}

std::size_t FrameLoop::RunningRoutineCount() const
{
    // Finished routines can stay listed until the next pass removes them, so the list's size would
    // count too many.
    return static_cast<std::size_t>(
        std::count_if(_routines.begin(), _routines.end(), [](const auto& routine) { return routine->IsRunning(); }));
}

void FrameLoop::Reset()
{
    MainThread::SetCurrentThreadAsMain();
    for (const auto& object : GameObjects()) {
        DestroyNow(object);
    }
    // Cleared after the destruction, since an OnDestroyed may have marked or attached something.
    _marked.clear();
    _heldCreations.clear();
    _creationHold = 0;
    for (const auto& routine : std::exchange(_routines, {})) {
        routine->Stop();
    }
    // Waiting tasks are dropped, not resumed; queued resumptions of tasks become drops too.
    Detail::TaskPromiseBase::AbandonAll = true;
    Detail::TimerQueue::AbandonAll();
    MainThread::Drain();
    Detail::TaskPromiseBase::AbandonAll = false;
    OnFrameBegin.Clear();
    OnFrameEnd.Clear();
    Time::Restart();
    _inFrame = false;
}

} // namespace Platform
