/*
 * Builds a label from its layout tag, keeps its URL and opens it on a click. The URL is checked at
 * the click and not when it is set, so a missing or invalid one is stored without complaint and
 * shows up only as a logged error.
 */
#include "Elements/LinkLabel.h"

#include "Platform/Core/Format.h"
#include "Platform/Core/Log.h"
#include "Platform/Services/UrlOpener.h"
#include "Platform/Services/WebUrl.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/ElementFactory.h"

#include <utility>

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
    // Two empty optionals are equal as well, so clearing a label that has no URL announces
    // nothing.
    if (url == _url) {
        return;
    }
    // Stored before the announcement, so a listener that reads Url gets the new value.
    _url = std::move(url);
    NotifyPropertyChanged(urlProperty);
}

void LinkLabel::OnClick(Platform::UI::ClickEvent&)
{
    if (_url && Platform::WebUrl::IsValid(*_url)) {
        Platform::UrlOpener::Open(*_url);
        return;
    }
    Platform::Log::Error(Platform::Format("LinkLabel URL is invalid, URL:{0}", _url));
}
