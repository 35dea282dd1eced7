/*
 * Lays out the wall of plaques and the pose a walk by hand starts from, both out of the header's
 * constants.
 */
#include "app/Trail.h"

#include "Platform/Core/Quat.h"
#include "Platform/Simulator/PlaqueLibrary.h"
#include "Platform/Simulator/SitePlaque.h"

namespace Kelvarra {

namespace {

// Far enough back for all three plaques to be in reach of a short walk.
constexpr float StartDistance = 3.0f;

} // namespace

Platform::Site Trail::Site(const Platform::PlaqueLibrary& plaques)
{
    Platform::Site site;
    const Platform::Vec3 normal { 0.0f, 0.0f, -1.0f };
    // A visit finds its plaque by these names, so an option matching none of them makes its
    // constructor throw.
    site.Plaques.push_back(plaques.Plaque("Old Mill", Platform::SitePlaque::Facing({ 0.0f, EyeHeight, WallZ }, normal)));
    site.Plaques.push_back(plaques.Plaque("Old School House", Platform::SitePlaque::Facing({ PlaqueSpacing, EyeHeight, WallZ }, normal)));
    site.Plaques.push_back(plaques.Plaque("Harbour Light", Platform::SitePlaque::Facing({ -PlaqueSpacing, EyeHeight, WallZ }, normal)));
    site.Floor.Extent = { 12.0f, 12.0f };
    return site;
}

Platform::Pose Trail::Start()
{
    // With the wall at 2 and the distance 3, the walk starts at z = -1.
    return { { 0.0f, EyeHeight, WallZ - StartDistance }, Platform::Quat::LookRotation(Platform::Vec3::Forward(), Platform::Vec3::Up()) };
}

} // namespace Kelvarra
