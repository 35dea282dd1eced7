#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// A glTF model's JSON, checked before the glTF loader parses it. The loader walks extras recursively
// and turns each object into a record of up to 2 KB (a material), and it holds every buffer in full,
// so the nesting, the number of objects and values, and the bytes the buffers claim are bounded.
// Read as a stream, in one pass and without building the document.
class ModelJson {
public:
    // The stories' models hold at most 94 objects, 502 values and 6 levels.
    static constexpr int DeepestNesting = 64;
    static constexpr std::size_t MaxObjects = std::size_t { 1 } << 15;
    static constexpr std::size_t MaxValues = std::size_t { 1 } << 18;

    // Why the text is refused ("its JSON holds more than 32768 objects"), or none. `maxBufferBytes`
    // bounds the buffers' byteLength together.
    static std::optional<std::string> Check(std::string_view text, std::size_t maxBufferBytes);
};

} // namespace Platform
