#pragma once

namespace Platform {

// A 3D float vector. World and camera space are left-handed: x right, y up, z forward.
struct Vec3 {
    float x { 0.0f };
    float y { 0.0f };
    float z { 0.0f };

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) { }

    static constexpr Vec3 Zero() { return { 0.0f, 0.0f, 0.0f }; }
    static constexpr Vec3 One() { return { 1.0f, 1.0f, 1.0f }; }
    static constexpr Vec3 Right() { return { 1.0f, 0.0f, 0.0f }; }
    static constexpr Vec3 Up() { return { 0.0f, 1.0f, 0.0f }; }
    static constexpr Vec3 Forward() { return { 0.0f, 0.0f, 1.0f }; }

    float Length() const;
    constexpr float LengthSquared() const { return x * x + y * y + z * z; }
    // The unit vector, or zero for a vector too short to have a direction.
    Vec3 Normalized() const;

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right x Up = Forward.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b)
    {
        return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
    }
    static float Distance(Vec3 a, Vec3 b);
    // The unsigned angle between two directions in degrees; 0 when either is too short.
    static float Angle(Vec3 from, Vec3 to);

    constexpr Vec3 operator-() const { return { -x, -y, -z }; }
    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

    friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return { a.x + b.x, a.y + b.y, a.z + b.z }; }
    friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
    friend constexpr Vec3 operator*(Vec3 a, float s) { return { a.x * s, a.y * s, a.z * s }; }
    friend constexpr Vec3 operator*(float s, Vec3 a) { return { a.x * s, a.y * s, a.z * s }; }
    friend constexpr Vec3 operator/(Vec3 a, float s) { return { a.x / s, a.y / s, a.z / s }; }
    friend constexpr bool operator==(Vec3 a, Vec3 b) = default;
};

} // namespace Platform
