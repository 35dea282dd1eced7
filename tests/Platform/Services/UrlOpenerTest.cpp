/*
 * Checks where UrlOpener::Open sends a link: to an installed function, to standard output, or to
 * an xdg-open program found through PATH. For the last, a shell script placed first in PATH
 * records its arguments in a file that the test waits for. The opener's settings and PATH belong
 * to the whole process, so each test that changes them has them put back.
 */
#include "Platform/Services/TemporaryFolder.h"
#include "Platform/Services/UrlOpener.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::UrlOpener;
using Testing::TemporaryFolder;

class UrlOpenerTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Both settings are static and would carry over into the next test.
        UrlOpener::Install(nullptr);
        UrlOpener::SetPrintOnly(false);
    }
};

TEST_F(UrlOpenerTest, AnInstalledOpenerGetsTheUrlAsGiven)
{
    std::vector<std::string> opened;
    UrlOpener::Install([&](const std::string& url) { opened.push_back(url); });
    UrlOpener::Open("https://kelvarra.example/a b");
    EXPECT_EQ(opened, (std::vector<std::string> { "https://kelvarra.example/a b" }));
}

TEST_F(UrlOpenerTest, PrintOnlyWritesTheUrlOnStandardOutput)
{
    UrlOpener::SetPrintOnly(true);
    testing::internal::CaptureStdout();
    UrlOpener::Open("https://kelvarra.example/stories/old-mill");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "https://kelvarra.example/stories/old-mill\n");
}

// A stand-in for the desktop's opener, found through PATH, that writes down what it was given.
class DesktopOpenerTest : public UrlOpenerTest {
protected:
    void SetUp() override
    {
        const auto script = folder.Path() / "xdg-open";
        // The script writes its argument count, then each argument on its own line. It writes to a
        // .part file and renames it, so the record exists only once it is complete and Recorded
        // can't read half of it.
        TemporaryFolder::Write(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.string() + ".part\"\nmv \"" + record.string()
                + ".part\" \"" + record.string() + "\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        _previousPath = path ? path : "";
        // The folder goes in front, so this script is found before a real xdg-open, while the
        // script itself still finds mv in the rest of PATH.
        setenv("PATH", (folder.Path().string() + ":" + _previousPath).c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", _previousPath.c_str(), 1);
        UrlOpenerTest::TearDown();
    }

    // What the opener wrote, once it has run (bounded wait for the child process).
    std::string Recorded() const
    {
        // At most 500 waits of 20 ms, 10 seconds. If the record never comes, the read gives an
        // empty string and the caller's comparison fails instead of hanging.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return TemporaryFolder::Read(record);
    }

    TemporaryFolder folder;
    // Uses folder, so it must stay declared after it.
    std::filesystem::path record { folder.Path() / "opened.txt" };

private:
    std::string _previousPath;
};

TEST_F(DesktopOpenerTest, StartsTheOpenerWithTheUrlAsItsOnlyArgumentAndNoShell)
{
    // A shell would run the touch and split the text at & and ;. Passed straight on, it arrives as
    // one argument and the file is never made.
    const std::string url = "https://kelvarra.example/?a=1&b=$(touch " + (folder.Path() / "pwned").string() + ");c='d' e";
    UrlOpener::Open(url);
    EXPECT_EQ(Recorded(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pwned"));
}

TEST_F(DesktopOpenerTest, RefusesWhatTheOpenerWouldTakeForAnOption)
{
    Testing::LogCapture log;
    UrlOpener::Open("--help");
    UrlOpener::Open("");
    EXPECT_EQ(log.Count("[UrlOpener] Refused to open"), 2);
    // An accepted link gives Recorded something to wait for.
    UrlOpener::Open("https://kelvarra.example/");
    EXPECT_EQ(Recorded(), "1\nhttps://kelvarra.example/\n") << "only the last one ran";
}

TEST_F(UrlOpenerTest, WithoutAnOpenerInstalledTheUrlIsPrintedWithOneLineSayingWhy)
{
    TemporaryFolder empty;
    const char* path = std::getenv("PATH");
    const std::string previousPath = path ? path : "";
    // With only an empty folder in PATH there is no xdg-open to find. PATH is put back before the
    // checks, since a failed ASSERT leaves the test early.
    setenv("PATH", empty.Path().c_str(), 1);
    Testing::LogCapture log;
    testing::internal::CaptureStdout();
    UrlOpener::Open("https://kelvarra.example/stories/old-mill");
    const std::string printed = testing::internal::GetCapturedStdout();
    setenv("PATH", previousPath.c_str(), 1);

    EXPECT_EQ(printed, "https://kelvarra.example/stories/old-mill\n");
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Level, Platform::LogLevel::Info);
    EXPECT_EQ(lines[0].Text, "[UrlOpener] xdg-open is not installed, so the link is printed instead of opened");
}

} // namespace
