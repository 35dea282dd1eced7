#include "Platform/UI/LayoutDocument.h"

#include "Platform/Core/Log.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/ElementFactory.h"
#include "Platform/UI/InlineStyle.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutAttributes.h"
#include "Platform/UI/LayoutError.h"
#include "Platform/UI/StyleParser.h"
#include "Platform/UI/StyleSheet.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Platform::UI {

struct LayoutDocument::Node {
    std::string Tag;
    int Line { 0 };
    std::string Name;
    std::vector<std::string> Classes;
    InlineStyle Style;
    std::optional<std::string> Text;
    std::optional<std::string> DataSource;
    LayoutAttributes::Map Attributes;
    std::vector<std::shared_ptr<const StyleSheet>> StyleSheets;
    std::vector<Node> Children;
};

namespace {

constexpr std::string_view RootTag = "Layout";
// <Style src="Styles/App.css"/>: a sheet for the enclosing element and its descendants.
constexpr std::string_view StyleTag = "Style";

LayoutDocument::DataSourceResolver& Resolver()
{
    static LayoutDocument::DataSourceResolver resolver;
    return resolver;
}

std::map<std::string, std::shared_ptr<const LayoutDocument>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const LayoutDocument>> cache;
    return cache;
}

// Maps byte offsets of the source text to 1-based line numbers.
class LineIndex {
public:
    explicit LineIndex(std::string_view text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                _newlines.push_back(static_cast<std::ptrdiff_t>(i));
            }
        }
    }

    int LineOf(std::ptrdiff_t offset) const
    {
        const auto before = std::lower_bound(_newlines.begin(), _newlines.end(), offset);
        return static_cast<int>(before - _newlines.begin()) + 1;
    }

private:
    std::vector<std::ptrdiff_t> _newlines;
};

class Parser {
public:
    Parser(const std::string& document, const LineIndex& lines) : _document(document), _lines(lines) { }

    // The root is at depth 1.
    void Read(const pugi::xml_node& xml, LayoutDocument::Node& node, int depth) const
    {
        node.Tag = xml.name();
        node.Line = LineOf(xml);
        // Reading, cloning and freeing all recurse along the tree.
        if (depth > LayoutDocument::MaxDepth) {
            Fail(node.Line, fmt::format("<{}> is nested deeper than {} elements", node.Tag, LayoutDocument::MaxDepth));
        }
        std::set<std::string, std::less<>> seen;
        for (const pugi::xml_attribute& attribute : xml.attributes()) {
            const std::string name = attribute.name();
            const std::string value = attribute.value();
            if (!seen.insert(name).second) {
                Fail(node.Line, fmt::format("attribute '{}' appears twice on <{}>", name, node.Tag));
            }
            if (name == "name") {
                node.Name = value;
            } else if (name == "class") {
                std::string_view rest = value;
                while (!rest.empty()) {
                    const std::size_t space = rest.find_first_of(" \t\r\n");
                    const std::string_view word = rest.substr(0, space);
                    if (!word.empty() && std::find(node.Classes.begin(), node.Classes.end(), word) == node.Classes.end()) {
                        node.Classes.emplace_back(word);
                    }
                    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
                }
            } else if (name == "style") {
                auto parsed = StyleParser::ParseInline(value);
                if (!parsed.Error.empty()) {
                    Fail(node.Line, parsed.Error);
                }
                for (const std::string& unknown : parsed.UnknownProperties) {
                    Log::Warning(fmt::format("Layout '{}' line {}: unknown style property '{}' is ignored", _document, node.Line, unknown));
                }
                node.Style = parsed.Style;
            } else if (name == "text") {
                node.Text = value;
            } else if (name == "data-source") {
                node.DataSource = value;
            } else {
                node.Attributes.emplace(name, value);
            }
        }
        for (const pugi::xml_node& child : xml.children()) {
            switch (child.type()) {
            case pugi::node_element:
                if (std::string_view(child.name()) == StyleTag) {
                    ReadStyle(child, node);
                } else {
                    Read(child, node.Children.emplace_back(), depth + 1);
                }
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (!StyleParser::Trim(child.value()).empty()) {
                    Fail(LineOf(child), fmt::format("text inside <{}> is not allowed; use the text attribute", node.Tag));
                }
                break;
            default:
                break;
            }
        }
    }

    void ReadStyle(const pugi::xml_node& xml, LayoutDocument::Node& node) const
    {
        const int line = LineOf(xml);
        const pugi::xml_attribute source = xml.attribute("src");
        if (!source || std::distance(xml.attributes_begin(), xml.attributes_end()) != 1) {
            Fail(line, "<Style> takes exactly one attribute, src");
        }
        if (xml.first_child()) {
            Fail(line, "<Style> has no content; name the sheet with src");
        }
        if (auto sheet = StyleSheet::Load(source.value())) {
            node.StyleSheets.push_back(std::move(sheet));
        } else {
            Log::Error(fmt::format("Layout '{}' line {}: style sheet '{}' is not applied", _document, line, source.value()));
        }
    }

    int LineOf(const pugi::xml_node& xml) const { return _lines.LineOf(xml.offset_debug()); }

    [[noreturn]] void Fail(int line, const std::string& message) const
    {
        throw LayoutError(_document, line, fmt::format("Layout '{}' line {}: {}", _document, line, message));
    }

private:
    const std::string& _document;
    const LineIndex& _lines;
};

} // namespace

LayoutDocument::LayoutDocument(std::string name, std::unique_ptr<Node> root) : _name(std::move(name)), _root(std::move(root)) { }

LayoutDocument::~LayoutDocument() = default;

void LayoutDocument::SetDataSourceResolver(DataSourceResolver resolver) { Resolver() = std::move(resolver); }

std::shared_ptr<const LayoutDocument> LayoutDocument::Parse(std::string name, std::string_view xml)
{
    const LineIndex lines(xml);
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) {
        const int line = lines.LineOf(result.offset);
        throw LayoutError(name, line, fmt::format("Layout '{}' line {}: malformed XML: {}", name, line, result.description()));
    }
    const Parser parser(name, lines);
    std::optional<pugi::xml_node> rootXml;
    for (const pugi::xml_node& child : document.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (rootXml) {
            parser.Fail(parser.LineOf(child), fmt::format("a second root element <{}>; a layout has one <Layout>", child.name()));
        }
        rootXml = child;
    }
    if (!rootXml) {
        parser.Fail(1, "no root element; a layout has one <Layout>");
    }
    if (rootXml->name() != RootTag) {
        parser.Fail(parser.LineOf(*rootXml), fmt::format("the root element is <{}>, not <Layout>", rootXml->name()));
    }
    auto root = std::make_unique<Node>();
    parser.Read(*rootXml, *root, 1);
    return std::shared_ptr<const LayoutDocument>(new LayoutDocument(std::move(name), std::move(root)));
}

std::shared_ptr<const LayoutDocument> LayoutDocument::Load(std::string_view name)
{
    if (name.empty() || !ResourceStore::IsSafeName(name)) {
        Log::Error(fmt::format("Layout '{}' is refused: its name must stay inside the content folder", name));
        return nullptr;
    }
    const std::string file = fmt::format("Layouts/{}.xml", name);
    const auto path = ResourceStore::Resolve(file);
    if (!path) {
        Log::Error(fmt::format("Layout '{}' not found: there is no {} in the resource store", name, file));
        return nullptr;
    }
    auto& cache = Cache();
    const std::string key = path->lexically_normal().string();
    if (const auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    const auto text = ResourceStore::ReadText(file);
    if (!text) {
        Log::Error(fmt::format("Layout '{}' could not be read from {}", name, file));
        return nullptr;
    }
    try {
        auto document = Parse(std::string(name), *text);
        cache.emplace(key, document);
        return document;
    } catch (const LayoutError& error) {
        Log::Error(error.what());
        return nullptr;
    }
}

std::shared_ptr<Element> LayoutDocument::CloneTree() const { return Build(*_root); }

std::shared_ptr<Element> LayoutDocument::Build(const Node& node) const
{
    std::shared_ptr<Element> element;
    if (node.Tag == RootTag && &node == _root.get()) {
        element = Element::Create();
    } else {
        const LayoutAttributes attributes(_name, node.Line, node.Attributes);
        try {
            element = ElementFactory::Create(node.Tag, attributes);
            if (!element) {
                Log::Error(ElementFactory::IsRegistered(node.Tag)
                        ? fmt::format("Layout '{}' line {}: the factory of <{}> made no element; a plain element stands in", _name,
                              node.Line, node.Tag)
                        : fmt::format("Layout '{}' line {}: unknown element <{}>; a plain element stands in", _name, node.Line, node.Tag));
            }
        } catch (const std::exception& error) {
            Log::Error(fmt::format("Layout '{}' line {}: the factory of <{}> failed: {}; a plain element stands in", _name, node.Line,
                node.Tag, error.what()));
        }
        if (!element) {
            element = Element::Create();
        }
    }
    if (!node.Name.empty()) {
        element->SetName(node.Name);
    }
    for (const std::string& className : node.Classes) {
        element->AddClass(className);
    }
    for (const auto& sheet : node.StyleSheets) {
        element->AddStyleSheet(sheet);
    }
    element->Style().MergeFrom(node.Style);
    if (node.Text) {
        if (auto label = std::dynamic_pointer_cast<Label>(element)) {
            label->SetText(*node.Text);
        } else {
            Log::Warning(fmt::format("Layout '{}' line {}: attribute 'text' is ignored on <{}>, which shows no text", _name, node.Line, node.Tag));
        }
    }
    if (node.DataSource) {
        const auto& resolver = Resolver();
        element->SetDataSource(resolver ? resolver(*node.DataSource) : std::any(*node.DataSource));
    }
    for (const Node& child : node.Children) {
        element->Add(Build(child));
    }
    return element;
}

} // namespace Platform::UI
