/*
 * Keeps the session state and the on/off switch in function-local statics reached by reference, so
 * getters and setters share one variable each, even during static initialisation.
 */
#include "Platform/AR/ARSession.h"

namespace Platform {

namespace {

ARSessionState& CurrentState()
{
    static ARSessionState state { ARSessionState::None };
    return state;
}

bool& CurrentEnabled()
{
    static bool enabled { true };
    return enabled;
}

} // namespace

ARSessionState ARSession::State() { return CurrentState(); }

void ARSession::SetState(ARSessionState state) { CurrentState() = state; }

bool ARSession::Enabled() { return CurrentEnabled(); }

void ARSession::SetEnabled(bool enabled) { CurrentEnabled() = enabled; }

} // namespace Platform
