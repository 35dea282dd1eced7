#include "Platform/UI/LayoutAttributes.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/StyleParser.h"

#include <fmt/format.h>

namespace Platform::UI {

LayoutAttributes::LayoutAttributes(std::string document, int line, Map values)
    : _document(std::move(document))
    , _line(line)
    , _values(std::move(values))
{
}

template <typename T, typename Parse>
std::optional<T> LayoutAttributes::Get(std::string_view name, std::string_view kind, Parse parse) const
{
    const auto it = _values.find(name);
    if (it == _values.end()) {
        return std::nullopt;
    }
    auto value = parse(it->second);
    if (!value) {
        Log::Warning(fmt::format("Layout '{}' line {}: attribute '{}' is not {}: '{}'", _document, _line, name, kind, it->second));
    }
    return value;
}

std::optional<std::string> LayoutAttributes::GetString(std::string_view name) const
{
    const auto it = _values.find(name);
    return it == _values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::optional<int> LayoutAttributes::GetInt(std::string_view name) const
{
    return Get<int>(name, "an integer", StyleParser::ParseInt);
}

std::optional<float> LayoutAttributes::GetFloat(std::string_view name) const
{
    return Get<float>(name, "a number", StyleParser::ParseFloat);
}

std::optional<bool> LayoutAttributes::GetBool(std::string_view name) const
{
    return Get<bool>(name, "true or false", StyleParser::ParseBool);
}

std::optional<Length> LayoutAttributes::GetLength(std::string_view name) const
{
    return Get<Length>(name, "a length", StyleParser::ParseLength);
}

std::optional<Color> LayoutAttributes::GetColor(std::string_view name) const
{
    return Get<Color>(name, "a colour", StyleParser::ParseColor);
}

} // namespace Platform::UI
