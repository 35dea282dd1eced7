#pragma once

#include "Platform/Core/Vec2.h"

#include <optional>
#include <string>
#include <utility>

namespace Platform {

// A 2D value input action bound in the scene (a touch position or a drag's movement since the last
// frame, in screen pixels with y up). Tests and the simulated device set the value; it stays until
// they change or clear it. Main thread only.
class Vec2Action {
public:
    explicit Vec2Action(std::string name) : _name(std::move(name)) { }

    const std::string& Name() const { return _name; }

    // None when no value can be read now (no touch, for instance).
    std::optional<Vec2> TryReadValue() const { return _value; }

    void SetValue(Vec2 value) { _value = value; }
    void ClearValue() { _value.reset(); }

private:
    std::string _name;
    std::optional<Vec2> _value;
};

} // namespace Platform
