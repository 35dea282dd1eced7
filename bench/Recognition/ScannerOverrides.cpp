/*
 * Turns "Name=Value" text into assignments on a ScannerSystem. Add checks a setting and keeps it
 * as text, and Apply replays the kept ones in the order they came, so the last one for a name
 * wins. Both, and the list from Names, rest on one table that maps a name to a function setting
 * that field. "Defaults" is not in the table; Add and Apply each treat it apart.
 */
#include "ScannerOverrides.h"

#include "AR/ScannerSystem.h"

#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

using KelvarraAR::ScannerSystem;
using Setter = std::function<void(ScannerSystem&, double)>;

// Built at the first call and shared from then on. std::less<> lets a string_view be looked up
// without making a string of it.
const std::map<std::string, Setter, std::less<>>& Setters()
{
    // Every value comes in as a double and the casts decide what is left of it: MaxOcrAttempts=2.9
    // sets 2, AssumeLightText=0.5 sets true. A setting added here also needs its line under
    // "Defaults" in Apply, or that would leave it at the main scene's value.
    static const std::map<std::string, Setter, std::less<>> setters {
        { "MinRegionWidthPx", [](ScannerSystem& s, double v) { s.MinRegionWidthPx = static_cast<float>(v); } },
        { "MinMeanConfidence", [](ScannerSystem& s, double v) { s.MinMeanConfidence = static_cast<float>(v); } },
        { "MinimumOCRCharacterCount", [](ScannerSystem& s, double v) { s.MinimumOCRCharacterCount = static_cast<int>(v); } },
        { "PageSegMode", [](ScannerSystem& s, double v) { s.PageSegMode = static_cast<ScannerSystem::OcrPageSegMode>(static_cast<int>(v)); } },
        { "AssumeLightText", [](ScannerSystem& s, double v) { s.AssumeLightText = v != 0.0; } },
        { "AutoInvertPolarity", [](ScannerSystem& s, double v) { s.AutoInvertPolarity = v != 0.0; } },
        { "UseAdaptiveThreshold", [](ScannerSystem& s, double v) { s.UseAdaptiveThreshold = v != 0.0; } },
        { "MinOutputWidth", [](ScannerSystem& s, double v) { s.MinOutputWidth = static_cast<int>(v); } },
        { "MaxOutputWidth", [](ScannerSystem& s, double v) { s.MaxOutputWidth = static_cast<int>(v); } },
        { "OutputScale", [](ScannerSystem& s, double v) { s.OutputScale = static_cast<float>(v); } },
        { "MaxScanSeconds", [](ScannerSystem& s, double v) { s.MaxScanSeconds = static_cast<float>(v); } },
        { "MaxOcrAttempts", [](ScannerSystem& s, double v) { s.MaxOcrAttempts = static_cast<int>(v); } },
        { "MaxCpuImagePixels", [](ScannerSystem& s, double v) { s.MaxCpuImagePixels = static_cast<int>(v); } },
        { "MaxViewAngleDeg", [](ScannerSystem& s, double v) { s.MaxViewAngleDeg = static_cast<float>(v); } },
        { "MaxCameraSpeed", [](ScannerSystem& s, double v) { s.MaxCameraSpeed = static_cast<float>(v); } },
        { "MaxAngularSpeedDeg", [](ScannerSystem& s, double v) { s.MaxAngularSpeedDeg = static_cast<float>(v); } },
    };
    return setters;
}

} // namespace

void ScannerOverrides::Add(std::string_view assignment)
{
    const std::size_t eq = assignment.find('=');
    // With no '=' eq is npos, and substr then takes the whole text, so name can be compared with
    // "Defaults" below. "Defaults=1" has an '=' and fails the table lookup instead.
    const std::string_view name = assignment.substr(0, eq);
    if (eq == std::string_view::npos) {
        if (name == "Defaults") {
            _assignments.emplace_back("Defaults", "1");
            return;
        }
        throw std::invalid_argument("expected Name=Value, got '" + std::string(assignment) + "'");
    }
    if (!Setters().contains(name)) {
        throw std::invalid_argument("no scanner setting '" + std::string(name) + "'; settable: " + Names());
    }
    const std::string_view value = assignment.substr(eq + 1);
    double number = 0.0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // The number must use up the whole value: "12px", "1=2" and an empty value all throw.
    if (error != std::errc() || end != value.data() + value.size()) {
        throw std::invalid_argument("not a number: '" + std::string(value) + "' for " + std::string(name));
    }
    _assignments.emplace_back(std::string(name), std::string(value));
}

void ScannerOverrides::Apply(ScannerSystem& scanner) const
{
    // "Defaults" wipes what came before it: MaxOcrAttempts=3 and then "Defaults" ends at the
    // class's default, the other way round at 3.
    for (const auto& [name, value] : _assignments) {
        if (name == "Defaults") {
            // A scanner of its own, never enabled, holds the class's defaults.
            const auto defaults = std::make_shared<ScannerSystem>();
            scanner.MinRegionWidthPx = defaults->MinRegionWidthPx;
            scanner.MinMeanConfidence = defaults->MinMeanConfidence;
            scanner.MinimumOCRCharacterCount = defaults->MinimumOCRCharacterCount;
            scanner.PageSegMode = defaults->PageSegMode;
            scanner.AssumeLightText = defaults->AssumeLightText;
            scanner.AutoInvertPolarity = defaults->AutoInvertPolarity;
            scanner.UseAdaptiveThreshold = defaults->UseAdaptiveThreshold;
            scanner.MinOutputWidth = defaults->MinOutputWidth;
            scanner.MaxOutputWidth = defaults->MaxOutputWidth;
            scanner.OutputScale = defaults->OutputScale;
            scanner.MaxScanSeconds = defaults->MaxScanSeconds;
            scanner.MaxOcrAttempts = defaults->MaxOcrAttempts;
            scanner.MaxCpuImagePixels = defaults->MaxCpuImagePixels;
            scanner.MaxViewAngleDeg = defaults->MaxViewAngleDeg;
            scanner.MaxCameraSpeed = defaults->MaxCameraSpeed;
            scanner.MaxAngularSpeedDeg = defaults->MaxAngularSpeedDeg;
            continue;
        }
        double number = 0.0;
        std::from_chars(value.data(), value.data() + value.size(), number);
        // Add has let in only names from the table and text that parses, so neither the lookup nor
        // the parse is checked again.
        Setters().find(name)->second(scanner, number);
    }
}

std::string ScannerOverrides::Names()
{
    std::string names;
    for (const auto& [name, setter] : Setters()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}
