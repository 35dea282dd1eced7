#pragma once

#include <memory>

namespace Platform {

// The static Instance of a class that keeps one live object per process:
//   class UIManager : public Platform::SceneObject, public Platform::SingleInstance<UIManager> { ... };
//   void UIManager::OnCreated() { if (!ClaimInstance(SharedAs<UIManager>())) { Holder()->DestroyImmediate(); return; } ... }
// Instance() is none once the object it names is gone or destroyed; it is never cleared by hand.
template <typename T>
class SingleInstance {
public:
    static std::shared_ptr<T> Instance()
    {
        auto instance = Slot().lock();
        if constexpr (requires { instance->IsDestroyed(); }) {
            if (instance && instance->IsDestroyed()) {
                return nullptr;
            }
        }
        return instance;
    }

protected:
    // Makes the object the instance unless a live one exists; false then.
    static bool ClaimInstance(const std::shared_ptr<T>& candidate)
    {
        const auto live = Instance();
        if (live && live != candidate) {
            return false;
        }
        Slot() = candidate;
        return true;
    }

private:
    static std::weak_ptr<T>& Slot()
    {
        static std::weak_ptr<T> slot;
        return slot;
    }
};

} // namespace Platform
