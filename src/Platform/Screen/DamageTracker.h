#pragma once

#include "Platform/UI/Rect.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Platform {

namespace UI {
class Element;
}

// Finds what changed on the screen since the last frame, so only that is painted again. Every
// shown element leaves a fingerprint of what it looks like (its style, box, place, opacity, text,
// order) and where it is; an element whose fingerprint changed, appeared or went away damages its
// old and its new place. An element that shows a render target (a video) or that asked for a
// repaint is damaged every frame; one that shows a picture when the picture changed.
class DamageTracker {
public:
    // The screen rectangles to paint again, merged into a few; the whole screen at the first call
    // and after Reset. Empty when nothing changed.
    std::vector<UI::Rect> Update(UI::Element& root, const UI::Rect& screen);
    // Forgets the last frame, so the next update damages everything.
    void Reset();

    // Where the last update found paint, merged into a few rectangles: only there does the UI
    // layer need to be laid over the camera.
    const std::vector<UI::Rect>& Painted() const { return _painted; }
    // Whether an opaque element covered the whole screen at the last update, hiding the camera.
    bool Opaque() const { return _opaque; }

    // Rectangles beyond this many are merged into their bounding box.
    static constexpr std::size_t MaxRectangles = 8;

private:
    struct Print {
        std::uint64_t Hash { 0 };
        UI::Rect Bounds;
        // Reset at every update, to find the elements that went away.
        bool Seen { false };
    };

    std::unordered_map<const UI::Element*, Print> _prints;
    bool _first { true };
    std::vector<UI::Rect> _painted;
    bool _opaque { false };
};

} // namespace Platform
