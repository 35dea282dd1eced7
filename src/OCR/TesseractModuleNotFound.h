#pragma once

#include <stdexcept>
#include <string>

// The OCR library's module could not be loaded.
class TesseractModuleNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
