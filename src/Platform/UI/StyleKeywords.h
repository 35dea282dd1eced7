#pragma once

namespace Platform::UI {

enum class PositionStyle { Relative, Absolute };
enum class DisplayStyle { Flex, None };
enum class VisibilityStyle { Visible, Hidden };
enum class FlexDirectionStyle { Column, Row };
// Ignore: the element itself never receives pointer events; its children keep their own mode.
enum class PickingMode { Position, Ignore };

} // namespace Platform::UI
