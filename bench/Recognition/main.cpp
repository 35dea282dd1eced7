// The recognition benchmark: a seeded set of scenes, each run in a process of its own through the
// app's main scene with the real OCR library, in parallel over the cores; prints the table by band
// and the whole-frame baseline. Not a test: nothing here runs in CI.
//
//   bench_Recognition [--seed=N] [--scenes=N] [--jobs=N] [--set Name=Value]... [--show-misses]
//
// --set overrides a scanner setting on top of the main scene's ("--set Defaults" first puts the
// class's defaults back), to try values without a rebuild. --scene=K runs scene K alone and prints
// its outcome line (what each process of a run does).
#include "ChildProcess.h"
#include "RecognitionScene.h"
#include "RecognitionTable.h"
#include "SceneOutcome.h"
#include "SceneRunner.h"
#include "ScannerOverrides.h"

#include <atomic>
#include <cstdlib>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// What the command line asks for. Each --set is kept twice: parsed in Overrides, for a single
// scene and for the printout, and as typed in SetArguments, to be handed on to the scenes'
// processes.
struct Options {
    std::uint64_t Seed { 1 };
    int Scenes { 200 };
    // hardware_concurrency may return 0 when the number is not known, hence the 1.
    int Jobs { static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) };
    std::optional<int> Scene;
    bool ShowMisses { false };
    ScannerOverrides Overrides;
    std::vector<std::string> SetArguments;
};

// Takes the text only if all of it is a number that fits T and is not below low. For the unsigned
// seed "-1" fails in from_chars itself, which takes no minus sign there.
template <typename T>
T Number(std::string_view option, std::string_view text, T low)
{
    T value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low) {
        throw std::invalid_argument("bad value for " + std::string(option) + ": '" + std::string(text) + "'");
    }
    return value;
}

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            // The '=' has to follow the name at once, so "--scenes=5" does not pass for "--scene":
            // the character after that name is an 's'.
            if (a.starts_with(name) && a.size() > name.size() && a[name.size()] == '=') {
                return a.substr(name.size() + 1);
            }
            return std::nullopt;
        };
        if (const auto v = value("--seed")) {
            o.Seed = Number<std::uint64_t>("--seed", *v, 0);
        } else if (const auto v = value("--scenes")) {
            o.Scenes = Number<int>("--scenes", *v, 1);
        } else if (const auto v = value("--jobs")) {
            o.Jobs = Number<int>("--jobs", *v, 1);
        } else if (const auto v = value("--scene")) {
            o.Scene = Number<int>("--scene", *v, 0);
        } else if (a == "--set" && i + 1 < argc) {
            // The increment takes the following argument as well, so argv[i] on the next line is
            // that same text. Add throws on a bad setting, which stops a run before a single scene
            // is started. A "--set" at the very end has no text to take and is reported as
            // unknown.
            o.Overrides.Add(argv[++i]);
            o.SetArguments.emplace_back(argv[i]);
        } else if (a == "--show-misses") {
            o.ShowMisses = true;
        } else {
            throw std::invalid_argument("unknown option '" + std::string(a) + "'; settable with --set: " + ScannerOverrides::Names());
        }
    }
    return o;
}

// The load over one and over five minutes; where the file cannot be read both are empty.
std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five;
    file >> one >> five;
    return one + " " + five;
}

std::string Describe(const RecognitionScene& s)
{
    char buffer[384];
    // The bias follows the gain with its sign and no space: a gain of 0.80 and a bias of -5 read
    // "gain 0.80-5".
    std::snprintf(buffer, sizeof buffer,
        "%s%s%s angle %.0f elev %.0f roll %.0f dist %.2f blur %.1f noise %.1f gain %.2f%+.0f", s.Story.c_str(), s.TrackedAs ? " as " : "",
        s.TrackedAs ? s.TrackedAs->c_str() : "", s.AngleDeg, s.ElevationDeg, s.RollDeg, s.Distance, s.Blur, s.Noise, s.Gain, s.Bias);
    std::string text = buffer;
    if (s.LightChanges()) {
        std::snprintf(buffer, sizeof buffer, " light to %.2f from %.1f s after the sighting", s.GainAfter, s.LightChangeAt);
        text += buffer;
    }
    // An exposure of 0.02 s prints as 1/50.
    std::snprintf(buffer, sizeof buffer, " shutter 1/%.0f shake %.2f", 1.0 / s.Exposure, s.Shake);
    return text + buffer;
}

int RunAll(const Options& options, const std::string& self)
{
    std::vector<RecognitionScene> scenes;
    for (int i = 0; i < options.Scenes; ++i) {
        scenes.push_back(RecognitionScene::Generate(options.Seed, i));
    }
    // One slot for each scene from the start: every worker writes only the slots of the scenes it
    // took, so these writes need no lock and the vector never moves.
    std::vector<SceneOutcome> outcomes(scenes.size());
    std::atomic<int> next { 0 };
    std::atomic<int> done { 0 };
    std::mutex progress;
    const auto started = std::chrono::steady_clock::now();
    // Read before the workers start, so the run's own load is not in it.
    const std::string loadBefore = LoadAverage();
    // Scenes side by side must not each spread the OCR library over every core.
    if (options.Jobs > 1) {
        ::setenv("OMP_THREAD_LIMIT", "1", 1);
    }
    const auto worker = [&] {
        // Each worker takes the next free index until they run out, so a slow scene holds up just
        // its own worker.
        for (int i = next++; i < static_cast<int>(scenes.size()); i = next++) {
            // The process makes the scene again from seed and index, so both have to be the ones
            // used above.
            std::vector<std::string> argv { self, "--scene=" + std::to_string(i), "--seed=" + std::to_string(options.Seed) };
            for (const std::string& set : options.SetArguments) {
                argv.push_back("--set");
                argv.push_back(set);
            }
            SceneOutcome outcome;
            outcome.Index = i;
            // An exception leaving a thread's function would end the whole program; here it
            // becomes the error of one scene.
            try {
                const auto result = ChildProcess::Run(argv);
                // The last outcome line counts, so other output before it does no harm. With no
                // line break after it, substr takes the rest.
                const auto end = result.Output.rfind("outcome\t");
                const auto parsed = end == std::string::npos ? std::nullopt : SceneOutcome::Parse(result.Output.substr(end, result.Output.find('\n', end) - end));
                if (parsed) {
                    outcome = *parsed;
                } else {
                    outcome.Error = "the scene's process ended with " + std::to_string(result.ExitCode) + " and no outcome";
                }
            } catch (const std::exception& e) {
                outcome.Error = e.what();
            }
            outcomes[static_cast<std::size_t>(i)] = outcome;
            // Keeps the progress lines of the workers from mixing.
            const std::lock_guard lock(progress);
            std::cerr << "\rscenes " << ++done << "/" << scenes.size() << std::flush;
        }
    };
    std::vector<std::thread> workers;
    for (int j = 0; j < std::min(options.Jobs, options.Scenes); ++j) {
        workers.emplace_back(worker);
    }
    // outcomes may be read only once every worker has ended.
    for (auto& w : workers) {
        w.join();
    }
    std::cerr << "\n";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::cout << "Recognition benchmark: seed " << options.Seed << ", " << options.Scenes << " scenes, " << options.Jobs
              << " at a time, " << static_cast<int>(seconds) << " s; load average " << loadBefore << " before, " << LoadAverage() << " after\n";
    std::cout << "scanner settings: the main scene's";
    for (const auto& [name, value] : options.Overrides.Assignments()) {
        std::cout << (name == "Defaults" ? ", then the defaults" : ", " + name + "=" + value);
    }
    std::cout << "\n\n";
    RecognitionTable table;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        table.Add(scenes[i], outcomes[i]);
    }
    table.Print(std::cout);
    if (options.ShowMisses) {
        std::cout << "\nscenes not named right:\n";
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            const SceneOutcome& o = outcomes[i];
            // The table's own condition for a scene that counts, so these are the ones missing
            // from its right column.
            if (o.Detected && o.Error.empty() && o.Story != scenes[i].Story) {
                std::cout << "  " << i << ": " << Describe(scenes[i]) << " -> " << o.Story << (o.Fallback ? " (fallback)" : " (accepted)")
                          << ", " << o.OcrMs.size() << " readings\n";
            }
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = Parse(argc, argv);
        if (options.Scene) {
            const RecognitionScene scene = RecognitionScene::Generate(options.Seed, *options.Scene);
            // Goes to standard error, as standard output carries the outcome line that the parent
            // process reads.
            std::cerr << "scene " << scene.Index << ": " << Describe(scene) << "\n";
            const SceneOutcome outcome = SceneRunner::Run(scene, options.Overrides);
            std::cout << outcome.Serialise() << std::endl;
            // A scene that failed returns 0 too, its error being in the line. Only an exception
            // ends in 2.
            return 0;
        }
        // The scenes run this same program; /proc gives its path whatever the working folder.
        return RunAll(options, std::filesystem::read_symlink("/proc/self/exe").string());
    } catch (const std::exception& e) {
        std::cerr << "bench_Recognition: " << e.what() << "\n";
        return 2;
    }
}
