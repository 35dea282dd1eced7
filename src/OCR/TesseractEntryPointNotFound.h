#pragma once

#include <stdexcept>
#include <string>

// The OCR library's module was loaded but lacks an entry point.
class TesseractEntryPointNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
