#pragma once

#include <string>

namespace Platform {
struct CameraImageBuffer;
}
namespace KelvarraAR {
class ScannerSystem;
}

// The baseline of the recognition benchmark: the OCR library on the whole camera frame as it is,
// in its own automatic page segmentation, without the plaque's quad, warp or preprocessing; the
// text scored and judged by the scanner's own rules for one reading.
class RawOcrBaseline {
public:
    struct Reading {
        // The story one confident reading names; empty when the reading was discarded or inconclusive.
        std::string Story;
        int OcrMs { 0 };
        std::string Error;
    };

    // Reads with an engine of its own on the language data the scanner installed.
    static Reading Read(const Platform::CameraImageBuffer& frame, const KelvarraAR::ScannerSystem& scanner);
};
