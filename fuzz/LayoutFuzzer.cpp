// A layout document (Layouts/*.xml) with its inline styles and the app's own element tags, parsed and
// then cloned into an element tree as a screen would.
#include "Elements/KelvarraVideoPlayerElement.h"
#include "Elements/LinkLabel.h"
#include "Elements/Overlay.h"
#include "FuzzCheck.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/LayoutError.h"
#include "QuietLog.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Parses each input as a layout document and clones it into an element tree, whose nesting,
// measured recursively, must stay within the document's limit. The app's own tags are registered
// once beforehand, so inputs can use them. A LayoutError is an accepted outcome.
int Depth(const Platform::UI::Element& element)
{
    // An element without children keeps 0 here and returns 1, so a root with one child has depth
    // 2.
    int deepest = 0;
    for (const auto& child : element.Children()) {
        deepest = std::max(deepest, Depth(*child));
    }
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietLog::Install();
    LinkLabel::Register();
    Overlay::Register();
    KelvarraVideoPlayerElement::Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const Platform::UI::LayoutDocument> document;
    try {
        document = Platform::UI::LayoutDocument::Parse("Fuzz", xml);
    } catch (const Platform::UI::LayoutError& error) {
        // Just this error type is caught; another exception would escape and be reported by
        // libFuzzer as a crash.
        FUZZ_CHECK(error.Document() == "Fuzz");
        return 0;
    }
    FUZZ_CHECK(document);
    const std::shared_ptr<Platform::UI::Element> tree = document->CloneTree();
    FUZZ_CHECK(tree);
    FUZZ_CHECK(Depth(*tree) <= Platform::UI::LayoutDocument::MaxDepth);
    return 0;
}
