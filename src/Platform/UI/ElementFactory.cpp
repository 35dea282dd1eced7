/*
 * Keeps one process-wide table from tag to a function that builds the element, filled with the
 * built-in tags on first use. Register writes to the table, IsRegistered and Create look tags up
 * in it, and Create runs the function it finds with the layout's attributes. No lock guards the
 * table, so calls must not overlap across threads.
 */
#include "Platform/UI/ElementFactory.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/StyleParser.h"
#include "Platform/UI/Toggle.h"

#include <map>

namespace Platform::UI {

namespace {

std::map<std::string, ElementFactory::Factory, std::less<>>& Factories()
{
    // A function-local static is built on the first call, so Register also works from another
    // file's static initializer. std::less<> lets find take a string_view without building a
    // string.
    static std::map<std::string, ElementFactory::Factory, std::less<>> factories {
        { "Element", [](const LayoutAttributes&) { return Element::Create(); } },
        { "Label", [](const LayoutAttributes&) -> std::shared_ptr<Element> { return Element::Create<Label>(); } },
        { "Button", [](const LayoutAttributes&) -> std::shared_ptr<Element> { return Element::Create<Button>(); } },
        { "Toggle",
            [](const LayoutAttributes& attributes) -> std::shared_ptr<Element> {
                return Element::Create<Toggle>(attributes.GetBool("value").value_or(false));
            } },
        { "DropDown",
            [](const LayoutAttributes& attributes) -> std::shared_ptr<Element> {
                auto dropDown = Element::Create<DropDown>();
                if (const auto choices = attributes.GetString("choices")) {
                    std::vector<std::string> list;
                    std::string_view rest = *choices;
                    // "a, ,b" gives "a" and "b", as blank entries are dropped. After the last
                    // comma find returns npos, substr takes all that is left, and the empty view
                    // ends the loop.
                    while (!rest.empty()) {
                        const std::size_t comma = rest.find(',');
                        const std::string_view choice = StyleParser::Trim(rest.substr(0, comma));
                        if (!choice.empty()) {
                            list.emplace_back(choice);
                        }
                        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
                    }
                    dropDown->SetChoices(std::move(list));
                }
                dropDown->SetValueWithoutNotify(attributes.GetString("value").value_or(std::string()));
                return dropDown;
            } },
    };
    return factories;
}

} // namespace

void ElementFactory::Register(std::string tag, Factory factory) { Factories()[std::move(tag)] = std::move(factory); }

bool ElementFactory::IsRegistered(std::string_view tag) { return Factories().find(tag) != Factories().end(); }

std::shared_ptr<Element> ElementFactory::Create(std::string_view tag, const LayoutAttributes& attributes)
{
    const auto& factories = Factories();
    const auto it = factories.find(tag);
    // A tag registered with an empty function gives no element either, as calling it would throw
    // std::bad_function_call.
    if (it == factories.end() || !it->second) {
        return nullptr;
    }
    // A copy, so that a factory may register factories while it runs.
    const Factory factory = it->second;
    return factory(attributes);
}

} // namespace Platform::UI
