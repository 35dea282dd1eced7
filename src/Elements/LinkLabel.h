#pragma once

#include "Platform/UI/Label.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform::UI {
class ClickEvent;
}

// A label whose click opens its URL in the system's browser, but only an absolute http or https
// URL. Layout tag "LinkLabel", attribute "url".
class LinkLabel : public Platform::UI::Label {
public:
    // The identifier under which changes of Url are announced.
    static constexpr std::string_view urlProperty = "_url";

    // Registers the layout tag with the element factory.
    static void Register();

    const std::optional<std::string>& Url() const { return _url; }
    // A different value is stored and announced under urlProperty; an equal one changes nothing.
    void SetUrl(std::optional<std::string> url);

protected:
    friend class Platform::UI::Element;
    LinkLabel();

private:
    void OnClick(Platform::UI::ClickEvent& click);

    std::optional<std::string> _url;
};
