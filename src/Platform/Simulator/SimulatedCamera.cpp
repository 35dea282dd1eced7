/*
 * Maps points between the screen's viewport, the CPU image and camera-local space, and builds the
 * projection that agrees with those maps. The orientation enters through the display matrix alone:
 * its linear part turns and mirrors, its offset moves the origin, and the intrinsics supply the
 * scale in pixels. Nothing is cached, so a changed orientation or clip distance counts from the
 * next call. Callers pass the intrinsics, which must belong to the image size they work in.
 */
#include "Platform/Simulator/SimulatedCamera.h"

#include <cmath>

namespace Platform {

namespace {

// A 2 x 2 matrix acting on column vectors.
struct Mat2 {
    float a { 1.0f }, b { 0.0f };
    float c { 0.0f }, d { 1.0f };

    Vec2 operator*(Vec2 v) const { return { a * v.x + b * v.y, c * v.x + d * v.y }; }
    Mat2 operator*(const Mat2& o) const
    {
        return { a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d };
    }
    // Needs a determinant other than zero. The display matrix's four cases all have -1, since
    // image y runs down and viewport y up.
    Mat2 Inverse() const
    {
        const float det = a * d - b * c;
        return { d / det, -b / det, -c / det, a / det };
    }
};

// The display matrix's linear part and offset: image = A * viewport + offset.
Mat2 Linear(const Mat4& m) { return { m.m00, m.m10, m.m01, m.m11 }; }
Vec2 Offset(const Mat4& m) { return { m.m20, m.m21 }; }

// The columns of the linear part are the image axes of the view's right and up, so an image point
// is the principal point + F * Axes * (x/z, y/z), as the pinhole path of the capture has it.
Mat2 Axes(const Mat4& m) { return Linear(m); }

} // namespace

CameraIntrinsics SimulatedCamera::IntrinsicsFor(const CameraConfiguration& configuration) const
{
    // Width and height scale apart, so another aspect stretches the focal lengths unequally. With
    // the default reference, 640 x 480 halves everything: focal length 500, principal point (320,
    // 240).
    const CameraIntrinsics& r = ReferenceIntrinsics;
    const float sx = static_cast<float>(configuration.Width) / static_cast<float>(r.Width);
    const float sy = static_cast<float>(configuration.Height) / static_cast<float>(r.Height);
    return { { r.FocalLength.x * sx, r.FocalLength.y * sy }, { r.PrincipalPoint.x * sx, r.PrincipalPoint.y * sy },
        configuration.Width, configuration.Height };
}

Mat4 SimulatedCamera::DisplayMatrix() const
{
    Mat4 m;
    // The cases below write only the entries that are not zero, so the linear part is cleared
    // first.
    m.m00 = 0.0f, m.m01 = 0.0f, m.m10 = 0.0f, m.m11 = 0.0f;
    switch (Orientation) {
    case ScreenOrientation::Portrait:
        // The sensor's top edge is the screen's right: x' = 1 - v, y' = 1 - u.
        m.m10 = -1.0f, m.m20 = 1.0f, m.m01 = -1.0f, m.m21 = 1.0f;
        break;
    case ScreenOrientation::PortraitUpsideDown:
        m.m10 = 1.0f, m.m01 = 1.0f;
        break;
    case ScreenOrientation::LandscapeLeft:
        m.m00 = 1.0f, m.m11 = -1.0f, m.m21 = 1.0f;
        break;
    case ScreenOrientation::LandscapeRight:
        m.m00 = -1.0f, m.m20 = 1.0f, m.m11 = 1.0f;
        break;
    }
    return m;
}

Vec2 SimulatedCamera::ImageRight() const
{
    const Mat2 a = Linear(DisplayMatrix());
    return { a.a, a.c };
}

Vec2 SimulatedCamera::ImageUp() const
{
    const Mat2 a = Linear(DisplayMatrix());
    return { a.b, a.d };
}

Mat4 SimulatedCamera::ProjectionMatrix(const CameraIntrinsics& intr) const
{
    // viewport = inverse(A) * (image / size - offset), image = c + F * S * n, so viewport = k + K * n.
    const Mat4 display = DisplayMatrix();
    const Mat2 inverse = Linear(display).Inverse();
    const float w = static_cast<float>(intr.Width);
    const float h = static_cast<float>(intr.Height);
    const Mat2 scale { intr.FocalLength.x / w, 0.0f, 0.0f, intr.FocalLength.y / h };
    // In portrait this swaps the two scales: at 640 x 480 with focal length 500, K.a is 500 / 480
    // and K.d is 500 / 640.
    const Mat2 K = inverse * scale * Axes(display);
    const Vec2 k = inverse * (Vec2 { intr.PrincipalPoint.x / w, intr.PrincipalPoint.y / h } - Offset(display));

    Mat4 p = Mat4::Zero();
    // Takes viewport 0..1 to clip -1..1. The offset sits in the z column because the division by
    // w, which is z here, turns it back into a constant.
    p.m00 = 2.0f * K.a, p.m01 = 2.0f * K.b, p.m02 = 2.0f * k.x - 1.0f;
    p.m10 = 2.0f * K.c, p.m11 = 2.0f * K.d, p.m12 = 2.0f * k.y - 1.0f;
    // After the division, depth is -1 at NearClip and 1 at FarClip.
    p.m22 = (FarClip + NearClip) / (FarClip - NearClip);
    p.m23 = -2.0f * FarClip * NearClip / (FarClip - NearClip);
    p.m32 = 1.0f;
    return p;
}

Vec3 SimulatedCamera::RayThroughImagePoint(const CameraIntrinsics& intr, Vec2 point) const
{
    const Vec2 scaled { (point.x - intr.PrincipalPoint.x) / intr.FocalLength.x, (point.y - intr.PrincipalPoint.y) / intr.FocalLength.y };
    // Undoes ImagePointOf. In portrait at 640 x 480 with focal length 500, the top edge's middle
    // (320, 0) scales to (0, -0.48) and becomes (0.48, 0, 1), to the view's right. The result is
    // not of unit length: multiplied by a depth, it is the point at that z.
    const Vec2 n = Axes(DisplayMatrix()).Inverse() * scaled;
    return { n.x, n.y, 1.0f };
}

std::optional<Vec2> SimulatedCamera::ImagePointOf(const CameraIntrinsics& intr, Vec3 local) const
{
    // Written as a negation so that a NaN depth is turned away too.
    if (!(local.z > 0.0f)) {
        return std::nullopt;
    }
    const Vec2 d = Axes(DisplayMatrix()) * Vec2 { local.x / local.z, local.y / local.z };
    // Not clamped: a point outside the picture gives coordinates outside the image.
    return Vec2 { intr.PrincipalPoint.x + intr.FocalLength.x * d.x, intr.PrincipalPoint.y + intr.FocalLength.y * d.y };
}

Vec2 SimulatedCamera::ImagePointOfViewport(const CameraIntrinsics& intr, Vec2 viewport) const
{
    const Mat4 display = DisplayMatrix();
    const Vec2 normalised = Linear(display) * viewport + Offset(display);
    // The viewport's far edges can give the full width or height, one past the last pixel index,
    // so a caller that looks up pixels must clamp.
    return { normalised.x * static_cast<float>(intr.Width), normalised.y * static_cast<float>(intr.Height) };
}

Vec2 SimulatedCamera::ViewportOfScreenPoint(Vec2 screen) const
{
    return { screen.x / static_cast<float>(ScreenWidth), screen.y / static_cast<float>(ScreenHeight) };
}

std::pair<int, int> SimulatedCamera::ViewSize(const CameraIntrinsics& intr) const
{
    // The component is 0 or ±1, so one half tells a quarter turn from none: 640 x 480 is shown as
    // 480 x 640 in portrait.
    if (std::fabs(ImageRight().x) > 0.5f) {
        return { intr.Width, intr.Height };
    }
    return { intr.Height, intr.Width };
}

} // namespace Platform
