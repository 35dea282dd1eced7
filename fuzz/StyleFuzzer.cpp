// Style values as layouts and inline styles carry them: the whole text as an inline style, and as
// each kind of single value.
#include "FuzzCheck.h"
#include "Platform/UI/StyleParser.h"
#include "QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using Platform::UI::StyleParser;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StyleParser::Result inlineStyle = StyleParser::ParseInline(text);
    // The same text gives the same answer (no state is kept between parses).
    FUZZ_CHECK(StyleParser::ParseInline(text).Error == inlineStyle.Error);
    (void)StyleParser::ParseLength(text);
    (void)StyleParser::ParseColor(text);
    (void)StyleParser::ParseFloat(text);
    (void)StyleParser::ParseInt(text);
    (void)StyleParser::ParseBool(text);
    const std::string_view trimmed = StyleParser::Trim(text);
    FUZZ_CHECK(trimmed.empty() || (trimmed.data() >= text.data() && trimmed.data() + trimmed.size() <= text.data() + text.size()));
    return 0;
}
