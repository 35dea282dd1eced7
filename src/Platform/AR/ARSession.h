#pragma once

#include "Platform/AR/ARSessionState.h"

namespace Platform {

// The process-wide AR session. The platform (or a test) moves its state; the app only reads it.
// Main thread only.
class ARSession {
public:
    ARSession() = delete;

    static ARSessionState State();
    static void SetState(ARSessionState state);
};

} // namespace Platform
