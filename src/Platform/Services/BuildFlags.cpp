/*
 * Keeps one process-wide atomic flag whose starting value the build chooses.
 */
#include "Platform/Services/BuildFlags.h"

#include <atomic>

namespace Platform {

namespace {

// Returns a reference, so the getter and setter share one flag, created on first use even during
// static initialisation.
std::atomic<bool>& Development()
{
#ifdef KELVARRA_DEVELOPMENT_BUILD
    static std::atomic<bool> development { true };
#else
    static std::atomic<bool> development { false };
#endif
    return development;
}

} // namespace

bool BuildFlags::IsDevelopment() { return Development().load(); }

void BuildFlags::SetDevelopment(bool development) { Development().store(development); }

std::string_view BuildFlags::ApplicationIdentifier() { return "com.kelvarra.guide"; }

} // namespace Platform
