/*
 * Answers two kinds of question about a plaque category: what it shows and which one lies next to
 * it. Texts and pictures come from the Categories table through Find, while the paging order comes
 * from the enum's name entries, sorted once into Values. A new category therefore needs both a
 * name entry and a table row: with the entry alone, Next would page to it but its texts would be
 * empty.
 */
#include "UserInterface/Kelvarra/Components/MoreInformationPageExtensions.h"

#include <algorithm>
#include <cstddef>

namespace KelvarraUI {

namespace {

// The pointers refer to string literals, so a row owns nothing and the table can be constexpr.
struct Category {
    MoreInformationPage Page;
    const char* Image;
    const char* Description;
};

constexpr Category Categories[] = {
    { MoreInformationPage::Industrial, "industrial-plaque",
        "Vintage red plaques indicate stories of past industrial activities and landscapes created by industry. Post are "
        "located at sites of historic interest, often sites have little tangible traces of their history remaining, however "
        "all have a story to tell about the role they played in the past and their value for today and tomorrow." },
    { MoreInformationPage::Agricultural, "agricultural-plaque",
        "Vintage green plaques indicate stories of past agricultural activities and landscapes created by cropping and "
        "farming. Post are located at sites of historic interest, where passers-by will discover stories of innovation and "
        "resilience as well as the living and working conditions of men and women involved in our agricultural past." },
    { MoreInformationPage::Cultural, "cultural-plaque",
        "Vintage blue plaques indicate stories about the early peoples who lived and worked on the Orrin Plains, and how "
        "their endeavours helped shape the cultural landscape of today. Posts are located at sites of historic interest, "
        "waiting to tell forgotten stories about the people who improved the lives of many through their contributions to "
        "society." },
};

// Matches on the Page field and not on the row's position, so rows may stand in any order. Null
// means that no row has this value, as for a number cast to the enum.
const Category* Find(MoreInformationPage page)
{
    const auto it = std::find_if(std::begin(Categories), std::end(Categories), [page](const Category& c) { return c.Page == page; });
    return it == std::end(Categories) ? nullptr : &*it;
}

std::vector<MoreInformationPage> AllValues()
{
    std::vector<MoreInformationPage> values;
    for (const auto& [page, name] : Platform::EnumNames<MoreInformationPage>::Entries) {
        values.push_back(page);
    }
    // Paging follows the enumerators' numbers, whatever order the name entries are written in.
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace

// Filled during static initialisation, so Next must not be called from another file's static
// initialiser, which may run earlier.
const std::vector<MoreInformationPage> MoreInformationPageExtensions::Values = AllValues();

std::optional<MoreInformationPage> MoreInformationPageExtensions::Next(MoreInformationPage page, Direction direction)
{
    const auto it = std::find(Values.begin(), Values.end(), page);
    if (it == Values.end()) {
        return std::nullopt;
    }
    // The direction's number is itself the step. From Cultural at index 2 a step of 1 gives 3, the
    // size, hence none; from Industrial a step of -1 gives -1. The sum is signed, which lets the
    // test below see it.
    const auto index = (it - Values.begin()) + static_cast<int>(direction);
    if (index < 0 || index >= static_cast<std::ptrdiff_t>(Values.size())) {
        return std::nullopt;
    }
    return Values[static_cast<std::size_t>(index)];
}

std::string MoreInformationPageExtensions::GetDescription(MoreInformationPage page)
{
    const Category* category = Find(page);
    // Both branches become std::string, so a missing row yields an empty text and no null pointer
    // reaches the string.
    return category ? category->Description : std::string();
}

std::string MoreInformationPageExtensions::GetImage(MoreInformationPage page)
{
    const Category* category = Find(page);
    return category ? category->Image : std::string();
}

std::string MoreInformationPageExtensions::ToString(MoreInformationPage page)
{
    // The lookup comes first, so a value without a row gives the empty text whatever EnumName
    // would make of it.
    return Find(page) ? Platform::EnumName(page) : std::string();
}

} // namespace KelvarraUI
