#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform {

class RenderTexture;

// The engine's pool of temporary render targets. A target is taken for a moment (a capture, a
// first-frame grab) and given back; a returned target of the same size is handed out again
// instead of allocating a new one. Targets are colour only: nothing here draws with depth.
// Main thread only.
class RenderTexturePool {
public:
    // A target of that size; its pixels are whatever the last user left (black when new).
    static std::shared_ptr<RenderTexture> Get(int width, int height);
    // Gives a taken target back; false (and nothing happens) for one that is not taken.
    static bool Release(const std::shared_ptr<RenderTexture>& target);

    // The targets taken and not given back, in the order they were taken.
    static std::vector<std::shared_ptr<RenderTexture>> Taken();
    static std::size_t TakenCount();
    // Forgets the targets kept for reuse; taken ones stay taken.
    static void DropFree();
};

} // namespace Platform
