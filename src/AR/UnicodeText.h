#pragma once

#include <string>
#include <string_view>

namespace KelvarraAR {

// The UTF-16 side of the story scoring: conversions at its edges and the per-unit tests it splits by.
class UnicodeText {
public:
    // Ill-formed bytes (OCR output is not trusted to be valid) become U+FFFD.
    static std::u16string FromUtf8(std::string_view text);
    // Unpaired surrogates become U+FFFD, so log lines stay valid UTF-8.
    static std::string ToUtf8(std::u16string_view text);
    // Simple, culture-independent lower-casing, one code point at a time.
    static std::u16string ToLowerInvariant(std::u16string_view text);
    // A letter of any category or a decimal digit, judged per UTF-16 unit (a surrogate is neither).
    static bool IsLetterOrDecimalDigit(char16_t unit);
};

} // namespace KelvarraAR
