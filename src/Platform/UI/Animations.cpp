/*
 * Keeps the list of running value animations and advances them once per update. Start only adds to
 * the list; Update and UpdateFrame both go through Advance, which sets values and then drops what
 * has finished. Stopping merely marks an animation, and the list is pruned later.
 */
#include "Platform/UI/Animations.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/UI/Element.h"

#include <exception>
#include <fmt/format.h>
#include <vector>

namespace Platform::UI {

namespace {

// Shares ownership, so an animation keeps running when the caller drops the pointer that Start
// returned.
std::vector<std::shared_ptr<ValueAnimation>>& Running()
{
    static std::vector<std::shared_ptr<ValueAnimation>> running;
    return running;
}

} // namespace

std::shared_ptr<ValueAnimation> Animations::Start(
    const std::shared_ptr<Element>& element, float from, float to, int durationMs, ValueAnimation::Setter setter)
{
    std::shared_ptr<ValueAnimation> animation(new ValueAnimation(element, from, to, durationMs / 1000.0, std::move(setter)));
    animation->_startFrame = Time::FrameCount();
    Running().push_back(animation);
    return animation;
}

void Animations::Update(float deltaSeconds) { Advance(deltaSeconds, std::nullopt); }

void Animations::UpdateFrame() { Advance(Time::DeltaTime(), Time::FrameCount()); }

void Animations::Advance(float deltaSeconds, std::optional<int> frame)
{
    // Walk a copy: setters and completion callbacks may start or stop animations.
    const auto current = Running();
    for (const auto& animation : current) {
        try {
            // Update passes no frame, which equals no start frame, so there every animation gets
            // the full delta.
            animation->Advance(frame == animation->_startFrame ? 0.0f : deltaSeconds);
        } catch (const std::exception& error) {
            // One throwing callback ends its own animation only; the others in the copy still
            // advance.
            animation->Stop();
            Log::Error(fmt::format("A value animation's callback threw and the animation was stopped: {}", error.what()));
        }
    }
    // Prunes the live list rather than the copy, so animations started by callbacks stay in it.
    std::erase_if(Running(), [](const auto& animation) { return !animation->IsRunning(); });
}

void Animations::StopWithin(const Element& subtree)
{
    // Nothing is erased here, as that would invalidate this loop's iterators.
    for (const auto& animation : Running()) {
        if (const auto element = animation->_element.lock(); element && subtree.Contains(*element)) {
            animation->Stop();
        }
    }
}

std::size_t Animations::RunningCount()
{
    std::erase_if(Running(), [](const auto& animation) { return !animation->IsRunning(); });
    return Running().size();
}

} // namespace Platform::UI
