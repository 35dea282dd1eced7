#include "Platform/AR/ARSession.h"

namespace Platform {

namespace {

ARSessionState& CurrentState()
{
    static ARSessionState state { ARSessionState::None };
    return state;
}

} // namespace

ARSessionState ARSession::State() { return CurrentState(); }

void ARSession::SetState(ARSessionState state) { CurrentState() = state; }

} // namespace Platform
