#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Length.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::UI {

// The attributes of one layout element besides name, class, style, text and data-source, read by
// the element's factory. A typed getter gives none when the attribute is absent, and also when its
// text does not parse, after a warning naming the document, the line and the attribute.
class LayoutAttributes {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    LayoutAttributes() = default;
    LayoutAttributes(std::string document, int line, Map values);

    const std::string& Document() const { return _document; }
    int Line() const { return _line; }
    const Map& Values() const { return _values; }

    bool Has(std::string_view name) const { return _values.find(name) != _values.end(); }
    std::optional<std::string> GetString(std::string_view name) const;
    std::optional<int> GetInt(std::string_view name) const;
    std::optional<float> GetFloat(std::string_view name) const;
    std::optional<bool> GetBool(std::string_view name) const;
    std::optional<Length> GetLength(std::string_view name) const;
    std::optional<Color> GetColor(std::string_view name) const;

private:
    template <typename T, typename Parse>
    std::optional<T> Get(std::string_view name, std::string_view kind, Parse parse) const;

    std::string _document;
    int _line { 0 };
    Map _values;
};

} // namespace Platform::UI
