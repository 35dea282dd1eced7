#pragma once

#include "UserInterface/Core/Signal.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace KelvarraUI {

// A signal whose value is recomputed whenever one of its sources changes. The recompute runs among the
// source's OnChangedUntyped handlers, so it follows every OnChanged and OnChangedWithPrev handler of
// that source. Only the listed sources trigger a recompute, whatever the function reads. A direct set
// stays until the next source change.
template <typename T>
class ComputedSignal : public Signal<T> {
public:
    using Compute = std::function<T()>;

    ComputedSignal(Compute compute, std::initializer_list<std::reference_wrapper<Signal<>>> sources)
        : Signal<T>(compute())
    {
        Follow(std::move(compute), { sources.begin(), sources.end() });
    }

    ComputedSignal(Compute compute, const std::vector<std::shared_ptr<Signal<>>>& sources)
        : Signal<T>(compute())
    {
        std::vector<std::reference_wrapper<Signal<>>> references;
        for (const auto& source : sources) {
            references.emplace_back(*source);
        }
        Follow(std::move(compute), references);
    }

    // The sources may outlive this signal: their recompute handler must not reach a destroyed one,
    // not even from a raise that took its handler list before this signal went.
    ~ComputedSignal() override
    {
        *_alive = false;
        for (auto& subscription : _sourceSubscriptions) {
            subscription.Unsubscribe();
        }
    }

private:
    void Follow(Compute compute, const std::vector<std::reference_wrapper<Signal<>>>& sources)
    {
        if (sources.empty()) {
            return;
        }
        // One handler for all sources; the sources' handler lists share it.
        auto recompute = std::make_shared<const std::function<void()>>(
            [this, alive = _alive, compute = std::move(compute)] {
                if (*alive) {
                    this->SetValue(compute());
                }
            });
        for (Signal<>& source : sources) {
            _sourceSubscriptions.push_back(source.SubscribeUntyped([recompute] { (*recompute)(); }));
        }
    }

    std::vector<Platform::EventSubscription> _sourceSubscriptions;
    // Cleared by the destructor; the recompute handler shares it.
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
};

} // namespace KelvarraUI
