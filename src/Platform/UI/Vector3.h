/*
 * Three floats, zero by default, compared exactly, component by component.
 */
#pragma once

namespace Platform::UI {

struct Vector3 {
    float X { 0 };
    float Y { 0 };
    float Z { 0 };

    friend bool operator==(const Vector3&, const Vector3&) = default;
};

} // namespace Platform::UI
