#pragma once

#include "Platform/Core/Transform.h"
#include "Platform/Core/Vec3.h"

#include <concepts>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

class FrameLoop;
class SceneObject;

// A named holder of components in the scene. Made by Create, which adds it to the frame loop;
// the loop keeps it until it is destroyed. Main thread only.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    static std::shared_ptr<GameObject> Create(std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return _name; }

    // Makes a T with the arguments, adds it and runs its creation (see FrameLoop::AddTogether).
    // Adding to a destroyed object is a fault.
    template <std::derived_from<SceneObject> T, typename... Args>
    std::shared_ptr<T> AddComponent(Args&&... args)
    {
        std::shared_ptr<T> component(new T(std::forward<Args>(args)...));
        Attach(component);
        return component;
    }

    // The first component of type T (or derived from it), in the order they were added.
    template <typename T>
    std::shared_ptr<T> GetComponent() const
    {
        for (const auto& component : _components) {
            if (auto match = std::dynamic_pointer_cast<T>(component)) {
                return match;
            }
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<SceneObject>>& Components() const { return _components; }

    // An inactive object's components get no first-frame, per-frame or after-frame calls; their
    // routines go on.
    bool IsActive() const { return _active; }
    void SetActive(bool active) { _active = active; }

    // Where the object stands (objects have no parents yet: in the world).
    Platform::Transform& Transform() { return _transform; }
    const Platform::Transform& Transform() const { return _transform; }
    Vec3 LocalPosition() const { return _transform.LocalPosition; }
    void SetLocalPosition(Vec3 position) { _transform.LocalPosition = position; }

    // Marks the object to be kept when a scene is replaced (FrameLoop::DestroyAllNotSurviving).
    void KeepAcrossSceneLoads() { _survivesSceneLoads = true; }
    bool SurvivesSceneLoads() const { return _survivesSceneLoads; }

    // Destroyed at the end of the frame (of the next frame when called between frames); from
    // now on its components get no more calls but their destruction.
    void Destroy();
    // Destroyed now: every component's destruction runs inside this call.
    void DestroyImmediate();
    bool IsDestroyed() const { return _destroyed; }
    bool IsDestroyPending() const { return _destroyPending && !_destroyed; }

private:
    friend class FrameLoop;
    explicit GameObject(std::string name) : _name(std::move(name)) { }

    void Attach(const std::shared_ptr<SceneObject>& component);

    std::string _name;
    std::vector<std::shared_ptr<SceneObject>> _components;
    Platform::Transform _transform {};
    bool _active { true };
    bool _survivesSceneLoads { false };
    bool _destroyPending { false };
    bool _destroyed { false };
};

} // namespace Platform
