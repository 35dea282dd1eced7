// The preferences file as other processes leave it: a writer killed at any moment, two writers at once.
#include "TemporaryFolder.h"

#include "Platform/Services/FilePreferences.h"
#include "Support/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Platform::FilePreferences;

// Every key of a state follows its generation, so a file mixed from two states shows.
void WriteState(FilePreferences& store, const std::string& writer, int generation)
{
    store.SetString("Writer", writer);
    store.SetInt("Generation", generation);
    store.SetInt("SkipTutorial", generation % 2);
    store.SetFloat("Volume", static_cast<float>(generation) * 0.5f);
    // Files of many lengths, so a cut or a mix lands anywhere.
    store.SetString("Note", writer + std::string(static_cast<std::size_t>(generation % 300), 'n') + std::to_string(generation));
    store.Flush();
}

struct State {
    std::string Writer;
    int Generation { 0 };
};

// The state the store holds when it is one whole state; the trace tells what was found otherwise.
std::optional<State> WholeState(const FilePreferences& store)
{
    const State state { store.GetString("Writer", "").value_or(""), store.GetInt("Generation", -1) };
    const std::string note = state.Writer + std::string(static_cast<std::size_t>(state.Generation % 300), 'n') + std::to_string(state.Generation);
    const bool whole = state.Generation >= 1 && store.GetInt("SkipTutorial", -1) == state.Generation % 2
        && store.GetFloat("Volume", -1.0f) == static_cast<float>(state.Generation) * 0.5f && store.GetString("Note", "") == note;
    return whole ? std::optional(state) : std::nullopt;
}

// A child process that runs the body and never returns into the test program.
pid_t Spawn(const std::function<void()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            body();
        } catch (...) {
            code = 3;
        }
        std::_Exit(code);
    }
    return child;
}

int Temporaries(const fs::path& folder)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().starts_with("preferences.json.tmp") ? 1 : 0;
    }
    return count;
}

// How long one save takes here and now (disks and loads differ).
std::chrono::microseconds SaveTime()
{
    constexpr int Saves = 20;
    Testing::TemporaryFolder folder;
    FilePreferences store(folder.Path());
    const auto start = std::chrono::steady_clock::now();
    for (int generation = 1; generation <= Saves; ++generation) {
        WriteState(store, "timing", generation);
    }
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / Saves;
}

TEST(PreferencesProcesses, AWriterKilledAtAnyMomentLeavesAWholeEarlierOrLaterState)
{
    constexpr int Kills = 300;
    Testing::TemporaryFolder folder;
    std::mt19937 random(16);
    // Anywhere in the first few saves of the writer's loop.
    std::uniform_int_distribution<long> moment(0, 3 * std::max<long>(SaveTime().count(), 100));
    int generation = 0;
    int killedMidway = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = Spawn([&] {
            // It goes on from what it finds, as the app does after a restart.
            FilePreferences store(folder.Path());
            ::close(ready[0]);
            if (::write(ready[1], "r", 1) != 1) {
                throw std::runtime_error("the test is gone");
            }
            for (int next = store.GetInt("Generation", 0) + 1;; ++next) {
                WriteState(store, "child", next);
            }
        });
        ASSERT_GT(child, 0);
        ::close(ready[1]);
        char started = 0;
        const bool loops = ::read(ready[0], &started, 1) == 1;
        ::close(ready[0]);
        if (loops) {
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(loops && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own, status " << status;

        killedMidway += Temporaries(folder.Path()) > 0 ? 1 : 0;
        Testing::LogCapture log;
        const FilePreferences store(folder.Path());
        ASSERT_THAT(log.Texts(), testing::ElementsAre()) << "after kill " << kill;
        if (generation == 0 && !fs::exists(folder.Path() / "preferences.json")) {
            continue;
        }
        const auto state = WholeState(store);
        ASSERT_TRUE(state) << "after kill " << kill << " the file holds no whole state";
        ASSERT_GE(state->Generation, generation) << "after kill " << kill << " the file went back to an older state";
        generation = state->Generation;
    }
    // How many saves a kill lets through depends on the machine's load; that some went through and some
    // kills landed amid a save is what shows the kills tested anything.
    EXPECT_GT(generation, 0) << "no writer ever finished a save";
    EXPECT_GT(killedMidway, 0) << "no kill landed in the middle of a save";
    // Each kill may leave its temporary file; the next save clears them.
    EXPECT_LE(Temporaries(folder.Path()), 1);
}

TEST(PreferencesProcesses, TwoWritersAtOnceNeverLeaveAMixedFile)
{
    constexpr int Saves = 200;
    Testing::TemporaryFolder folder;
    const fs::path file = folder.Path() / "preferences.json";
    pid_t writers[2] = {};
    for (int w = 0; w < 2; ++w) {
        const std::string name = w == 0 ? "first" : "second";
        writers[w] = Spawn([&] {
            FilePreferences store(folder.Path());
            for (int generation = 1; generation <= Saves; ++generation) {
                WriteState(store, name, generation);
            }
        });
        ASSERT_GT(writers[w], 0);
    }

    // Every file a reader can find while they write is one whole state.
    int running = 2;
    int reads = 0;
    while (running > 0) {
        for (pid_t& writer : writers) {
            int status = 0;
            if (writer > 0 && ::waitpid(writer, &status, WNOHANG) == writer) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
                writer = 0;
                --running;
            }
        }
        // Once there, the file is only ever replaced.
        if (!fs::exists(file)) {
            continue;
        }
        const std::string text = Testing::TemporaryFolder::Read(file);
        Testing::TemporaryFolder snapshot;
        Testing::TemporaryFolder::Write(snapshot.Path() / "preferences.json", text);
        Testing::LogCapture log;
        const FilePreferences store(snapshot.Path());
        ASSERT_THAT(log.Texts(), testing::ElementsAre()) << "read " << reads;
        ASSERT_TRUE(WholeState(store)) << "read " << reads << " found a mixed file:\n" << text;
        ++reads;
    }
    EXPECT_GT(reads, 0);

    const FilePreferences store(folder.Path());
    const auto last = WholeState(store);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Generation, Saves) << "the last save of one of them";
    EXPECT_EQ(Temporaries(folder.Path()), 0);
}

} // namespace
