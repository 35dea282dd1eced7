#include "Platform/Services/PackagedFileRequest.h"

#include "Platform/Core/TaskCompletionSource.h"
#include "Platform/Core/WorkerPool.h"
#include "Platform/Services/FileSystem.h"

#include <exception>
#include <utility>

namespace Platform {

AsyncTask<PackagedFileRequest::Response> PackagedFileRequest::Read(std::filesystem::path path)
{
    TaskCompletionSource<Response> source;
    AsyncTask<Response> task = source.Task();
    WorkerPool::Run([source, path = std::move(path)] {
        Response response;
        try {
            response.Bytes = FileSystem::ReadAllBytes(path);
            response.Succeeded = true;
        } catch (const std::exception& e) {
            response.Bytes.clear();
            response.Error = e.what();
        }
        source.SetResult(std::move(response));
    });
    return task;
}

} // namespace Platform
