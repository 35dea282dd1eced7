// `kelvarra --window`: the options that go with it and those of the scripted visit it refuses.
#include "app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using Kelvarra::CommandLine;

TEST(WindowCommandLine, TakesItsOwnOptionsAndRefusesTheScriptedVisitsWithAReason)
{
    struct Case {
        std::vector<std::string_view> Arguments;
        CommandLine::Action What;
        std::string ErrorPart;
    };
    // The case with '--scale' ahead of '--window' shows that order does not matter, so the need
    // for '--window' can be judged only once all arguments are read. A scale must be above 0 and
    // at most 4. The nan case matters because nan compares false with every number: a test that
    // only rejects values at or below 0 or above 4 would let it through.
    const Case cases[] = {
        { { "--window" }, CommandLine::Action::Run, "" },
        { { "--window", "--scale=0.4", "--data-dir=/tmp/d", "--gallery-dir=/tmp/g", "--seed=3", "--print-urls" }, CommandLine::Action::Run, "" },
        { { "--scale=0.4", "--window" }, CommandLine::Action::Run, "" },
        { { "--window", "--help" }, CommandLine::Action::Help, "" },
        { { "--window", "--story=Old Mill" }, CommandLine::Action::Fail, "--story chooses the scripted visit's plaque" },
        { { "--window", "--screens=/tmp/s" }, CommandLine::Action::Fail, "--screens pictures the scripted visit's steps" },
        { { "--scale=0.4" }, CommandLine::Action::Fail, "--scale sizes the window; it needs --window" },
        { { "--window", "--scale=0" }, CommandLine::Action::Fail, "--scale needs a number above 0" },
        { { "--window", "--scale=-1" }, CommandLine::Action::Fail, "--scale needs a number above 0" },
        { { "--window", "--scale=5" }, CommandLine::Action::Fail, "--scale needs a number above 0 and at most 4" },
        { { "--window", "--scale=nan" }, CommandLine::Action::Fail, "--scale needs a number" },
        { { "--window", "--scale=0.5x" }, CommandLine::Action::Fail, "--scale needs a number" },
        { { "--window=yes" }, CommandLine::Action::Fail, "Unknown option '--window=yes'" },
    };
    for (const Case& c : cases) {
        const auto result = CommandLine::Parse(c.Arguments);
        // Prints the whole argument list, since most cases begin with '--window' and the first
        // argument would not tell them apart.
        EXPECT_EQ(result.What, c.What) << testing::PrintToString(c.Arguments);
        EXPECT_THAT(result.Error, testing::HasSubstr(c.ErrorPart)) << testing::PrintToString(c.Arguments);
    }
    const std::vector<std::string_view> window { "--window", "--scale=0.4" };
    const auto options = CommandLine::Parse(window).Options;
    EXPECT_TRUE(options.Window);
    EXPECT_DOUBLE_EQ(options.WindowScale, 0.4);
    EXPECT_FALSE(CommandLine::Parse({}).Options.Window) << "the scripted visit stays the default";
    // The equals sign is part of the expected text, so the usage must show that '--scale' takes an
    // attached value.
    EXPECT_THAT(CommandLine::Usage(), testing::AllOf(testing::HasSubstr("--window"), testing::HasSubstr("--scale=")));
}

} // namespace
