/*
 * Writes a scene's outcome as one line and reads it back. The two methods share the key names, so
 * a key changed in one has to change in the other. Parse takes fields in any order, leaves those
 * that are absent at their defaults and skips unknown keys, but gives up the whole line at a field
 * without '=' or a malformed number.
 */
#include "SceneOutcome.h"

#include <charconv>
#include <sstream>

namespace {

// Fields are tab-separated "key=value"; no value holds a tab or a line break.
std::string Clean(std::string_view text)
{
    // Text with a tab comes back with a space in its place; an '=' may stay, as Parse splits at
    // the first one.
    std::string out(text);
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string SceneOutcome::Serialise() const
{
    // A stream prints bools as 0 or 1, which Parse compares with "1", and doubles to six
    // significant digits: 1234.5678 goes out as 1234.57.
    std::ostringstream out;
    out << "outcome\tindex=" << Index << "\tdetected=" << Detected << "\tstory=" << Clean(Story) << "\taccepted=" << Accepted
        << "\tfallback=" << Fallback << "\tocr=";
    for (std::size_t i = 0; i < OcrMs.size(); ++i) {
        out << (i ? "," : "") << OcrMs[i];
    }
    out << "\tsimulated=" << SimulatedMs << "\twall=" << WallMs << "\tsettled=" << SettledWallMs << "\tbaseline=" << Clean(BaselineStory) << "\tbaselineMs=" << BaselineMs
        << "\terror=" << Clean(Error);
    return out.str();
}

std::optional<SceneOutcome> SceneOutcome::Parse(std::string_view line)
{
    if (!line.starts_with("outcome\t")) {
        return std::nullopt;
    }
    SceneOutcome o;
    // The length of "outcome" and its tab.
    std::size_t at = 8;
    while (at <= line.size()) {
        const std::size_t end = std::min(line.find('\t', at), line.size());
        const std::string_view field = line.substr(at, end - at);
        // After the last field this is size + 1 and ends the loop; a trailing tab leaves it at
        // size, and the empty field then fails for want of an '='.
        at = end + 1;
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view key = field.substr(0, eq);
        const std::string_view value = field.substr(eq + 1);
        bool ok = true;
        if (key == "index") {
            ok = ParseNumber(value, o.Index);
        } else if (key == "detected") {
            o.Detected = value == "1";
        } else if (key == "story") {
            o.Story = value;
        } else if (key == "accepted") {
            o.Accepted = value == "1";
        } else if (key == "fallback") {
            o.Fallback = value == "1";
        } else if (key == "ocr") {
            // For "120,95" the comma is at 3, so 120 is read and from goes on to 4. An empty value
            // gives no readings.
            for (std::size_t from = 0; from < value.size();) {
                const std::size_t comma = std::min(value.find(',', from), value.size());
                int ms = 0;
                ok = ok && ParseNumber(value.substr(from, comma - from), ms);
                o.OcrMs.push_back(ms);
                from = comma + 1;
            }
        } else if (key == "simulated") {
            ok = ParseNumber(value, o.SimulatedMs);
        } else if (key == "wall") {
            ok = ParseNumber(value, o.WallMs);
        } else if (key == "settled") {
            ok = ParseNumber(value, o.SettledWallMs);
        } else if (key == "baseline") {
            o.BaselineStory = value;
        } else if (key == "baselineMs") {
            ok = ParseNumber(value, o.BaselineMs);
        } else if (key == "error") {
            o.Error = value;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return o;
}
