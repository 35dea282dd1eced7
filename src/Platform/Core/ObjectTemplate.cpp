/*
 * Turns a stored recipe into a fresh GameObject, placing it before the recipe adds components and
 * removing it again if anything throws.
 */
#include "Platform/Core/ObjectTemplate.h"

#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/GameObject.h"

#include <utility>

namespace Platform {

ObjectTemplate::ObjectTemplate(std::string name, Recipe recipe, Platform::Transform transform)
    : _name(std::move(name))
    , _recipe(std::move(recipe))
    , _transform(transform)
{
}

std::shared_ptr<GameObject> ObjectTemplate::Instantiate(Vec3 position, Quat rotation) const
{
    std::shared_ptr<GameObject> instance;
    try {
        FrameLoop::Instance().AddTogether([&] {
            instance = GameObject::Create(_name);
            // Only the scale comes from the template. Placement is set first, so the recipe
            // already sees the final transform.
            instance->Transform() = Platform::Transform { position, rotation, _transform.LocalScale };
            if (_recipe) {
                _recipe(*instance);
            }
        });
    } catch (...) {
        // Declared outside the lambda so that it can be reached here; it is still null if Create
        // itself threw.
        if (instance) {
            instance->DestroyImmediate();
        }
        throw;
    }
    return instance;
}

} // namespace Platform
