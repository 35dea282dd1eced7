#include "Platform/Media/GpuReadback.h"

#include "Platform/Core/Event.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Media/GpuReadbackRequest.h"
#include "Platform/Media/RenderTexture.h"

#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Platform {

namespace {

bool& FailRequests()
{
    static bool fail = false;
    return fail;
}

struct Pending {
    GpuReadbackRequest Request;
    GpuReadback::Callback Callback;
    int RequestedInFrame { 0 };
    EventSubscription Subscription;
    bool Done { false };
};

} // namespace

void GpuReadback::Request(const std::shared_ptr<RenderTexture>& source, Callback callback)
{
    if (!source || !callback) {
        throw std::invalid_argument("GpuReadback::Request needs a render target and a callback");
    }
    auto pending = std::make_shared<Pending>();
    pending->Request._width = source->Width();
    pending->Request._height = source->Height();
    pending->Request._hasError = FailRequests();
    if (!pending->Request._hasError) {
        const auto pixels = source->Pixels();
        pending->Request._data.assign(pixels.begin(), pixels.end());
    }
    pending->Callback = std::move(callback);
    pending->RequestedInFrame = Time::FrameCount();
    // Each request listens on its own, so a frame loop reset simply drops it.
    // Each request listens on its own, so a frame loop reset simply drops it.
    pending->Subscription = FrameLoop::Instance().OnFrameBegin.Subscribe([pending] {
        if (pending->Done || Time::FrameCount() <= pending->RequestedInFrame) {
            return;
        }
        pending->Done = true;
        // The raise holds this handler, and so the request, until the callback has returned.
        pending->Subscription.Unsubscribe();
        try {
            pending->Callback(pending->Request);
        } catch (...) {
            Log::Error(fmt::format("[GpuReadback] A completion threw: {}", ExceptionDescription(std::current_exception())));
        }
    });
}

void GpuReadback::SetFailRequests(bool fail) { FailRequests() = fail; }

} // namespace Platform
