#pragma once

#include "Platform/AR/CameraImageBuffer.h"

#include <atomic>
#include <memory>

namespace Platform {

// A camera image held for reading on the CPU. The platform hands out only a few at a time, so a
// holder releases it as soon as it has read it, and at the latest when the handle goes. Move-only;
// main thread only.
class CpuImage {
public:
    CpuImage() = default;
    // Counts itself in `openImages` until it is released.
    CpuImage(std::shared_ptr<const CameraImageBuffer> pixels, std::shared_ptr<std::atomic<int>> openImages);
    ~CpuImage() { Dispose(); }
    CpuImage(CpuImage&& other) noexcept;
    CpuImage& operator=(CpuImage&& other) noexcept;
    CpuImage(const CpuImage&) = delete;
    CpuImage& operator=(const CpuImage&) = delete;

    // False for an empty handle and once released.
    bool IsValid() const { return static_cast<bool>(_pixels); }

    // These throw std::logic_error on an image that is not valid.
    int Width() const;
    int Height() const;
    int PlaneCount() const;
    // Valid until the image is released. Throws std::out_of_range for a plane it does not have.
    const CameraImageBuffer::Plane& Plane(int index) const;

    // Releases the image; later calls do nothing.
    void Dispose() noexcept;

private:
    const CameraImageBuffer& Pixels() const;

    std::shared_ptr<const CameraImageBuffer> _pixels;
    std::shared_ptr<std::atomic<int>> _openImages;
};

} // namespace Platform
