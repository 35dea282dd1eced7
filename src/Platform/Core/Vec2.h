#pragma once

#include <string>

namespace Platform {

// A 2D float vector: image pixels (y down), viewport points (y up) or sizes in metres.
struct Vec2 {
    float x { 0.0f };
    float y { 0.0f };

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) { }

    static constexpr Vec2 Zero() { return { 0.0f, 0.0f }; }
    static constexpr Vec2 One() { return { 1.0f, 1.0f }; }

    float Length() const;
    constexpr float LengthSquared() const { return x * x + y * y; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b);

    // "(x, y)" with two decimals, the text form used in log lines.
    std::string ToString() const;

    constexpr Vec2 operator-() const { return { -x, -y }; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return { a.x + b.x, a.y + b.y }; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return { a.x - b.x, a.y - b.y }; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return { a.x * s, a.y * s }; }
    friend constexpr Vec2 operator*(float s, Vec2 a) { return { a.x * s, a.y * s }; }
    friend constexpr Vec2 operator/(Vec2 a, float s) { return { a.x / s, a.y / s }; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

} // namespace Platform
