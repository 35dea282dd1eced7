#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KelvarraAR {
class ScannerSystem;
}

// Scanner settings set from the command line on top of the main scene's ("Name=Value"), to try
// values without a rebuild. Only the settings named here can be set; "Defaults" puts every one of
// them back to the class's own default first.
class ScannerOverrides {
public:
    // Throws std::invalid_argument for an unknown name or a value that is not a number of its kind.
    void Add(std::string_view assignment);
    bool Empty() const { return _assignments.empty(); }
    const std::vector<std::pair<std::string, std::string>>& Assignments() const { return _assignments; }

    void Apply(KelvarraAR::ScannerSystem& scanner) const;

    // The names that can be set, for the help text.
    static std::string Names();

private:
    std::vector<std::pair<std::string, std::string>> _assignments;
};
