/*
 * Reads a file in chunks on the main thread and hands the result over through a task. The request
 * opens the file and reads the first chunk at once; if that doesn't end the read, a frame-begin
 * handler carries on. The handler's shared pointer keeps the read's state alive between frames.
 * Success and failure both go through Finish, while state destroyed before that cancels its task.
 */
#include "Platform/Services/PackagedFileRequest.h"

#include "Platform/Core/Event.h"
#include "Platform/Core/ExceptionText.h"
#include "Platform/Core/FrameLoop.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/TaskCompletionSource.h"
#include "Platform/Core/Time.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

namespace fs = std::filesystem;

// One read in progress; only the main thread touches it.
struct Pending {
    fs::path Path;
    int Descriptor { -1 };
    PackagedFileRequest::Response Response;
    TaskCompletionSource<PackagedFileRequest::Response> Source;
    EventSubscription Subscription;
    int MadeInFrame { 0 };
    bool Done { false };

    // Dropped unfinished (a frame-loop reset): whoever awaits the read is let go, not left waiting.
    ~Pending()
    {
        if (Descriptor >= 0) {
            ::close(Descriptor);
        }
        if (!Done) {
            // An exception leaving a destructor would end the process, so it is logged here
            // instead.
            try {
                Source.SetCanceled();
            } catch (...) {
                Log::Error("[PackagedFileRequest] Letting go of a dropped read threw: " + ExceptionDescription(std::current_exception()));
            }
        }
    }

    // The error number is passed by value, so later calls can't change it. Bytes read so far are
    // dropped: a failed response never carries part of a file.
    void Fail(const char* what, int error)
    {
        Response.Succeeded = false;
        Response.Bytes = {};
        Response.Error = fs::filesystem_error(what, Path, std::error_code(error, std::generic_category())).what();
        Finish();
    }

    void Finish()
    {
        // Set first, so that neither the handler nor the destructor treats the read as still
        // running. The result goes out last, after the descriptor is closed, because Response is
        // moved away.
        Done = true;
        Subscription.Unsubscribe();
        if (Descriptor >= 0) {
            ::close(Descriptor);
            Descriptor = -1;
        }
        Source.SetResult(std::move(Response));
    }

    bool Open()
    {
        Descriptor = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
        if (Descriptor < 0) {
            Fail("cannot open the file for reading", errno);
            return false;
        }
        struct stat status {};
        if (::fstat(Descriptor, &status) != 0) {
            Fail("cannot read the file", errno);
            return false;
        }
        // Opening a directory read-only succeeds, so the file's kind has to be checked separately.
        if (!S_ISREG(status.st_mode)) {
            Fail("cannot read the file", S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
            return false;
        }
        try {
            // The size only saves reallocations. The end of the file is found by a read of 0
            // bytes.
            Response.Bytes.reserve(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)));
        } catch (const std::bad_alloc&) {
            Fail("cannot read the file", ENOMEM);
            return false;
        }
        return true;
    }

    // Reads up to one chunk; finishes the request at the end of the file or on an error. Runs in
    // the frame loop's handlers, so nothing may escape it.
    void ReadChunk()
    {
        try {
            ReadChunkOrThrow();
        } catch (const std::bad_alloc&) {
            Fail("cannot read the file", ENOMEM);
        }
    }

    // A file of 2.5 chunks ends in the third call. One of exactly one chunk uses up the budget in
    // the first call and ends in the second, which reads 0 bytes.
    void ReadChunkOrThrow()
    {
        std::size_t budget = PackagedFileRequest::ChunkBytes;
        while (budget > 0) {
            const std::size_t at = Response.Bytes.size();
            Response.Bytes.resize(at + budget);
            const ssize_t got = ::read(Descriptor, Response.Bytes.data() + at, budget);
            if (got < 0) {
                // Takes back the space added for this read, so a retry after EINTR starts at the
                // same offset.
                Response.Bytes.resize(at);
                if (errno == EINTR) {
                    continue;
                }
                Fail("cannot read the file", errno);
                return;
            }
            Response.Bytes.resize(at + static_cast<std::size_t>(got));
            if (got == 0) {
                Response.Succeeded = true;
                Finish();
                return;
            }
            budget -= static_cast<std::size_t>(got);
        }
    }
};

} // namespace

AsyncTask<PackagedFileRequest::Response> PackagedFileRequest::Read(std::filesystem::path path)
{
    auto pending = std::make_shared<Pending>();
    pending->Path = std::move(path);
    pending->MadeInFrame = Time::FrameCount();
    // Taken before any work, since opening or the first chunk may already complete the source.
    AsyncTask<Response> task = pending->Source.Task();
    if (!pending->Open()) {
        return task;
    }
    pending->ReadChunk();
    if (pending->Done) {
        return task;
    }
    // The handler holds the read until it ends, or until a frame-loop reset clears the event.
    pending->Subscription = FrameLoop::Instance().OnFrameBegin.Subscribe([pending] {
        // The frame check stops a second chunk in the frame of the request, should its frame-begin
        // step still be to come.
        if (pending->Done || Time::FrameCount() <= pending->MadeInFrame) {
            return;
        }
        pending->ReadChunk();
    });
    return task;
}

} // namespace Platform
