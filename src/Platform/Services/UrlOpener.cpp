#include "Platform/Services/UrlOpener.h"

#include "Platform/Core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace Platform {

namespace {

bool& PrintOnlySetting()
{
    static bool printOnly = false;
    return printOnly;
}

void OpenOnDesktop(const std::string& url)
{
    if (PrintOnlySetting()) {
        fmt::print("{}\n", url);
        std::fflush(stdout);
        return;
    }
    // The opener would read a leading '-' as one of its options.
    if (url.empty() || url.front() == '-') {
        Log::Error(fmt::format("[UrlOpener] Refused to open '{}'", url));
        return;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = { program.data(), argument.data(), nullptr };
    pid_t child = 0;
    const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error == ENOENT) {
        // A machine without a desktop has no opener; the link still reaches the visitor.
        Log::Info(fmt::format("[UrlOpener] {} is not installed, so the link is printed instead of opened", program));
        fmt::print("{}\n", url);
        std::fflush(stdout);
        return;
    }
    if (error != 0) {
        Log::Error(fmt::format("[UrlOpener] Could not start {} for {}: {}", program, url, std::strerror(error)));
        return;
    }
    // Reaped off the main thread, so opening never waits for the browser.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

UrlOpener::Opener& Installed()
{
    static UrlOpener::Opener* opener = new UrlOpener::Opener(OpenOnDesktop);
    return *opener;
}

} // namespace

void UrlOpener::Open(const std::string& url)
{
    // A copy, so that the opener may install another while it runs.
    const Opener opener = Installed();
    opener(url);
}

UrlOpener::Opener UrlOpener::Install(Opener opener)
{
    return std::exchange(Installed(), opener ? std::move(opener) : Opener(OpenOnDesktop));
}

void UrlOpener::SetPrintOnly(bool printOnly) { PrintOnlySetting() = printOnly; }

bool UrlOpener::PrintOnly() { return PrintOnlySetting(); }

} // namespace Platform
