#pragma once

#include "RecognitionScene.h"
#include "SceneOutcome.h"
#include "ScannerOverrides.h"

// Runs one scene through the app's main scene on the simulated device, with the real OCR library
// on the worker pool and frames paced at 30 a second as on a phone: the visitor asks for scanning,
// walks up and stops; the scene ends at the scanner's decision, or once the tracker has had its
// chance to find the plaque and did not. Once per process: it takes over the frame loop, the clock,
// the log and the data folder.
class SceneRunner {
public:
    static SceneOutcome Run(const RecognitionScene& scene, const ScannerOverrides& overrides);
};
