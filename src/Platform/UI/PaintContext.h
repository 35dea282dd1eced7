#pragma once

namespace Platform::UI {

class Element;
class IPainter;

// What a generate-visual-content callback receives: the element being painted and the painter.
class PaintContext {
public:
    PaintContext(Element& target, IPainter& painter) : _target(target), _painter(painter) { }

    Element& Target() const { return _target; }
    IPainter& Painter() const { return _painter; }

private:
    Element& _target;
    IPainter& _painter;
};

} // namespace Platform::UI
