#pragma once

#include "Platform/AR/ARSessionState.h"

namespace Platform {

// The process-wide AR session. The platform (or a test) moves its state; the app reads it and
// switches the session on and off. Main thread only.
class ARSession {
public:
    ARSession() = delete;

    static ARSessionState State();
    static void SetState(ARSessionState state);

    // On until switched off; while off the platform tracks nothing.
    static bool Enabled();
    static void SetEnabled(bool enabled);
};

} // namespace Platform
