/*
 * Turns the program's arguments into a Result in one pass: each is matched against a chain of
 * options, its value is checked, and it is stored in the Result's options. The first bad argument
 * ends the pass with Fail and a message. Rules about combinations wait until the whole list is
 * read, so the order of the options does not matter to them, and they are skipped when help was
 * asked for. Folder values are refused here only when empty; FolderCheck is what tries them on
 * disk.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <optional>
#include <system_error>

#include <fmt/format.h>

namespace Kelvarra {

namespace {

// Matched exactly, case included. The same names are written out in Usage and in Parse's error
// text, so a new story has to be added there too.
constexpr std::string_view Stories[] = { "Old Mill", "Old School House", "Harbour Light" };

struct ValueOption {
    std::string_view Name;
    std::string_view Value;
};
// Holds the options refused when given bare, with the placeholder shown in the message. An option
// listed here also needs its own branch in Parse; flags such as --window stay out.
constexpr ValueOption ValueOptions[] = {
    { "--story", "NAME" },
    { "--data-dir", "FOLDER" },
    { "--gallery-dir", "FOLDER" },
    { "--seed", "N" },
    { "--screens", "FOLDER" },
    { "--scale", "F" },
};

// An option that takes a value, given without one.
const ValueOption* WithoutValue(std::string_view argument)
{
    // Only the bare name matches: "--seed" is found, "--seed=7" is not and goes on to its branch
    // in Parse.
    for (const ValueOption& option : ValueOptions) {
        if (argument == option.Name) {
            return &option;
        }
    }
    return nullptr;
}

bool IsStory(std::string_view name)
{
    for (const std::string_view story : Stories) {
        if (story == name) {
            return true;
        }
    }
    return false;
}

std::optional<double> ParseScale(std::string_view text)
{
    // from_chars stops at the first character it cannot use, so the end must be the text's end:
    // "1.5x" reads as 1.5 and is refused for the x. The range is a negated "inside" test because
    // from_chars also reads "nan", which compares false with everything and would slip through
    // "scale <= 0 || scale > 4".
    double scale = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !(scale > 0.0 && scale <= 4.0)) {
        return std::nullopt;
    }
    return scale;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text)
{
    // For an unsigned target from_chars takes no minus sign, so "-1" is refused rather than
    // wrapped, and a number beyond 64 bits gives an error. "12a" stops at the a and fails the end
    // test.
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return seed;
}

} // namespace

std::string CommandLine::Usage()
{
    return "Usage: kelvarra [options]\n"
           "\n"
           "Runs one whole visit of the plaque trail on the simulated phone: loading, splash, onboarding\n"
           "and tutorial, scanning a plaque, placing, scaling and turning its story's object, a\n"
           "screenshot into the gallery, then home with the story's sheet, about and its pages.\n"
           "\n"
           "Options:\n"
           "  --story=NAME          the story whose plaque is scanned: \"Old Mill\" (default),\n"
           "                        \"Old School House\" or \"Harbour Light\"\n"
           "  --data-dir=FOLDER     the app's data folder: preferences, OCR language data (default\n"
           "                        $XDG_DATA_HOME/kelvarra, else ~/.local/share/kelvarra)\n"
           "  --gallery-dir=FOLDER  the gallery folder the screenshot is saved into (default:\n"
           "                        Gallery in the data folder)\n"
           "  --seed=N              the random seed of the simulated camera (default 7)\n"
           "  --print-urls          print the links the visit opens instead of opening them in the\n"
           "                        browser\n"
           "  --screens=FOLDER      write the phone's screen at each step of the visit as PNG\n"
           "                        (01_loading.png ...) and a storyboard.png of them all\n"
           "  --window              use the phone by hand in a window instead: the mouse is the finger\n"
           "                        (click: tap, drag: drag, wheel or right drag: pinch), W/A/S/D walk,\n"
           "                        Q/E up and down, arrows or Shift + mouse look, R back to the start;\n"
           "                        closing the window leaves the app\n"
           "  --scale=F             with --window: window pixels per screen pixel (default: fit the\n"
           "                        desktop)\n"
           "  --help                show this text\n";
}

CommandLine::Result CommandLine::Parse(std::span<const std::string_view> arguments)
{
    Result result;
    // Overrides an earlier Help, and hands back a copy of the result with the options read so far.
    const auto fail = [&result](std::string error) {
        result.What = Action::Fail;
        result.Error = std::move(error);
        return result;
    };
    // The stored values cannot tell a given option from a default: --story="Old Mill" names the
    // default story, yet must still be refused with --window.
    bool storyGiven = false;
    bool scaleGiven = false;
    for (const std::string_view argument : arguments) {
        // The '=' must follow the name directly, so --scaled=2 is not taken for --scale. No match
        // gives nullopt, while "--data-dir=" matches with an empty value, which its branch
        // refuses.
        const auto value = [argument](std::string_view option) -> std::optional<std::string_view> {
            if (!argument.starts_with(option) || argument.size() <= option.size() || argument[option.size()] != '=') {
                return std::nullopt;
            }
            return argument.substr(option.size() + 1);
        };
        // Comes before the chain, where a bare "--seed" would match no branch and be reported as
        // unknown.
        if (const ValueOption* option = WithoutValue(argument)) {
            return fail(fmt::format("{0} needs a value: {0}={1}", option->Name, option->Value));
        }
        if (argument == "--help" || argument == "-h") {
            // Reading goes on after this, so "--help --bogus" still fails.
            result.What = Action::Help;
        } else if (argument == "--print-urls") {
            result.Options.PrintUrls = true;
        } else if (const auto story = value("--story")) {
            if (!IsStory(*story)) {
                return fail(fmt::format("Unknown story '{}': choose \"Old Mill\", \"Old School House\" or \"Harbour Light\"", *story));
            }
            // Copied, as the view points into the caller's characters. When an option is repeated,
            // the last value stands.
            result.Options.Story = std::string(*story);
            storyGiven = true;
        } else if (const auto folder = value("--data-dir")) {
            if (folder->empty()) {
                return fail("--data-dir needs a folder");
            }
            result.Options.DataFolder = std::string(*folder);
        } else if (const auto gallery = value("--gallery-dir")) {
            if (gallery->empty()) {
                return fail("--gallery-dir needs a folder");
            }
            result.Options.GalleryFolder = std::string(*gallery);
        } else if (argument == "--window") {
            result.Options.Window = true;
        } else if (const auto scale = value("--scale")) {
            const auto parsed = ParseScale(*scale);
            if (!parsed) {
                return fail(fmt::format("--scale needs a number above 0 and at most 4, not '{}'", *scale));
            }
            result.Options.WindowScale = *parsed;
            scaleGiven = true;
        } else if (const auto screens = value("--screens")) {
            if (screens->empty()) {
                return fail("--screens needs a folder");
            }
            result.Options.ScreensFolder = std::string(*screens);
        } else if (const auto seed = value("--seed")) {
            const auto parsed = ParseSeed(*seed);
            if (!parsed) {
                return fail(fmt::format("--seed needs a whole number from 0 to {}, not '{}'", UINT64_MAX, *seed));
            }
            result.Options.Seed = *parsed;
        } else {
            return fail(fmt::format("Unknown option '{}'", argument));
        }
    }
    // By hand, the person chooses the plaque and the screens are in the window.
    if (result.What == Action::Run && result.Options.Window && storyGiven) {
        return fail("--story chooses the scripted visit's plaque; in the window every plaque of the trail can be walked to");
    }
    // An empty folder was refused above, so a non-empty one means --screens was given.
    if (result.What == Action::Run && result.Options.Window && !result.Options.ScreensFolder.empty()) {
        return fail("--screens pictures the scripted visit's steps; it cannot go with --window");
    }
    if (result.What == Action::Run && scaleGiven && !result.Options.Window) {
        return fail("--scale sizes the window; it needs --window");
    }
    return result;
}

} // namespace Kelvarra
