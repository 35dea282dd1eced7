#pragma once

#include "Platform/Core/AsyncTask.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

// A whole-file read of the read-only packaged data, which a phone serves only through a request.
// The read progresses on the main thread's frame loop, at most ChunkBytes a frame: the first chunk
// when the request is made, the rest at the frame-begin step of the frames that follow. So no
// worker is taken, the frame that asks never stalls on a large file, and the frame a read ends
// on depends only on the file's size. The task ends on the main thread with the bytes or the
// reason of the failure; it never faults. A frame-loop reset cancels a read in progress.
class PackagedFileRequest {
public:
    static constexpr std::size_t ChunkBytes = std::size_t { 1 } << 20;

    struct Response {
        bool Succeeded { false };
        // The whole file when the read succeeded.
        std::vector<std::uint8_t> Bytes;
        // Why the read failed, naming the path; empty when it succeeded.
        std::string Error;
    };

    // Main thread.
    static AsyncTask<Response> Read(std::filesystem::path path);
};

} // namespace Platform
