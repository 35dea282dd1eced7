/*
 * Gives checked access to shared camera pixels while keeping a shared counter of open images.
 * Construction with both pointers raises the counter, Dispose lowers it, and a move passes the
 * duty to lower it to the new owner.
 */
#include "Platform/AR/CpuImage.h"

#include <stdexcept>
#include <utility>

namespace Platform {

CpuImage::CpuImage(std::shared_ptr<const CameraImageBuffer> pixels, std::shared_ptr<std::atomic<int>> openImages)
    : _pixels(std::move(pixels))
    , _openImages(std::move(openImages))
{
    if (_pixels && _openImages) {
        _openImages->fetch_add(1);
    }
}

// Emptying the source keeps its later Dispose from lowering the counter a second time.
CpuImage::CpuImage(CpuImage&& other) noexcept
    : _pixels(std::exchange(other._pixels, nullptr))
    , _openImages(std::exchange(other._openImages, nullptr))
{
}

CpuImage& CpuImage::operator=(CpuImage&& other) noexcept
{
    if (this != &other) {
        // Gives up the image held so far first; overwriting it would leave the counter one too
        // high.
        Dispose();
        _pixels = std::exchange(other._pixels, nullptr);
        _openImages = std::exchange(other._openImages, nullptr);
    }
    return *this;
}

int CpuImage::Width() const { return Pixels().Width; }

int CpuImage::Height() const { return Pixels().Height; }

int CpuImage::PlaneCount() const { return static_cast<int>(Pixels().Planes.size()); }

const CameraImageBuffer::Plane& CpuImage::Plane(int index) const
{
    const CameraImageBuffer& pixels = Pixels();
    // The negative test comes first, as the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= pixels.Planes.size()) {
        throw std::out_of_range("the camera image has no plane " + std::to_string(index));
    }
    return pixels.Planes[static_cast<std::size_t>(index)];
}

void CpuImage::Dispose() noexcept
{
    if (_pixels && _openImages) {
        _openImages->fetch_sub(1);
    }
    // Clearing both pointers makes a repeated Dispose do nothing and makes later reads throw in
    // Pixels.
    _pixels = nullptr;
    _openImages = nullptr;
}

const CameraImageBuffer& CpuImage::Pixels() const
{
    if (!_pixels) {
        throw std::logic_error("the camera image has been released");
    }
    return *_pixels;
}

} // namespace Platform
