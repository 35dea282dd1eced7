/*
 * Checks the element tree without running a layout or a frame: moving elements between parents,
 * searching by name and type, style classes, the link to the document and resolved styles. Each
 * test builds a small tree by hand, and the hierarchy tests compare child order as lists of names.
 * An element has at most one parent, so adding it elsewhere also changes the list it came from.
 * Steps within a test build on each other, so changing one shifts the expectations after it.
 */
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/UIDocument.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Platform::UI;

std::shared_ptr<Element> Named(const std::string& name)
{
    auto element = Element::Create();
    element->SetName(name);
    return element;
}

// Lists direct children only, in their order in the parent.
std::vector<std::string> ChildNames(const Element& element)
{
    std::vector<std::string> names;
    for (const auto& child : element.Children()) {
        names.push_back(child->Name());
    }
    return names;
}

TEST(ElementHierarchy, AddMovesFromTheOldParentAndInsertPlacesAtIndex)
{
    auto first = Named("first");
    auto second = Named("second");
    auto a = Named("a");
    auto b = Named("b");
    auto c = Named("c");
    first->Add(a);
    first->Add(b);
    second->Add(c);

    second->Add(a);
    EXPECT_EQ(ChildNames(*first), (std::vector<std::string> { "b" }));
    EXPECT_EQ(ChildNames(*second), (std::vector<std::string> { "c", "a" }));
    EXPECT_EQ(a->Parent(), second);

    second->Insert(0, b);
    EXPECT_TRUE(first->Children().empty());
    EXPECT_EQ(ChildNames(*second), (std::vector<std::string> { "b", "c", "a" }));

    // Within the same parent the index counts the list without the moved child.
    second->Insert(1, b);
    // Without b the list is c, a, and index 1 of that lies between the two.
    EXPECT_EQ(ChildNames(*second), (std::vector<std::string> { "c", "b", "a" }));
    // An index past the end is no error: the element goes last.
    second->Insert(99, c);
    EXPECT_EQ(ChildNames(*second), (std::vector<std::string> { "b", "a", "c" }));

    b->BringToFront();
    EXPECT_EQ(ChildNames(*second), (std::vector<std::string> { "a", "c", "b" }));
    EXPECT_EQ(b->Parent(), second);

    c->RemoveFromHierarchy();
    EXPECT_EQ(c->Parent(), nullptr);
    EXPECT_EQ(ChildNames(*second), (std::vector<std::string> { "a", "b" }));

    // Clearing must also reset the parent of each child, not just empty the list.
    second->Clear();
    EXPECT_TRUE(second->Children().empty());
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST(ElementHierarchy, RefusesCyclesNullAndDocumentRoots)
{
    Testing::LogCapture log;
    auto parent = Named("parent");
    auto child = Named("child");
    parent->Add(child);

    // Four refusals follow: an ancestor under its own descendant, an element under itself, null,
    // and a document's root. None throws, and the tree must stay as it was.
    child->Add(parent);
    parent->Add(parent);
    parent->Add(nullptr);
    auto document = UIDocument::Create({ 100, 100 });
    parent->Add(document->Root());

    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string> { "child" }));
    EXPECT_TRUE(child->Children().empty());
    EXPECT_EQ(document->Root()->Parent(), nullptr);
    // One line for each refusal; the valid Add above, made while the log was already being
    // captured, adds none.
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(ElementQuery, FindsDepthFirstInDocumentOrderIncludingItself)
{
    auto root = Named("x");
    auto branch = Named("branch");
    auto deep = Element::Create<Label>();
    deep->SetName("x");
    auto later = Named("x");
    branch->Add(deep);
    root->Add(branch);
    root->Add(later);

    EXPECT_EQ(root->Q("x"), root);
    // The search starts at the element it is called on, but this one has another name, so its
    // child is the first match.
    EXPECT_EQ(branch->Q("x"), deep);
    // A type filter skips elements of the right name but another type.
    EXPECT_EQ(root->Q<Label>("x"), deep);
    EXPECT_EQ(root->Q("missing"), nullptr);
    // Depth first shows in the order: `deep` comes before `later` although it sits a level lower.
    EXPECT_EQ(root->Query("x"), (std::vector<std::shared_ptr<Element>> { root, deep, later }));
    EXPECT_EQ(root->Query<Label>("x").size(), 1u);
}

TEST(ElementClasses, AddRemoveToggleKeepOrderWithoutDuplicates)
{
    auto element = Element::Create();
    element->AddClass("a");
    element->AddClass("b");
    // Adding a class again neither repeats it nor moves it to the end.
    element->AddClass("a");
    EXPECT_EQ(element->Classes(), (std::vector<std::string> { "a", "b" }));
    // Toggling removes a, which is present, and appends c, which is not.
    element->ToggleClass("a");
    element->ToggleClass("c");
    EXPECT_EQ(element->Classes(), (std::vector<std::string> { "b", "c" }));
    element->RemoveClass("b");
    EXPECT_FALSE(element->HasClass("b"));
    EXPECT_TRUE(element->HasClass("c"));
}

TEST(ElementDocument, IsKnownOnlyWhileInTheTree)
{
    auto document = UIDocument::Create({ 1080, 2340 });
    auto parent = Element::Create();
    auto child = Element::Create();
    parent->Add(child);
    EXPECT_EQ(child->Document(), nullptr);
    // Only the parent is added, yet the child must know the document too, and forget it when the
    // parent leaves.
    document->Root()->Add(parent);
    EXPECT_EQ(child->Document(), document);
    parent->RemoveFromHierarchy();
    EXPECT_EQ(child->Document(), nullptr);
}

TEST(ElementResolvedStyle, ResolvesPercentagesAndKeepsOpacityUnclamped)
{
    auto parent = Element::Create();
    auto child = Element::Create();
    parent->Add(child);
    // The rectangles are set directly in place of a layout, to give the percentages known sizes to
    // resolve against.
    parent->SetLayoutRect({ 0, 0, 400, 800 });
    child->SetLayoutRect({ 10, 20, 200, 100 });
    child->Style().MarginLeft = Length::Percent(10);
    child->Style().Translate = Translation { Length::Px(5), Length::Percent(110), 0 };
    child->Style().Opacity = 100;

    const ResolvedStyle resolved = child->Resolved();
    EXPECT_FLOAT_EQ(resolved.Width, 200);
    EXPECT_FLOAT_EQ(resolved.Height, 100);
    // A margin's percentage is of the parent's width: 10% of 400 is 40.
    EXPECT_FLOAT_EQ(resolved.MarginLeft, 40);
    EXPECT_FLOAT_EQ(resolved.Translate.X, 5);
    // A translation's percentage is of the element's own size: 110% of its height of 100 is 110,
    // where the parent's 800 would give 880.
    EXPECT_FLOAT_EQ(resolved.Translate.Y, 110);
    EXPECT_FLOAT_EQ(resolved.Opacity, 100);
    // An element with no parent, rectangle or style set resolves to full opacity.
    EXPECT_FLOAT_EQ(Element::Create()->Resolved().Opacity, 1);
}

} // namespace
