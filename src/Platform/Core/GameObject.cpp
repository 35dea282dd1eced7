/*
 * Creates named scene objects and passes their lifetime requests to the one FrameLoop, which does
 * the registering, attaching and destroying. A method hands itself over through shared_from_this,
 * which works because Create puts the object under a shared_ptr first.
 */
#include "Platform/Core/GameObject.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/SceneObject.h"

#include <stdexcept>

namespace Platform {

std::shared_ptr<GameObject> GameObject::Create(std::string name)
{
    // The constructor is private, so std::make_shared could not reach it.
    std::shared_ptr<GameObject> object(new GameObject(std::move(name)));
    FrameLoop::Instance().Register(object);
    return object;
}

void GameObject::Attach(const std::shared_ptr<SceneObject>& component)
{
    // Only a finished destruction is refused here; an object merely marked by Destroy still passes
    // this check.
    if (_destroyed) {
        throw std::logic_error("AddComponent on the destroyed GameObject " + _name);
    }
    FrameLoop::Instance().Attach(shared_from_this(), component);
}

void GameObject::Destroy() { FrameLoop::Instance().MarkForDestroy(shared_from_this()); }

void GameObject::DestroyImmediate() { FrameLoop::Instance().DestroyNow(shared_from_this()); }

} // namespace Platform
