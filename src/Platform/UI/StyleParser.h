#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/Length.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

// Parses the texts of layout attributes and inline styles. Numbers are read the same way in
// every locale.
class StyleParser {
public:
    // "12", "12px", "50%", "auto".
    static std::optional<Length> ParseLength(std::string_view text);
    // "#rgb", "#rrggbb", "#rrggbbaa", "rgb(r, g, b)", "rgba(r, g, b, a)" (channels 0-255, alpha
    // 0-1; outside those, the colour is malformed), "transparent", "black", "white".
    static std::optional<Color> ParseColor(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    // "true" or "false".
    static std::optional<bool> ParseBool(std::string_view text);

    struct Result {
        InlineStyle Style;
        // Properties the toolkit does not know; they are skipped.
        std::vector<std::string> UnknownProperties;
        // Empty when the text is well formed.
        std::string Error;
    };
    // An inline style such as "width: 50%; display: none".
    static Result ParseInline(std::string_view text);

    static std::string_view Trim(std::string_view text);
};

} // namespace Platform::UI
