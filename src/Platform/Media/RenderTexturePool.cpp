/*
 * Hands out render targets by exact size and takes them back, moving each between the two lists of
 * one shared pool. The lists share ownership, so a taken target stays alive until it is released,
 * even if its user has dropped it.
 */
#include "Platform/Media/RenderTexturePool.h"

#include "Platform/Media/RenderTexture.h"

#include <algorithm>

namespace Platform {

namespace {

struct Pool {
    std::vector<std::shared_ptr<RenderTexture>> Taken;
    std::vector<std::shared_ptr<RenderTexture>> Free;
};

Pool& ThePool()
{
    // Never deleted, so a handle that releases its target during static destruction still finds
    // the pool.
    static Pool* pool = new Pool();
    return *pool;
}

} // namespace

std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height)
{
    Pool& pool = ThePool();
    const auto fits = std::find_if(pool.Free.begin(), pool.Free.end(),
        [&](const std::shared_ptr<RenderTexture>& free) { return free->Width() == width && free->Height() == height; });
    std::shared_ptr<RenderTexture> target;
    if (fits != pool.Free.end()) {
        target = *fits;
        pool.Free.erase(fits);
    } else {
        target = RenderTexture::Create(width, height);
        target->Name = "TempBuffer";
    }
    pool.Taken.push_back(target);
    return target;
}

bool RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& target)
{
    Pool& pool = ThePool();
    const auto taken = std::find(pool.Taken.begin(), pool.Taken.end(), target);
    // A second release of the same target ends here, so it cannot enter Free twice and be handed
    // to two users.
    if (!target || taken == pool.Taken.end()) {
        return false;
    }
    pool.Taken.erase(taken);
    pool.Free.push_back(target);
    return true;
}

std::vector<std::shared_ptr<RenderTexture>> RenderTexturePool::Taken() { return ThePool().Taken; }

std::size_t RenderTexturePool::TakenCount() { return ThePool().Taken.size(); }

void RenderTexturePool::DropFree() { ThePool().Free.clear(); }

} // namespace Platform
