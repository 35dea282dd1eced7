#pragma once

namespace Platform::UI {

enum class PositionStyle { Relative, Absolute };
enum class DisplayStyle { Flex, None };
enum class VisibilityStyle { Visible, Hidden };
enum class FlexDirectionStyle { Column, Row };
// Ignore: the element itself never receives pointer events; its children keep their own mode.
enum class PickingMode { Position, Ignore };
// Hidden clips the element's children to its padding box, for painting and for picking alike.
enum class OverflowStyle { Visible, Hidden };
enum class JustifyStyle { FlexStart, Center, FlexEnd, SpaceBetween };
enum class AlignStyle { Auto, Stretch, FlexStart, Center, FlexEnd };
// Where a text sits in its element's content box.
enum class TextAlignStyle { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class WhiteSpaceStyle { Normal, NoWrap };
enum class FontWeightStyle { Regular, Medium, SemiBold, Bold };
// How a background image fills the element's box.
enum class BackgroundSizeStyle { Stretch, Contain, Cover };

} // namespace Platform::UI
