#pragma once

#include "RecognitionScene.h"
#include "SceneOutcome.h"

#include <ostream>
#include <vector>

// The benchmark's table: the scenes the tracker found, by band (view angle, distance, blur, noise,
// the darkest gain, the light, the shutter, the hand's shake, tracker name), how often the scanner named the right story, accepted a wrong one or fell back,
// its readings and times, and the whole-frame baseline beside it; then the scenes never found.
class RecognitionTable {
public:
    void Add(const RecognitionScene& scene, const SceneOutcome& outcome);
    void Print(std::ostream& out) const;

private:
    struct Row {
        RecognitionScene Scene;
        SceneOutcome Outcome;
    };

    std::vector<Row> _rows;
};
