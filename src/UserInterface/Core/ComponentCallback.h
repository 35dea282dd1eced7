#pragma once

#include <functional>

namespace KelvarraUI {

class IUIBuilder;

// Runs on a builder right after its component was created, so the caller can go on declaring on it.
using ComponentCallback = std::function<void(IUIBuilder& builder)>;

} // namespace KelvarraUI
