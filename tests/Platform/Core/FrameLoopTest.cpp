/*
 * Checks the frame loop through components that write each hook call into a shared journal, so
 * that a test can compare the exact sequence. Step drives the frames, and Take empties the journal
 * between stages. The tests cover hook order, deferred and immediate destruction, activation,
 * component lookup, batched creation, single instances, scene replacement, hook exceptions and
 * frame time.
 */
#include "LoopFixture.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneObject.h"
#include "Platform/Core/SingleInstance.h"
#include "Support/LogCapture.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Platform::GameObject;
using Platform::SceneObject;
using Journal = std::vector<std::string>;

// Writes "<name>:<hook>" for each hook it receives. The journal is shared with the fixture, so
// entries made during destruction can still be read afterwards.
class Recorder : public SceneObject {
public:
    Recorder(std::string name, std::shared_ptr<Journal> journal) : _name(std::move(name)), _journal(std::move(journal)) { }

    // Optional; runs inside OnFrame after "frame" is written, so whatever the action causes
    // appears later in the journal. An exception from it leaves OnFrame itself.
    std::function<void(Recorder&)> OnFrameAction;

protected:
    void OnCreated() override { Write("created"); }
    void OnFirstFrame() override { Write("first"); }
    void OnFrame() override
    {
        Write("frame");
        if (OnFrameAction) {
            OnFrameAction(*this);
        }
    }
    void OnAfterFrame() override { Write("after"); }
    void OnDestroyed() override { Write("destroyed"); }

private:
    void Write(const std::string& hook) { _journal->push_back(_name + ":" + hook); }

    std::string _name;
    std::shared_ptr<Journal> _journal;
};

class FrameLoop : public Testing::LoopFixture {
protected:
    // OnCreated runs during AddComponent, so "created" is already in the journal when this
    // returns, unless the call is made inside AddTogether.
    std::shared_ptr<Recorder> Make(const std::string& name)
    {
        return GameObject::Create(name)->AddComponent<Recorder>(name, Log);
    }
    // Empties the vector in place of swapping the pointer, because the recorders hold the same
    // vector and must go on writing to it.
    Journal Take() { return std::exchange(*Log, {}); }

    std::shared_ptr<Journal> Log { std::make_shared<Journal>() };
};

TEST_F(FrameLoop, HooksRunInFrameOrderAndDestroyTakesEffectAtTheEndOfTheFrame)
{
    auto a = Make("a");
    auto b = Make("b");
    std::vector<std::string> events;
    Loop().OnFrameBegin.Subscribe([&] { Log->push_back("begin"); });
    Loop().OnFrameEnd.Subscribe([&] { Log->push_back("end"); });
    EXPECT_EQ(Take(), (Journal { "a:created", "b:created" }));

    // Each phase passes over all objects before the next phase begins, and "first" comes ahead of
    // "frame" within the same step.
    Loop().Step();
    EXPECT_EQ(Take(), (Journal { "begin", "a:first", "b:first", "a:frame", "b:frame", "a:after", "b:after", "end" }));

    // Destroyed by a per-frame call: b gets nothing more in this frame, and goes after OnFrameEnd.
    a->OnFrameAction = [&](Recorder&) { b->Holder()->Destroy(); };
    Loop().Step();
    EXPECT_EQ(Take(), (Journal { "begin", "a:frame", "a:after", "end", "b:destroyed" }));
    EXPECT_TRUE(b->IsDestroyed());
    EXPECT_EQ(Loop().GameObjects().size(), 1u);

    // Added during a frame: created at once, first frame in the next one.
    a->OnFrameAction = [&](Recorder&) {
        a->OnFrameAction = nullptr;
        Make("c");
    };
    Loop().Step();
    Loop().Step();
    EXPECT_EQ(Take(), (Journal { "begin", "a:frame", "c:created", "a:after", "end", "begin", "c:first", "a:frame", "c:frame",
                          "a:after", "c:after", "end" }));
}

TEST_F(FrameLoop, InactiveObjectsGetNoFrameCallsAndStartWhenActivated)
{
    auto a = Make("a");
    // Deactivated before any step, so the first-frame hook is still due; it is postponed until
    // activation, not lost.
    a->Holder()->SetActive(false);
    Take();
    Steps(2);
    EXPECT_TRUE(Take().empty());
    a->Holder()->SetActive(true);
    Loop().Step();
    EXPECT_EQ(Take(), (Journal { "a:first", "a:frame", "a:after" }));
}

TEST_F(FrameLoop, ComponentsFindEachOtherOnTheirHolder)
{
    struct Other : SceneObject { };
    auto holder = GameObject::Create("holder");
    auto recorder = holder->AddComponent<Recorder>("r", Log);
    EXPECT_EQ(recorder->GetComponent<Other>(), nullptr);
    auto other = holder->AddComponent<Other>();
    EXPECT_EQ(recorder->GetComponent<Other>(), other);
    EXPECT_EQ(other->GetComponent<Recorder>(), recorder);
    // Lookup by a base type matches both components, and the one added first is returned.
    EXPECT_EQ(other->GetComponent<SceneObject>(), recorder);
    EXPECT_EQ(other->Holder()->Name(), "holder");
}

TEST_F(FrameLoop, AddTogetherRunsCreationsAfterTheBatchIsWired)
{
    struct Wired : SceneObject {
        // Weak, because two peers holding each other strongly would never be freed.
        std::weak_ptr<Wired> Peer;
        bool SawPeer { false };
        void OnCreated() override { SawPeer = !Peer.expired(); }
    };
    std::shared_ptr<Wired> first;
    std::shared_ptr<Wired> second;
    Loop().AddTogether([&] {
        first = GameObject::Create("1")->AddComponent<Wired>();
        second = GameObject::Create("2")->AddComponent<Wired>();
        first->Peer = second;
        second->Peer = first;
        // Both peers are wired by now, yet the flag is still false: OnCreated is held back until
        // the batch function returns. Run inside AddComponent, it would have found no peer.
        EXPECT_FALSE(first->SawPeer);
    });
    EXPECT_TRUE(first->SawPeer);
    EXPECT_TRUE(second->SawPeer);
}

// The single-instance pattern of the app's managers: a second one destroys itself at creation.
class Manager : public SceneObject, public Platform::SingleInstance<Manager> {
protected:
    // A failed claim destroys the holder while the component is still being added. AddComponent
    // nevertheless returns the component, which lets the test ask whether it is destroyed.
    void OnCreated() override
    {
        if (!ClaimInstance(SharedAs<Manager>())) {
            Holder()->DestroyImmediate();
        }
    }
};

TEST_F(FrameLoop, SingleInstanceKeepsTheFirstAndIsAbsentOnceItIsDestroyed)
{
    auto first = GameObject::Create("first")->AddComponent<Manager>();
    auto second = GameObject::Create("second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_TRUE(second->IsDestroyed());

    // Destroy only marks the object; the end of the next step carries it out. Until then the
    // instance counts as present, and afterwards the claim is free again, even though the test
    // still holds a pointer to the old one.
    first->Holder()->Destroy();
    EXPECT_EQ(Manager::Instance(), first) << "still live until the end of the frame";
    Loop().Step();
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_NE(first, nullptr) << "absent although the object is still referenced";

    auto third = GameObject::Create("third")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), third);
}

TEST_F(FrameLoop, ReplacingTheSceneKeepsOnlyTheMarkedObjects)
{
    auto kept = Make("kept");
    auto dropped = Make("dropped");
    kept->Holder()->KeepAcrossSceneLoads();
    Take();
    // Unlike Destroy, this acts at once: the hook is in the journal without a step.
    Loop().DestroyAllNotSurviving();
    EXPECT_EQ(Take(), (Journal { "dropped:destroyed" }));
    EXPECT_FALSE(kept->IsDestroyed());
    EXPECT_EQ(Loop().GameObjects().size(), 1u);
}

TEST_F(FrameLoop, AThrowingHookIsLoggedAndTheFrameGoesOn)
{
    Testing::LogCapture log;
    auto a = Make("a");
    auto b = Make("b");
    // Gets the first-frame hooks out of the way, so that the next step shows only the per-frame
    // calls.
    Loop().Step();
    Take();
    a->OnFrameAction = [](Recorder&) { throw std::runtime_error("hook failed"); };
    Loop().Step();
    // The exception costs only the rest of that one hook. The loop goes on to b and still calls
    // the after-frame hook of a.
    EXPECT_EQ(Take(), (Journal { "a:frame", "b:frame", "a:after", "b:after" }));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Level, Platform::LogLevel::Error);
    // The message names the class, the hook, the exception type with dots for "::", and the
    // exception text.
    EXPECT_NE(log.Lines()[0].Text.find("Recorder.OnFrame threw: std.runtime_error: hook failed"), std::string::npos)
        << log.Lines()[0].Text;
}

TEST_F(FrameLoop, AddingToADestroyedObjectIsAFault)
{
    auto holder = GameObject::Create("gone");
    // Destroyed at once, so the following call meets an object that is already gone, not one
    // merely marked.
    holder->DestroyImmediate();
    EXPECT_THROW(holder->AddComponent<Recorder>("x", Log), std::logic_error);
}

TEST_F(FrameLoop, TimeFollowsTheClockFrameByFrame)
{
    EXPECT_EQ(Platform::Time::FrameCount(), 0);
    StepAfter(0.5);
    EXPECT_EQ(Platform::Time::FrameCount(), 1);
    EXPECT_FLOAT_EQ(Platform::Time::UnscaledTime(), 0.5f);
    // The first frame has no predecessor to measure from, so its delta is zero although the clock
    // stood at 0.5.
    EXPECT_FLOAT_EQ(Platform::Time::DeltaTime(), 0.0f);
    StepAfter(0.25);
    EXPECT_EQ(Platform::Time::FrameCount(), 2);
    EXPECT_FLOAT_EQ(Platform::Time::DeltaTime(), 0.25f);
    // Moves the clock without a step. Frame time stays at 0.5 + 0.25 = 0.75, while real time reads
    // the clock directly and gives 0.875.
    Clock->Advance(0.125);
    EXPECT_FLOAT_EQ(Platform::Time::UnscaledTime(), 0.75f) << "frame time holds within a frame";
    EXPECT_DOUBLE_EQ(Platform::Time::RealtimeSinceStartup(), 0.875) << "real time does not";
}

} // namespace
