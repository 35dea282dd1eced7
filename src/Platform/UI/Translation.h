#pragma once

#include "Platform/UI/Length.h"

namespace Platform::UI {

// An element's visual offset; percentages are of the element's own laid-out size.
struct Translation {
    Length X { Length::Px(0) };
    Length Y { Length::Px(0) };
    float Z { 0 };

    friend bool operator==(const Translation&, const Translation&) = default;
};

} // namespace Platform::UI
