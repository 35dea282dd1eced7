#pragma once

#include "Platform/UI/Vector2.h"

#include <memory>

namespace Platform::UI {

class Element;

// A small flex layout: children stack in a column (default) or a row; widths and heights are
// pixels, percentages of the parent's size, or auto (the content's size along the stacking
// direction, stretched across it); flex grow and shrink share the free space; margins; relative
// offsets; absolute children are placed by left/top/right/bottom within their parent. Elements
// with display none, and their subtrees, get empty rectangles. Translation and scale are visual
// only and do not take part.
class LayoutEngine {
public:
    // Lays out the tree with the root filling the panel, then sends the geometry-changed events.
    static void Run(const std::shared_ptr<Element>& root, Vector2 panelSize);
};

} // namespace Platform::UI
