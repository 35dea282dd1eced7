#pragma once

#include "Platform/Core/SceneObject.h"

#include <map>
#include <string>
#include <string_view>

namespace Platform {

// A stand-in animator: it keeps the boolean parameters that behaviours set; nothing animates.
// A parameter never set reads false.
class Animator : public SceneObject {
public:
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

protected:
    friend class Platform::GameObject;
    Animator() = default;

private:
    std::map<std::string, bool, std::less<>> _bools;
};

} // namespace Platform
