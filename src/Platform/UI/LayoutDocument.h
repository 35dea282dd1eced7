#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::UI {

class Element;

// A parsed layout document: an XML tree of element tags under a root <Layout>. Each element may
// carry "name", "class" (space-separated), "style" (inline, "width: 50%; display: none"), "text"
// (labels) and "data-source"; its other attributes go to its factory (ElementFactory). A child
// <Style src="Styles/App.css"/> adds that sheet of the resource store to the enclosing element.
// Documents are immutable and shared; CloneTree makes a fresh element tree every time.
class LayoutDocument {
public:
    using DataSourceResolver = std::function<std::any(std::string_view)>;
    // Elements nested in one another, <Layout> included, that a document may hold.
    static constexpr int MaxDepth = 64;

    // The document "Layouts/<name>.xml" of the resource store. The same name (under the same store
    // root) gives the same document object. A refused name, a missing file or a malformed document
    // logs an error naming the document (and the line) and gives none.
    static std::shared_ptr<const LayoutDocument> Load(std::string_view name);
    // Parses a document; throws LayoutError naming the document and the line (also for a document
    // nested deeper than MaxDepth).
    static std::shared_ptr<const LayoutDocument> Parse(std::string name, std::string_view xml);

    // Turns a "data-source" text into the element's data source at every clone (the app resolves
    // asset names into its records). Without a resolver the data source is the text itself.
    static void SetDataSourceResolver(DataSourceResolver resolver);

    ~LayoutDocument();
    LayoutDocument(const LayoutDocument&) = delete;
    LayoutDocument& operator=(const LayoutDocument&) = delete;

    const std::string& Name() const { return _name; }

    // A new tree whose root is a plain element standing for <Layout>. An unknown tag or a failing
    // factory logs an error naming the document and the line, and gives a plain element, so the
    // rest of the tree is kept.
    std::shared_ptr<Element> CloneTree() const;

    // The parsed form of one element; defined with the parser.
    struct Node;

private:

    LayoutDocument(std::string name, std::unique_ptr<Node> root);
    std::shared_ptr<Element> Build(const Node& node) const;

    std::string _name;
    std::unique_ptr<Node> _root;
};

} // namespace Platform::UI
