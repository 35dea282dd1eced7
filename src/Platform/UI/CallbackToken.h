#pragma once

#include <cstdint>

namespace Platform::UI {

// Names one callback registration on an element, so that exactly that one can be removed.
struct CallbackToken {
    std::uint64_t Id { 0 };

    explicit operator bool() const { return Id != 0; }
    friend bool operator==(const CallbackToken&, const CallbackToken&) = default;
};

} // namespace Platform::UI
