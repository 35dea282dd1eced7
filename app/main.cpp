/*
 * Reads the command line, checks the folders and then runs either the window visit or the scripted
 * one, turning the outcome into an exit code. Help and a finished visit give 0; bad options, a
 * folder problem or a missing display give 2; a visit that fails gives 1. Errors go to standard
 * error and the summary to standard output.
 */
#include "Platform/Core/Format.h"
#include "app/CommandLine.h"
#include "app/FolderCheck.h"
#include "app/Visit.h"
#include "app/WindowVisit.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace {

// Called only for a completed visit, so the story and the screenshot are expected to be filled in.
void PrintSummary(const Kelvarra::VisitSummary& summary)
{
    fmt::print("\nKelvarra visit summary\n");
    fmt::print("  Story recognised: {} ({})\n", summary.Story, summary.IdentifiableName);
    fmt::print("  After {} OCR readings in {} s of scanning\n", summary.Readings, Platform::Format("{0:F2}", summary.ScanSeconds));
    fmt::print("  Screenshot: {}\n", summary.Screenshot.string());
    if (!summary.Storyboard.empty()) {
        fmt::print("  Storyboard of the screens: {}\n", summary.Storyboard.string());
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    // Skips the program's name. The views point into argv, which lives as long as the program, so
    // nothing is copied.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const auto options = Kelvarra::CommandLine::Parse(arguments);
    switch (options.What) {
    case Kelvarra::CommandLine::Action::Help:
        fmt::print("{}", Kelvarra::CommandLine::Usage());
        return 0;
    case Kelvarra::CommandLine::Action::Fail:
        fmt::print(stderr, "kelvarra: {}\nTry 'kelvarra --help' for the options.\n", options.Error);
        return 2;
    case Kelvarra::CommandLine::Action::Run:
        break;
    }
    // Done before either kind of visit is constructed, so a bad folder is reported before any
    // window opens or process-wide setting changes.
    if (const auto problem = Kelvarra::FolderCheck::Problem(options.Options)) {
        fmt::print(stderr, "kelvarra: {}\n", *problem);
        return 2;
    }
    if (options.Options.Window) {
        try {
            Kelvarra::WindowVisit visit(options.Options);
            // The exit code is taken first, then the visit's destructor restores the settings as
            // the scope ends.
            return visit.Run();
        } catch (const Platform::PhoneWindow::NoDisplay& error) {
            // Handlers are tried in order, so this one must stay above the general one for a
            // missing display to give 2 and not 1.
            fmt::print(stderr, "kelvarra: {}\n", error.what());
            return 2;
        } catch (const std::exception& error) {
            fmt::print(stderr, "kelvarra: {}\n", error.what());
            return 1;
        }
    }
    try {
        Kelvarra::Visit visit(options.Options);
        const Kelvarra::VisitSummary summary = visit.Run();
        // A step that did not happen is reported through the summary, not by an exception; both
        // paths end with 1.
        if (!summary.Completed) {
            fmt::print(stderr, "kelvarra: {}\n", summary.Error);
            return 1;
        }
        PrintSummary(summary);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "kelvarra: {}\n", error.what());
        return 1;
    }
}

// Fontconfig, which Cairo uses to render text, keeps caches that it never frees; they are not ours.
// Nor is the D-Bus connection SDL's window opens for the desktop's services.
// Read only by sanitizer builds.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this function by its unmangled name, hence extern "C". Each line is one
    // pattern, matched against the names in a leak's stack.
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
