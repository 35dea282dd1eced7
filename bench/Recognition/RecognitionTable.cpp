/*
 * Sums up the benchmark's scenes as fixed-width text. Add keeps each scene next to its outcome,
 * and Print goes over those rows again for every line of the table, so the order of the Add calls
 * shows only in the closing list of errors. A scene counts in the bands when the tracker found it
 * and no error was set. Scenes the tracker missed get a second table by view angle and distance,
 * and scenes with an error are listed last.
 */
#include "RecognitionTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Nearest rank; 0 for none.
double Percentile(std::vector<double> values, double p)
{
    // Without this return the clamp below would have a lower bound of 1 above an upper bound of 0,
    // which is undefined.
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    // Ten values at 0.9 give rank 9 and so index 8; four at 0.5 give rank 2, the lower of the two
    // middle values. The clamp lifts the rank 0 of p = 0 to the first value.
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// The values go through C varargs, so text must come in as a char pointer, not as a std::string,
// and the format has to match each type. Text over 511 characters is cut.
std::string Line(const char* format, auto... values)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

} // namespace

void RecognitionTable::Add(const RecognitionScene& scene, const SceneOutcome& outcome) { _rows.push_back({ scene, outcome }); }

void RecognitionTable::Print(std::ostream& out) const
{
    using Filter = std::function<bool(const RecognitionScene&)>;
    struct Band {
        const char* Name;
        Filter In;
    };
    const auto angle = [](const RecognitionScene& s) { return std::fabs(s.AngleDeg); };
    // The bands after "all" come in groups that each take in every scene once, so a scene counts
    // in several lines. The outer bands are open: "angle 40-60" has no upper bound and "dist
    // 0.7-1.4" no lower one. A gain that goes from 1.1 to 0.6 falls under "gain <0.7", as the
    // lower of the two decides.
    const Band bands[] = {
        { "all", [](const RecognitionScene&) { return true; } },
        { "angle 0-20", [&](const RecognitionScene& s) { return angle(s) < 20.0f; } },
        { "angle 20-40", [&](const RecognitionScene& s) { return angle(s) >= 20.0f && angle(s) < 40.0f; } },
        { "angle 40-60", [&](const RecognitionScene& s) { return angle(s) >= 40.0f; } },
        { "dist 0.7-1.4", [](const RecognitionScene& s) { return s.Distance < 1.4f; } },
        { "dist 1.4-2.1", [](const RecognitionScene& s) { return s.Distance >= 1.4f && s.Distance < 2.1f; } },
        { "dist 2.1-3.0", [](const RecognitionScene& s) { return s.Distance >= 2.1f; } },
        { "blur <0.5", [](const RecognitionScene& s) { return s.Blur < 0.5f; } },
        { "blur 0.5-1.0", [](const RecognitionScene& s) { return s.Blur >= 0.5f && s.Blur < 1.0f; } },
        { "blur 1.0-1.5", [](const RecognitionScene& s) { return s.Blur >= 1.0f; } },
        { "noise 0-6", [](const RecognitionScene& s) { return s.Noise < 6.0f; } },
        { "noise 6-12", [](const RecognitionScene& s) { return s.Noise >= 6.0f; } },
        { "gain <0.7", [](const RecognitionScene& s) { return std::min(s.Gain, s.GainAfter) < 0.7f; } },
        { "gain >=0.7", [](const RecognitionScene& s) { return std::min(s.Gain, s.GainAfter) >= 0.7f; } },
        { "light steady", [](const RecognitionScene& s) { return !s.LightChanges(); } },
        { "light changes", [](const RecognitionScene& s) { return s.LightChanges(); } },
        { "shutter <1/60", [](const RecognitionScene& s) { return s.Exposure < 1.0f / 60.0f; } },
        { "shutter >=1/60", [](const RecognitionScene& s) { return s.Exposure >= 1.0f / 60.0f; } },
        { "shake <0.55", [](const RecognitionScene& s) { return s.Shake < 0.55f; } },
        { "shake >=0.55", [](const RecognitionScene& s) { return s.Shake >= 0.55f; } },
        { "tracker right", [](const RecognitionScene& s) { return !s.TrackedAs; } },
        { "tracker wrong", [](const RecognitionScene& s) { return s.TrackedAs.has_value(); } },
    };

    out << Line("%-14s %5s %7s %6s %6s %9s %14s %14s %8s %8s %13s\n", "band", "n", "right", "wrong", "fallbk", "readings",
        "sim ms", "wall ms", "still ms", "ocr ms", "raw OCR");
    out << Line("%-14s %5s %7s %6s %6s %9s %14s %14s %8s %8s %13s\n", "", "", "", "accept", "", "med/p90", "med/p90", "med/p90", "median",
        "p90", "right/wrong");
    std::vector<double> allOcr;
    for (const Band& band : bands) {
        int n = 0, right = 0, wrong = 0, fallbacks = 0, baselineRight = 0, baselineWrong = 0;
        std::vector<double> readings, simulated, wall, still, ocr;
        for (const Row& row : _rows) {
            const SceneOutcome& o = row.Outcome;
            if (!o.Detected || !o.Error.empty() || !band.In(row.Scene)) {
                continue;
            }
            ++n;
            // Right asks only for the story's name, so a fallback that lands on the right story
            // counts here and under fallbk as well. Wrong needs an accepted reading, so right and
            // wrong need not add up to n.
            right += o.Story == row.Scene.Story;
            wrong += o.Accepted && o.Story != row.Scene.Story;
            fallbacks += o.Fallback;
            baselineRight += o.BaselineStory == row.Scene.Story;
            baselineWrong += !o.BaselineStory.empty() && o.BaselineStory != row.Scene.Story;
            readings.push_back(static_cast<double>(o.OcrMs.size()));
            simulated.push_back(o.SimulatedMs);
            wall.push_back(o.WallMs);
            still.push_back(o.SettledWallMs);
            for (const int ms : o.OcrMs) {
                // Readings are pooled over the scenes: one with five readings weighs five times in
                // the OCR percentiles, but once in the others.
                ocr.push_back(ms);
            }
        }
        if (band.Name == std::string("all")) {
            allOcr = ocr;
        }
        const double share = n ? 100.0 * right / n : 0.0;
        const double rawShare = n ? 100.0 * baselineRight / n : 0.0;
        out << Line("%-14s %5d %6.1f%% %6d %6d %4.0f/%-4.0f %6.0f/%-7.0f %6.0f/%-7.0f %8.0f %8.0f %6.1f%%/%-5d\n", band.Name, n, share,
            wrong, fallbacks, Percentile(readings, 0.5), Percentile(readings, 0.9), Percentile(simulated, 0.5), Percentile(simulated, 0.9),
            Percentile(wall, 0.5), Percentile(wall, 0.9), Percentile(still, 0.5), Percentile(ocr, 0.9), rawShare, baselineWrong);
    }
    out << Line("one reading's OCR: median %.0f ms, p90 %.0f ms over %zu readings\n", Percentile(allOcr, 0.5), Percentile(allOcr, 0.9), allOcr.size());

    // The scenes never found, apart: where they end, against the farthest that were found.
    int missed = 0, errors = 0;
    for (const Row& row : _rows) {
        missed += !row.Outcome.Detected && row.Outcome.Error.empty();
        errors += !row.Outcome.Error.empty();
    }
    out << Line("\nnever found by the tracker: %d of %zu scenes (not counted above)\n", missed, _rows.size());
    // Each ring takes its lower edge and leaves out its upper; 60.01 lets an angle of exactly 60
    // into the last one, and floor prints it as 60.
    const float edges[] = { 0.0f, 20.0f, 40.0f, 60.01f };
    for (int b = 0; b < 3; ++b) {
        // The 99 is a starting value for the minimum and never printed, as the distance shows only
        // when missedHere is above 0.
        float farthestFound = 0.0f, nearestMissed = 99.0f;
        int missedHere = 0;
        for (const Row& row : _rows) {
            if (!row.Outcome.Error.empty() || angle(row.Scene) < edges[b] || angle(row.Scene) >= edges[b + 1]) {
                continue;
            }
            if (row.Outcome.Detected) {
                farthestFound = std::max(farthestFound, row.Scene.Distance);
            } else {
                nearestMissed = std::min(nearestMissed, row.Scene.Distance);
                ++missedHere;
            }
        }
        // The string made by the inner Line lasts until the whole statement ends, so its c_str is
        // still valid when the outer one formats it.
        out << Line("  angle %2.0f-%2.0f: %3d missed; found up to %.2f m, missed from %s\n", edges[b], std::floor(edges[b + 1]), missedHere,
            farthestFound, missedHere ? Line("%.2f m", nearestMissed).c_str() : "-");
    }
    if (errors > 0) {
        out << Line("\nscenes that could not be run: %d\n", errors);
        for (const Row& row : _rows) {
            if (!row.Outcome.Error.empty()) {
                out << Line("  scene %d: %s\n", row.Scene.Index, row.Outcome.Error.c_str());
            }
        }
    }
}
