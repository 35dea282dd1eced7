#include "Elements/LinkLabel.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/UrlOpener.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/ElementFactory.h"

#include <cctype>
#include <utility>

#include <uriparser/Uri.h>

namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != lower[i]) {
            return false;
        }
    }
    return true;
}

std::string_view Part(const UriTextRangeA& range)
{
    return range.first ? std::string_view(range.first, static_cast<std::size_t>(range.afterLast - range.first)) : std::string_view();
}

// An absolute URI (RFC 3986) with the scheme http or https; those schemes need a host.
bool IsWebUrl(const std::string& url)
{
    UriUriA uri;
    const char* errorAt = nullptr;
    if (uriParseSingleUriA(&uri, url.c_str(), &errorAt) != URI_SUCCESS) {
        return false;
    }
    const std::string_view scheme = Part(uri.scheme);
    const bool web = (EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https")) && !Part(uri.hostText).empty();
    uriFreeUriMembersA(&uri);
    return web;
}

} // namespace

void LinkLabel::Register()
{
    Platform::UI::ElementFactory::Register("LinkLabel", [](const Platform::UI::LayoutAttributes& attributes) -> std::shared_ptr<Element> {
        auto link = Element::Create<LinkLabel>();
        if (auto url = attributes.GetString("url")) {
            link->SetUrl(std::move(*url));
        }
        return link;
    });
}

LinkLabel::LinkLabel()
{
    RegisterCallback<Platform::UI::ClickEvent>([this](Platform::UI::ClickEvent& click) { OnClick(click); },
        Platform::UI::TrickleDown::NoTrickleDown);
}

void LinkLabel::SetUrl(std::optional<std::string> url)
{
    if (url == _url) {
        return;
    }
    _url = std::move(url);
    NotifyPropertyChanged(urlProperty);
}

void LinkLabel::OnClick(Platform::UI::ClickEvent&)
{
    if (_url && IsWebUrl(*_url)) {
        Platform::UrlOpener::Open(*_url);
        return;
    }
    Platform::Log::Error(Platform::Format("LinkLabel URL is invalid, URL:{0}", _url));
}
