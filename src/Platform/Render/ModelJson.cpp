/*
 * Runs a glTF text through nlohmann's event parser with a handler that counts instead of building
 * anything. Events feed running totals and a stack of the open containers, and the first total
 * past its bound throws Refused straight out through the parser. Check catches it and hands back
 * the reason, so a text that parses to its end within the bounds gives none.
 */
#include "Platform/Render/ModelJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Platform {

namespace {

using Json = nlohmann::json;

// Not derived from std::exception, so Check's catch takes nothing else, such as running out of
// memory, for a refusal.
struct Refused {
    std::string Reason;
};

// Counts as it reads and refuses at the first bound passed, so no amount of input is walked twice.
class Bounds : public nlohmann::json_sax<Json> {
public:
    explicit Bounds(std::size_t maxBufferBytes)
        : _maxBufferBytes(maxBufferBytes)
    {
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t value) override
    {
        if (InBufferLength()) {
            // Each claim is capped at one past the bound before it is added, so the sum cannot
            // wrap: under a 64 MiB bound a byteLength of 2^64 - 1 counts as 67108865 and is
            // refused at once.
            _claimed += std::min<std::uint64_t>(value, std::uint64_t { _maxBufferBytes } + 1);
            if (_claimed > _maxBufferBytes) {
                throw Refused { fmt::format("its buffers claim more than the {} MiB a model and its files may hold", _maxBufferBytes >> 20) };
            }
        }
        return Value();
    }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override
    {
        if (++_objects > ModelJson::MaxObjects) {
            throw Refused { fmt::format("its JSON holds more than {} objects", ModelJson::MaxObjects) };
        }
        return Open(true);
    }
    bool key(string_t& key) override
    {
        // Stays until the object's next key, so while something nested is read the stack spells
        // the path to it.
        _open.back().Key = key;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override
    {
        throw Refused { std::string("it is not JSON: ") + error.what() };
    }

private:
    struct Container {
        bool Object { false };
        std::string Key;
    };

    // Containers count too, through Open: {"a":[1,2]} is four values and one object.
    bool Value()
    {
        if (++_values > ModelJson::MaxValues) {
            throw Refused { fmt::format("its JSON holds more than {} values", ModelJson::MaxValues) };
        }
        return true;
    }
    bool Open(bool object)
    {
        // Tested before the push, so 64 containers may be open at once and the 65th is refused.
        if (_open.size() >= static_cast<std::size_t>(ModelJson::DeepestNesting)) {
            throw Refused { fmt::format("its JSON is nested deeper than {} levels", ModelJson::DeepestNesting) };
        }
        _open.push_back({ object, {} });
        return Value();
    }
    bool Close()
    {
        _open.pop_back();
        return true;
    }
    // At buffers[i].byteLength of the top object. A key given twice counts twice, which errs on the
    // safe side.
    bool InBufferLength() const
    {
        return _open.size() == 3 && _open[0].Object && _open[0].Key == "buffers" && !_open[1].Object && _open[2].Object
            && _open[2].Key == "byteLength";
    }

    std::size_t _maxBufferBytes;
    std::vector<Container> _open;
    std::size_t _objects { 0 };
    std::size_t _values { 0 };
    std::uint64_t _claimed { 0 };
};

} // namespace

std::optional<std::string> ModelJson::Check(std::string_view text, std::size_t maxBufferBytes)
{
    Bounds bounds(maxBufferBytes);
    try {
        // The result can be ignored: the handler's callbacks return true or throw, parse_error
        // included.
        Json::sax_parse(text, &bounds);
    } catch (const Refused& refused) {
        return refused.Reason;
    }
    return std::nullopt;
}

} // namespace Platform
