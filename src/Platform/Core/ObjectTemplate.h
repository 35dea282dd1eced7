#pragma once

#include "Platform/Core/Quat.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Vec3.h"

#include <functional>
#include <memory>
#include <string>

namespace Platform {

class GameObject;

// A named recipe that makes a scene object: content's 3D objects are templates, and every placement
// makes a fresh instance. Templates are shared by reference (std::shared_ptr<const ObjectTemplate>)
// and compared by identity.
class ObjectTemplate {
public:
    // Adds the instance's components.
    using Recipe = std::function<void(GameObject& instance)>;

    ObjectTemplate(std::string name, Recipe recipe, Platform::Transform transform = {});

    const std::string& Name() const { return _name; }
    // The template's authored transform. An instance keeps its scale; where it stands and how it is
    // turned is the caller's.
    const Platform::Transform& Transform() const { return _transform; }

    // A new active object named after the template, at `position` with `rotation` and the
    // template's scale. The creation of the recipe's components runs once all are added. A recipe
    // that throws leaves no object behind; its exception reaches the caller.
    std::shared_ptr<GameObject> Instantiate(Vec3 position, Quat rotation) const;

private:
    std::string _name;
    Recipe _recipe;
    Platform::Transform _transform;
};

} // namespace Platform
