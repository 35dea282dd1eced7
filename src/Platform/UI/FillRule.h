#pragma once

namespace Platform::UI {

enum class FillRule { NonZero, EvenOdd };

} // namespace Platform::UI
