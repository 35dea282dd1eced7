#pragma once

#include "Direction.h"
#include "UserInterface/Kelvarra/Components/MoreInformationPage.h"

#include <optional>
#include <string>
#include <vector>

namespace KelvarraUI {

// The plaque categories' texts and pictures, and their order for paging.
class MoreInformationPageExtensions {
public:
    MoreInformationPageExtensions() = delete;

    // Every category, in value order.
    static const std::vector<MoreInformationPage> Values;

    // The neighbour one step in that direction; none past either end (no wrap-around) and for a
    // value that is no category.
    static std::optional<MoreInformationPage> Next(MoreInformationPage page, Direction direction);
    // The texts below are the empty text for a value that is no category.
    static std::string GetDescription(MoreInformationPage page);
    // The picture's name under "Images/" in the resource store.
    static std::string GetImage(MoreInformationPage page);
    static std::string ToString(MoreInformationPage page);
};

} // namespace KelvarraUI
