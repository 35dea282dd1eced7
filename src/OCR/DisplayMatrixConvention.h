#pragma once

#include "Platform/Core/EnumName.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace KelvarraAR {

// How the display matrix is read: detected, or forced to the row- or column-vector reading.
enum class DisplayMatrixConvention : std::int32_t {
    Auto = 0,
    RowVector = 1,
    ColumnVector = 2,
};

} // namespace KelvarraAR

template <>
struct Platform::EnumNames<KelvarraAR::DisplayMatrixConvention> {
    static constexpr std::pair<KelvarraAR::DisplayMatrixConvention, std::string_view> Entries[] = {
        { KelvarraAR::DisplayMatrixConvention::Auto, "Auto" },
        { KelvarraAR::DisplayMatrixConvention::RowVector, "RowVector" },
        { KelvarraAR::DisplayMatrixConvention::ColumnVector, "ColumnVector" },
    };
};
