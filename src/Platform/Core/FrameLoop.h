#pragma once

#include "Platform/Core/Event.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/RoutineHandle.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Platform {

class GameObject;
class SceneObject;

// The engine's frame loop: one per process, on the main thread. Step() runs exactly one frame;
// the app's main loop and the tests call it. One frame, in this order:
//
//  1. Time: the frame counter goes up by one; the frame's start and delta are read off the clock.
//  2. The main-thread queue: actions posted before this point run (MainThread::Post); worker
//     jobs' awaiting tasks and off-thread cancellations resume here.
//  3. Delays: every waiting Delay due by now resumes its task, earliest first.
//  4. OnFrameBegin: platform subsystems (UI animations, video, read-backs, scene loading).
//  5. First frame: OnFirstFrame of every created component of an active GameObject that has not
//     had it yet, in the order they were added (components added from here on wait a frame).
//  6. Per frame: OnFrame of every component that has had its first frame, in that order.
//  7. Routines: every routine waiting for this frame (NextFrame) or for its time (WaitForSeconds)
//     resumes, in the order they were started; routines of owners that are gone stop.
//  8. After frame: OnAfterFrame of every component that has had its first frame.
//  9. OnFrameEnd: platform subsystems that follow the frame's updates.
// 10. End of frame: GameObjects marked by Destroy are destroyed, in the order they were marked
//     (also those marked during this step): their components' OnDestroyed run and their
//     routines stop.
//
// A component of a GameObject that is inactive or marked for destruction is skipped in 5, 6 and 8.
// A component's creation (OnCreated) runs when it is added, before any first frame.
class FrameLoop {
public:
    static FrameLoop& Instance();

    // Runs one frame.
    void Step();

    Event<> OnFrameBegin;
    Event<> OnFrameEnd;

    // Runs `build`; the creation of the components added inside it runs when it returns, in the
    // order they were added, so that a scene's objects can be wired to each other first. Nests.
    void AddTogether(const std::function<void()>& build);

    // Starts a routine on any owner: its first step runs now; it stops once the owner is gone.
    RoutineHandle StartRoutine(std::weak_ptr<const void> owner, Routine routine);

    // Destroys now every GameObject not marked to survive scene loads (a scene being replaced).
    void DestroyAllNotSurviving();

    std::vector<std::shared_ptr<GameObject>> GameObjects() const { return _objects; }
    std::size_t RunningRoutineCount() const;

    // For tests: destroys every object (their destruction runs), stops every routine, drops every
    // waiting task (no more of its body runs), runs the queued actions once more with every task
    // resumption among them turned into a drop, clears the frame events and starts time afresh.
    // The calling thread becomes the main thread.
    void Reset();

private:
    friend class GameObject;
    friend class SceneObject;

    FrameLoop();

    void Register(const std::shared_ptr<GameObject>& object);
    void Attach(const std::shared_ptr<GameObject>& object, const std::shared_ptr<SceneObject>& component);
    void RunCreation(const std::shared_ptr<SceneObject>& component);
    void MarkForDestroy(const std::shared_ptr<GameObject>& object);
    void DestroyNow(const std::shared_ptr<GameObject>& object);
    void DestroyMarked();
    RoutineHandle Start(std::function<std::shared_ptr<const void>()> lockOwner, const void* ownerKey, Routine routine);
    void StopRoutinesOf(const void* ownerKey);
    void ResumeRoutines();

    template <typename Hook>
    void CallEach(const char* hookName, bool startedOnly, Hook hook);

    std::vector<std::shared_ptr<GameObject>> _objects;
    std::vector<std::shared_ptr<SceneObject>> _components;
    std::vector<std::shared_ptr<GameObject>> _marked;
    std::vector<std::shared_ptr<Detail::RoutineState>> _routines;
    int _creationHold { 0 };
    std::vector<std::shared_ptr<SceneObject>> _heldCreations;
    bool _inFrame { false };
};

} // namespace Platform
