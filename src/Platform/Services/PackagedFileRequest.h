#pragma once

#include "Platform/Core/AsyncTask.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

// A whole-file read of the read-only packaged data, which a phone serves only through a request:
// the read runs as a worker job, and the task ends on the main thread with the bytes or the
// reason of the failure.
class PackagedFileRequest {
public:
    struct Response {
        bool Succeeded { false };
        // The whole file when the read succeeded.
        std::vector<std::uint8_t> Bytes;
        // Why the read failed; empty when it succeeded.
        std::string Error;
    };

    static AsyncTask<Response> Read(std::filesystem::path path);
};

} // namespace Platform
