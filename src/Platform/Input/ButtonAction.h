#pragma once

#include <string>
#include <utility>

namespace Platform {

// A button input action bound in the scene (a tap, a touch being held). The app reads it as
// performed in this frame or as held; tests and the simulated device drive it. Main thread only.
class ButtonAction {
public:
    explicit ButtonAction(std::string name) : _name(std::move(name)) { }

    const std::string& Name() const { return _name; }

    // True in the frame the action was performed in.
    bool WasPerformedThisFrame() const;
    // True while the button is held.
    bool IsPressed() const { return _pressed; }

    // Driving. Input is seen from the next frame that begins, as the platform reads it at a frame's start.

    // A press and release (a tap): performed in the next frame; not held.
    void Perform();
    // Held from now on, and performed in the next frame.
    void Press();
    void Release() { _pressed = false; }

private:
    std::string _name;
    // The frame the last performance belongs to; 0: none.
    int _performedFrame { 0 };
    bool _pressed { false };
};

} // namespace Platform
