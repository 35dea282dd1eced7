/*
 * Converts text between UTF-8 and UTF-16 through ICU, lower-cases UTF-16 and classifies single
 * units. Both conversions run the same loop: take a chunk, grow the output to the worst case, let
 * ICU write in place, trim to the length written and drop the chunk from the view. The functions
 * share no state, and empty input gives an empty result.
 */
#include "AR/UnicodeText.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace KelvarraAR {

namespace {

constexpr UChar32 Replacement = 0xFFFD;
// ICU counts in 32-bit lengths; longer texts go through in chunks cut between characters.
constexpr std::size_t MaxChunk = std::numeric_limits<int32_t>::max() / 4;

} // namespace

std::u16string UnicodeText::FromUtf8(std::string_view text)
{
    std::u16string out;
    while (!text.empty()) {
        std::size_t chunk = std::min(text.size(), MaxChunk);
        // Do not cut inside a sequence: back up over up to three continuation bytes.
        for (int back = 0; chunk < text.size() && back < 3 && U8_IS_TRAIL(static_cast<uint8_t>(text[chunk])); ++back) {
            --chunk;
        }
        const std::size_t start = out.size();
        // Each byte gives at most one UTF-16 unit.
        out.resize(start + chunk);
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        u_strFromUTF8WithSub(out.data() + start, static_cast<int32_t>(chunk), &length, text.data(),
            static_cast<int32_t>(chunk), Replacement, nullptr, &error);
        // Plain ASCII fills the room exactly and leaves no place for a terminator; ICU reports
        // that as a warning, which U_FAILURE does not count. After a real failure the chunk's room
        // is cut off again and the loop goes on with the next chunk.
        out.resize(U_FAILURE(error) ? start : start + static_cast<std::size_t>(length));
        text.remove_prefix(chunk);
    }
    return out;
}

std::string UnicodeText::ToUtf8(std::u16string_view text)
{
    std::string out;
    while (!text.empty()) {
        std::size_t chunk = std::min(text.size(), MaxChunk);
        // A trail unit at the cut may belong to the lead before it, so the cut moves back one unit
        // and the pair goes whole into the next chunk.
        if (chunk < text.size() && U16_IS_TRAIL(text[chunk])) {
            --chunk;
        }
        const std::size_t start = out.size();
        // Each unit gives at most three bytes (a pair gives four for its two units).
        out.resize(start + chunk * 3);
        int32_t length = 0;
        UErrorCode error = U_ZERO_ERROR;
        // The capacity fits int32_t because MaxChunk is a quarter of its maximum and is only
        // tripled here.
        u_strToUTF8WithSub(out.data() + start, static_cast<int32_t>(chunk * 3), &length, text.data(),
            static_cast<int32_t>(chunk), Replacement, nullptr, &error);
        out.resize(U_FAILURE(error) ? start : start + static_cast<std::size_t>(length));
        text.remove_prefix(chunk);
    }
    return out;
}

std::u16string UnicodeText::ToLowerInvariant(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        UChar32 c = 0;
        // Moves i on by one unit, or by two for a surrogate pair. An unpaired surrogate comes back
        // as its own value and is copied through unchanged.
        U16_NEXT(text.data(), i, text.size(), c);
        const UChar32 lower = u_tolower(c);
        if (U_IS_BMP(lower)) {
            out.push_back(static_cast<char16_t>(lower));
        } else {
            out.push_back(U16_LEAD(lower));
            out.push_back(U16_TRAIL(lower));
        }
    }
    return out;
}

bool UnicodeText::IsLetterOrDecimalDigit(char16_t unit)
{
    if (unit < 0x80) {
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9');
    }
    constexpr uint32_t letterOrDigit = U_GC_L_MASK | U_GC_ND_MASK;
    // The mask has one bit per category, so a single AND tests them all: U+0663, a decimal digit,
    // passes, while U+00B2, a superscript two, does not.
    return (U_GET_GC_MASK(unit) & letterOrDigit) != 0;
}

} // namespace KelvarraAR
