/*
 * Checks the events and notifications of the basic controls. Toggle and DropDown raise a
 * ChangeEvent with the old and new value when SetValue really changes something; Button turns
 * clicks into OnClicked, and Label reports text changes through OnPropertyChanged. Elements are
 * built directly and used without a document, since none of this needs a layout.
 */
#include "Platform/UI/Button.h"
#include "Platform/UI/ChangeEvent.h"
#include "Platform/UI/ClickEvent.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Platform::UI;

TEST(Toggle, ClickInvertsAndEveryChangeCarriesPreviousAndNew)
{
    auto row = Element::Create();
    auto toggle = Element::Create<Toggle>();
    row->Add(toggle);
    std::vector<std::pair<bool, bool>> changes;
    toggle->RegisterCallback<ChangeEvent<bool>>([&](ChangeEvent<bool>& e) { changes.emplace_back(e.PreviousValue(), e.NewValue()); });
    // The change also bubbles to the row.
    int rowChanges = 0;
    row->RegisterCallback<ChangeEvent<bool>>([&](ChangeEvent<bool>&) { ++rowChanges; });

    ClickEvent click;
    toggle->SendEvent(click);
    EXPECT_TRUE(toggle->Value());
    // The click has already set the value to true, so this raises nothing. The next line gives the
    // second and last change, and SetValueWithoutNotify then changes the value silently.
    toggle->SetValue(true);
    toggle->SetValue(false);
    toggle->SetValueWithoutNotify(true);
    EXPECT_TRUE(toggle->Value());
    EXPECT_EQ(changes, (std::vector<std::pair<bool, bool>> { { false, true }, { true, false } }));
    EXPECT_EQ(rowChanges, 2);

    // A click on the row beside the toggle does not reach it.
    ClickEvent besides;
    // The event bubbles up from the row, not down into its children, so the value stays true.
    row->SendEvent(besides);
    EXPECT_TRUE(toggle->Value());
}

TEST(DropDown, ValueChangesCarryPreviousAndNewText)
{
    auto dropDown = Element::Create<DropDown>();
    dropDown->SetChoices({ "Dark", "Light" });
    // Gives the starting value without an event, so "Dark" is the previous value of the first
    // recorded change.
    dropDown->SetValueWithoutNotify("Dark");
    std::vector<std::pair<std::string, std::string>> changes;
    dropDown->RegisterCallback<ChangeEvent<std::string>>(
        [&](ChangeEvent<std::string>& e) { changes.emplace_back(e.PreviousValue(), e.NewValue()); });
    // A callback for another value type does not run.
    dropDown->RegisterCallback<ChangeEvent<bool>>([&](ChangeEvent<bool>&) { ADD_FAILURE(); });

    dropDown->SetValue("Light");
    // Setting the current value again raises no event, so three calls give two changes.
    dropDown->SetValue("Light");
    dropDown->SetValue("Dark");
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>> { { "Dark", "Light" }, { "Light", "Dark" } }));
}

TEST(Button, RaisesClickedForClicksOnItOrItsChildren)
{
    auto button = Element::Create<Button>();
    auto icon = Element::Create();
    button->Add(icon);
    int clicked = 0;
    button->OnClicked.Subscribe([&] { ++clicked; });
    ClickEvent onButton;
    button->SendEvent(onButton);
    ClickEvent onIcon;
    // The icon has no click callback of its own; its click reaches the button by bubbling.
    icon->SendEvent(onIcon);
    EXPECT_EQ(clicked, 2);
}

TEST(Label, AnnouncesOnlyRealTextChanges)
{
    auto label = Element::Create<Label>();
    std::vector<std::string> announced;
    // The property name arrives as a view, so it is copied into a string that the test can keep.
    label->OnPropertyChanged.Subscribe([&](std::string_view property) { announced.emplace_back(property); });
    label->SetText("Hello");
    label->SetText("Hello");
    EXPECT_EQ(label->Text(), "Hello");
    EXPECT_EQ(announced, (std::vector<std::string> { "text" }));
}

} // namespace
