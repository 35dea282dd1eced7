/*
 * Declares the names of UI types without their definitions, for headers that need only pointers or
 * references to them.
 */
#pragma once

namespace Platform {
class ITexture;
}

namespace Platform::UI {

class Animations;
class Button;
class CairoPainter;
class ClickEvent;
class DropDown;
class Element;
class ElementFactory;
class EventBase;
class EventDispatcher;
class GeometryChangedEvent;
class IPainter;
class Label;
class LayoutAttributes;
class LayoutDocument;
class LayoutError;
class PaintContext;
class PointerCancelEvent;
class PointerDownEvent;
class PointerMoveEvent;
class PointerUpEvent;
class RecordingPainter;
class Toggle;
class UIDocument;
class UIDocumentComponent;
class UIFrameHook;
class ValueAnimation;
template <typename T>
class ChangeEvent;
// Keep class or struct the same as at the definition: compilers can warn about a mismatch, and
// Microsoft's name mangling tells them apart.
struct CallbackToken;
struct Color;
struct InlineStyle;
struct Length;
struct Rect;
struct ResolvedStyle;
struct Translation;
struct Vector2;
struct Vector3;

} // namespace Platform::UI
