#pragma once

#include <functional>
#include <memory>

namespace Platform {

class GpuReadbackRequest;
class RenderTexture;

// Asynchronous read-back of a render target: the pixels are taken as they are when asked for and
// delivered to the callback at the frame-begin step of a later frame, on the main thread, so the
// frame that asks never waits. Requests complete in the order they were made.
class GpuReadback {
public:
    using Callback = std::function<void(const GpuReadbackRequest&)>;

    // Throws std::invalid_argument for no target or no callback. A callback that throws is logged.
    static void Request(const std::shared_ptr<RenderTexture>& source, Callback callback);

    // For tests: while set, new requests complete with an error and no data.
    static void SetFailRequests(bool fail);
};

} // namespace Platform
