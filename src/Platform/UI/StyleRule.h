#pragma once

#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/StyleSelector.h"

namespace Platform::UI {

// One selector of a style-sheet rule with the declarations of its block.
struct StyleRule {
    StyleSelector Selector;
    InlineStyle Style;
    // Of the selector, 1-based.
    int Line { 0 };
};

} // namespace Platform::UI
