#pragma once

#include "Platform/Core/Routine.h"
#include "Platform/Core/RoutineHandle.h"

#include <memory>

namespace Platform {

class FrameLoop;
class GameObject;

// The base of everything that lives in a scene and is called by the frame loop: a component of a
// GameObject, made only by GameObject::AddComponent<T>(...) (a class may keep its constructors
// private and befriend Platform::GameObject). The hooks run on the main thread, in the order
// told in FrameLoop.h; an exception from a hook is logged and the frame goes on.
class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    virtual ~SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // The GameObject that holds this component; none once that is gone.
    std::shared_ptr<Platform::GameObject> Holder() const { return _holder.lock(); }
    // Another component of the same GameObject, the first of type T; none when there is none.
    template <typename T>
    std::shared_ptr<T> GetComponent() const;

    // True from the start of its destruction (for Destroy, at the end of the frame).
    bool IsDestroyed() const { return _destroyed; }

    // Starts a routine owned by this object: its first step runs now; it stops when this object
    // is destroyed. Refused (nothing runs) once it is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopAllRoutines();

    // This object as the derived type it was made as.
    template <typename T>
    std::shared_ptr<T> SharedAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }

protected:
    SceneObject() = default;

    // When the object is added (or, inside FrameLoop::AddTogether, when the batch ends).
    virtual void OnCreated() { }
    // Before the object's first per-frame call.
    virtual void OnFirstFrame() { }
    // Every frame while its GameObject is active.
    virtual void OnFrame() { }
    // Every frame, after every object's per-frame call and the routines.
    virtual void OnAfterFrame() { }
    // When its GameObject is destroyed; only for an object whose creation ran.
    virtual void OnDestroyed() { }

private:
    friend class FrameLoop;
    friend class Platform::GameObject;

    std::weak_ptr<Platform::GameObject> _holder;
    bool _created { false };
    bool _started { false };
    bool _destroyed { false };
};

} // namespace Platform

#include "Platform/Core/GameObject.h"

template <typename T>
std::shared_ptr<T> Platform::SceneObject::GetComponent() const
{
    const auto holder = Holder();
    return holder ? holder->template GetComponent<T>() : nullptr;
}
