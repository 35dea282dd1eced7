/*
 * Tests signals that load their value from a preference store when constructed and write and flush
 * it on each change. The fixture installs an in-memory store as the current preferences for the
 * length of one test, and the tests seed it through SetEntries and inspect its entries or its
 * operation log. Seeding has to come before the signal is constructed, since a live signal does
 * not follow later changes of the store. Strategies for further types are registered statically,
 * and the fixture does not undo them after a test.
 */
#include "UserInterface/Core/ComputedSignal.h"
#include "UserInterface/Core/PersistentSignal.h"

#include "Platform/Services/MemoryPreferences.h"
#include "Platform/Services/Preferences.h"

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using KelvarraUI::ComputedSignal;
using KelvarraUI::PersistentSignal;
using Platform::MemoryPreferences;
using Kind = MemoryPreferences::Operation::Kind;
using Text = std::optional<std::string>;

// A type without a strategy of its own, used to provoke the unsupported type error.
struct Mood {
    int Level { 0 };
    bool operator==(const Mood&) const = default;
};

class PersistentSignalTest : public ::testing::Test {
protected:
    // Install hands back the store that was current before, which TearDown needs to restore it.
    void SetUp() override { _previous = Platform::Preferences::Install(Store); }
    void TearDown() override { Platform::Preferences::Install(_previous); }

    // The store's operations as text, "write Key=value" or "flush".
    std::vector<std::string> Log() const
    {
        std::vector<std::string> log;
        for (const auto& operation : Store->Operations()) {
            // Anything that is not a flush is shown as a write.
            log.push_back(operation.What == Kind::Flush ? "flush" : "write " + operation.Key + "=" + ToText(operation.Written));
        }
        return log;
    }

    // Strings get quotes so that a stored text '1' can be told from the integer 1 in logs and
    // failure messages. A value that is neither int nor float must be a string, or std::get
    // throws.
    static std::string ToText(const MemoryPreferences::Value& value)
    {
        if (const int* i = std::get_if<int>(&value)) {
            return std::to_string(*i);
        }
        if (const float* f = std::get_if<float>(&value)) {
            return std::to_string(*f);
        }
        return "'" + std::get<std::string>(value) + "'";
    }

    // Created with the fixture object, so it exists before SetUp installs it. GoogleTest builds a
    // new fixture for each test, which gives each one an empty store and log.
    std::shared_ptr<MemoryPreferences> Store { std::make_shared<MemoryPreferences>() };

private:
    std::shared_ptr<Platform::IPreferences> _previous;
};

TEST_F(PersistentSignalTest, AnAbsentKeyLoadsTheDefaultAndWritesNothing)
{
    PersistentSignal<bool> skip("SkipTutorial", false);
    PersistentSignal<Text> title("Title", std::nullopt);
    EXPECT_FALSE(skip.Value());
    EXPECT_EQ(title.Value(), std::nullopt);
    // Falling back to the default does not put it into the store, so the key stays absent.
    EXPECT_TRUE(Store->Entries().empty());
    EXPECT_TRUE(Store->Operations().empty());
}

TEST_F(PersistentSignalTest, ABoolLoadsTrueOnlyFromTheIntegerOne)
{
    struct Case {
        std::optional<MemoryPreferences::Value> Stored;
        bool Default;
        bool Loaded;
    };
    // The rows with 0, 2 and -1 have a default of true and still load false: an integer entry
    // overrides the default, and being nonzero is not enough.
    const Case cases[] = {
        { 1, false, true },
        { 1, true, true },
        { 0, true, false },
        { 2, true, false },
        { -1, true, false },
        { std::nullopt, true, true },
        // Another kind of value under the key: the store passes the default along.
        { std::string("1"), true, true },
    };
    for (const Case& c : cases) {
        // Without this, the row that stores nothing would find the Flag entry of the row before
        // it.
        Store->SetEntries({});
        if (c.Stored) {
            Store->SetEntries({ { "Flag", *c.Stored } });
        }
        PersistentSignal<bool> flag("Flag", c.Default);
        EXPECT_EQ(flag.Value(), c.Loaded) << (c.Stored ? ToText(*c.Stored) : "absent") << " default " << c.Default;
    }
}

TEST_F(PersistentSignalTest, AChangeIsWrittenAndFlushedBeforeAnyOtherHandler)
{
    PersistentSignal<bool> visited("HasVisitedScanPage", false);
    std::vector<std::vector<std::string>> seenByHandlers;
    // Copies the whole log at the moment the handler runs, so the snapshot shows whether the write
    // and flush had already happened.
    visited.OnChanged.Subscribe([&](bool) { seenByHandlers.push_back(Log()); });
    // Its recompute is itself a handler of visited, so its own handler checks the same order one
    // step further down the chain.
    ComputedSignal<bool> notVisited([&] { return !visited.Value(); }, { visited });
    notVisited.OnChanged.Subscribe([&](bool) { seenByHandlers.push_back(Log()); });

    visited.SetValue(true);
    const std::vector<std::string> written { "write HasVisitedScanPage=1", "flush" };
    EXPECT_EQ(seenByHandlers, (std::vector<std::vector<std::string>> { written, written }));
    EXPECT_FALSE(notVisited.Value());

    // Setting an equal value is no change, so nothing more is written or flushed.
    visited.SetValue(true);
    EXPECT_EQ(Log(), written);

    visited.SetValue(false);
    EXPECT_EQ(Log(), (std::vector<std::string> { "write HasVisitedScanPage=1", "flush", "write HasVisitedScanPage=0", "flush" }));
}

TEST_F(PersistentSignalTest, EachTypeKeepsItsFormInTheStore)
{
    Store->SetEntries({ { "Count", 3 }, { "Delay", 1.5f }, { "Name", std::string("Mill") } });
    PersistentSignal<int> count("Count", 0);
    PersistentSignal<float> delay("Delay", 0.0f);
    PersistentSignal<Text> name("Name", std::nullopt);
    EXPECT_EQ(count.Value(), 3);
    EXPECT_EQ(delay.Value(), 1.5f);
    EXPECT_EQ(name.Value(), Text("Mill"));

    count.SetValue(-4);
    delay.SetValue(2.25f);
    name.SetValue(std::nullopt);
    EXPECT_EQ(Store->Entries().at("Count"), MemoryPreferences::Value(-4));
    EXPECT_EQ(Store->Entries().at("Delay"), MemoryPreferences::Value(2.25f));
    // An empty optional is written as an empty string; the entry is not removed.
    EXPECT_EQ(Store->Entries().at("Name"), MemoryPreferences::Value(std::string()));
    // One flush for each of the three changes, and none for the loads.
    EXPECT_EQ(Store->FlushCount(), 3);
}

TEST_F(PersistentSignalTest, TwoSignalsOnOneKeyAreIndependent)
{
    PersistentSignal<bool> first("SkipTutorial", false);
    PersistentSignal<bool> second("SkipTutorial", false);
    first.SetValue(true);
    // Second loaded its value before this write and is not told about it.
    EXPECT_FALSE(second.Value());
    // Second still holds false, so this is a change for it and is written, although the store
    // already has 1.
    second.SetValue(true);
    EXPECT_EQ(Log(), (std::vector<std::string> { "write SkipTutorial=1", "flush", "write SkipTutorial=1", "flush" }));

    PersistentSignal<bool> third("SkipTutorial", false);
    EXPECT_TRUE(third.Value());
}

TEST_F(PersistentSignalTest, AnUnsupportedTypeFailsOnceTheKeyHasAnEntry)
{
    const std::string message = "PersistedSignal does not support type 'double'. Supported types: int, float, string, bool.";

    // Without an entry under the key the constructor takes the default and needs no strategy, so
    // the unsupported type goes unnoticed here.
    PersistentSignal<double> ratio("Ratio", 0.5);
    EXPECT_EQ(ratio.Value(), 0.5);
    bool laterHandlerRan = false;
    ratio.OnChanged.Subscribe([&](double) { laterHandlerRan = true; });
    try {
        // The signal takes 0.75 first and only then tries to write. The exception leaves SetValue,
        // so the new value stays, later handlers are skipped and nothing reaches the store.
        ratio.SetValue(0.75);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(error.what(), message);
    }
    EXPECT_EQ(ratio.Value(), 0.75);
    EXPECT_FALSE(laterHandlerRan);
    EXPECT_TRUE(Store->Operations().empty());

    // Now the key has an entry, so construction has to read it and fails.
    Store->SetEntries({ { "Ratio", 1.0f } });
    try {
        PersistentSignal<double> loaded("Ratio", 0.5);
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(error.what(), message);
    }

    Store->SetEntries({ { "Mood", 1 } });
    try {
        PersistentSignal<Mood> mood("Mood", Mood {});
        FAIL() << "no exception";
    } catch (const std::logic_error& error) {
        // The message gives the bare type name, without the enclosing namespace.
        EXPECT_STREQ(error.what(), "PersistedSignal does not support type 'Mood'. Supported types: int, float, string, bool.");
    }
}

struct Level {
    int Value { 0 };
    bool operator==(const Level&) const = default;
};

TEST_F(PersistentSignalTest, ARegisteredStrategyServesOnlyItsOwnType)
{
    // The first function reads and the second writes. Values travel as std::any, so both must cast
    // to exactly Level; the store itself sees a plain int.
    PersistentSignal<Level>::RegisterStrategy<Level>(
        [](const std::string& key, const std::any& defaultValue) -> std::any {
            return Level { Platform::Preferences::Current().GetInt(key, std::any_cast<Level>(defaultValue).Value) };
        },
        [](const std::string& key, const std::any& value) {
            Platform::Preferences::Current().SetInt(key, std::any_cast<Level>(value).Value);
        });
    // Registered in another type's table: Mood stays unsupported.
    PersistentSignal<Level>::RegisterStrategy<Mood>(nullptr, nullptr);

    Store->SetEntries({ { "Level", 4 }, { "Mood", 1 } });
    PersistentSignal<Level> level("Level", Level {});
    EXPECT_EQ(level.Value().Value, 4);
    level.SetValue(Level { 5 });
    // Entries seeded through SetEntries do not appear in the log, so it holds just the one change.
    EXPECT_EQ(Log(), (std::vector<std::string> { "write Level=5", "flush" }));
    EXPECT_THROW(PersistentSignal<Mood>("Mood", Mood {}), std::logic_error);

    // A read that returns another type fails the load.
    PersistentSignal<Level>::RegisterStrategy<Level>(
        [](const std::string&, const std::any&) -> std::any { return 4; }, nullptr);
    // The second registration replaced the first. The key still has an entry, so the read runs,
    // and its int 4 cannot be cast to Level. The null write function is not reached, because
    // loading writes nothing.
    EXPECT_THROW(PersistentSignal<Level>("Level", Level {}), std::bad_any_cast);
}

} // namespace
