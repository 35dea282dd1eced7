#include "Platform/Core/SceneObject.h"

#include "Platform/Core/ClassName.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"

#include <fmt/format.h>

namespace Platform {

RoutineHandle SceneObject::StartRoutine(Routine routine)
{
    if (_destroyed) {
        Log::Warning(fmt::format("[FrameLoop] {} is destroyed; its routine does not run.", ShortClassNameOf(*this)));
        return {};
    }
    std::weak_ptr<SceneObject> self = weak_from_this();
    return FrameLoop::Instance().Start(
        [self]() -> std::shared_ptr<const void> {
            auto owner = self.lock();
            return owner && !owner->_destroyed ? owner : nullptr;
        },
        this, std::move(routine));
}

void SceneObject::StopAllRoutines() { FrameLoop::Instance().StopRoutinesOf(this); }

} // namespace Platform
