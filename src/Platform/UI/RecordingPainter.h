/*
 * Calls pile up in one list across paths and fills; BeginPath does not reset it, so the caller
 * empties it between recordings.
 */
#pragma once

#include "Platform/UI/IPainter.h"
#include "Platform/UI/PainterCommand.h"

#include <vector>

namespace Platform::UI {

// Keeps every call, for tests of what an element paints.
class RecordingPainter : public IPainter {
public:
    void SetFillColor(const Color& color) override;
    void BeginPath() override;
    void MoveTo(Vector2 point) override;
    void LineTo(Vector2 point) override;
    void BezierCurveTo(Vector2 control1, Vector2 control2, Vector2 end) override;
    void ClosePath() override;
    void Fill(FillRule rule) override;

    // A reference to the live list: later calls extend it and Clear empties it.
    const std::vector<PainterCommand>& Commands() const { return _commands; }
    void Clear() { _commands.clear(); }

private:
    std::vector<PainterCommand> _commands;
};

} // namespace Platform::UI
