/*
 * Reads style-sheet text into a list of rules and finds those that match an element. Load resolves
 * a name, consults a cache by path and hands new text to Parse, which blanks the comments and lets
 * SheetReader find the delimiters and line numbers. A malformed rule is logged and skipped while
 * reading goes on behind it, except where the text ends first. Rules are stored in source order
 * and indexed by selector key, so Match tests only those filed under the element's name, classes,
 * type or "*".
 */
#include "Platform/UI/StyleSheet.h"

#include "Platform/Core/Log.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/StyleParser.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace Platform::UI {

namespace {

// Entries are never removed, so a loaded sheet lives until the program ends and later loads of its
// path do not read the text again.
std::map<std::string, std::shared_ptr<const StyleSheet>>& Cache()
{
    static std::map<std::string, std::shared_ptr<const StyleSheet>> cache;
    return cache;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Comments become spaces, newlines stay, so offsets keep their lines. `unterminated` is where a
// comment that is never closed starts.
std::string WithoutComments(std::string_view text, std::optional<std::size_t>& unterminated)
{
    std::string result(text);
    std::size_t i = 0;
    while ((i = result.find("/*", i)) != std::string::npos) {
        const std::size_t end = result.find("*/", i + 2);
        const std::size_t stop = end == std::string::npos ? result.size() : end + 2;
        for (std::size_t j = i; j < stop; ++j) {
            if (result[j] != '\n') {
                result[j] = ' ';
            }
        }
        if (end == std::string::npos) {
            unterminated = i;
            break;
        }
        i = stop;
    }
    return result;
}

// Scans the text without copying it. It holds a reference to the name and a view of the text, so
// both must outlive the reader.
class SheetReader {
public:
    SheetReader(const std::string& name, std::string_view text) : _name(name), _text(text)
    {
        for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
            _newlines.push_back(i);
        }
    }

    // By the newlines' offsets, so that a sheet of many rules is read in linear time.
    int LineAt(std::size_t offset) const
    {
        return 1 + static_cast<int>(std::lower_bound(_newlines.begin(), _newlines.end(), offset) - _newlines.begin());
    }

    void Warn(std::size_t offset, std::string_view message) const
    {
        Log::Warning(fmt::format("Style sheet '{}' line {}: {}", _name, LineAt(offset), message));
    }

    // The offset of the first of `stops` at or after `from` outside quotes, or the end.
    std::size_t Find(std::size_t from, std::string_view stops) const
    {
        // The scan assumes that `from` lies outside quotes. Inside a quoted text the other kind of
        // quote is ordinary, and a quote left open hides all stops up to the end.
        char quote = 0;
        for (std::size_t i = from; i < _text.size(); ++i) {
            const char c = _text[i];
            if (quote) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (stops.find(c) != std::string_view::npos) {
                return i;
            }
        }
        return _text.size();
    }

    // Past the block that opens at `open`, nested blocks included.
    std::size_t SkipBlock(std::size_t open) const
    {
        // `open` must be the offset of a '{'. In "{a{b}c}d" the depth goes 1, 2, 1, 0 and the
        // result is 7, the offset of "d"; a block that is never closed gives the end of the text.
        int depth = 0;
        for (std::size_t i = open; i < _text.size(); i = Find(i + 1, "{}")) {
            if (_text[i] == '{') {
                ++depth;
            } else if (--depth == 0) {
                return i + 1;
            }
        }
        return _text.size();
    }

    std::string_view Text() const { return _text; }

private:
    const std::string& _name;
    std::string_view _text;
    std::vector<std::size_t> _newlines;
};

} // namespace

// Returns a sheet even for malformed text, holding whatever rules could be read. Each pass of the
// loop moves `i` forward or leaves the loop, so it ends on any input.
std::shared_ptr<const StyleSheet> StyleSheet::Parse(std::string name, std::string_view source)
{
    std::shared_ptr<StyleSheet> sheet(new StyleSheet(std::move(name)));
    std::optional<std::size_t> unterminated;
    const std::string text = WithoutComments(source, unterminated);
    const SheetReader reader(sheet->_name, text);
    if (unterminated) {
        reader.Warn(*unterminated, "the comment is not closed; the rest of the sheet is ignored");
    }
    std::size_t i = 0;
    while (true) {
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        const std::size_t start = i;
        if (text[i] == '}') {
            reader.Warn(start, "unexpected '}'");
            ++i;
            continue;
        }
        if (text[i] == '@') {
            const std::size_t stop = reader.Find(i, ";{");
            reader.Warn(start, "at-rules are not supported; the rule is skipped");
            // An at-rule ends at its ';' or after its whole block, whichever starts first. With
            // neither, `stop` is the text's size and `i` lands past it, which the check at the top
            // of the loop accepts.
            i = stop < text.size() && text[stop] == '{' ? reader.SkipBlock(stop) : stop + 1;
            continue;
        }
        // A ';' or '}' ahead of the '{' means stray text: in "a; b {}" only "a;" is dropped and
        // reading resumes at " b".
        const std::size_t open = reader.Find(i, "{};");
        if (open >= text.size()) {
            reader.Warn(start, "the selector has no block; the rule is skipped");
            break;
        }
        if (text[open] != '{') {
            reader.Warn(start, fmt::format("unexpected '{}' before a block; the rule is skipped", text[open]));
            i = open + 1;
            continue;
        }
        const std::size_t close = reader.Find(open + 1, "{}");
        if (close >= text.size()) {
            reader.Warn(start, "the block is not closed; the rule is skipped");
            break;
        }
        if (text[close] == '{') {
            reader.Warn(start, "nested blocks are not supported; the rule is skipped");
            // Skips from the outer '{', so that the rest of the outer block is not read as rules
            // of its own.
            i = reader.SkipBlock(open);
            continue;
        }
        // Moved on before the selectors are read, so each `continue` below drops just this rule.
        i = close + 1;

        const std::string_view prelude = StyleParser::Trim(std::string_view(text).substr(start, open - start));
        std::vector<StyleSelector> selectors;
        std::string error;
        // Splits the list at its commas. An empty part, as after the comma in "Button,", is an
        // error of its own, and one bad part drops the whole rule, since nothing is stored until
        // all parts have parsed.
        for (std::size_t from = 0;;) {
            const std::size_t comma = prelude.find(',', from);
            const std::string_view part = prelude.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
            auto selector = StyleSelector::Parse(part, &error);
            if (!selector) {
                break;
            }
            selectors.push_back(std::move(*selector));
            if (comma == std::string_view::npos) {
                break;
            }
            from = comma + 1;
        }
        if (!error.empty()) {
            reader.Warn(start, fmt::format("{}; the rule is skipped", error));
            continue;
        }
        const auto declarations = StyleParser::ParseInline(std::string_view(text).substr(open + 1, close - open - 1));
        if (!declarations.Error.empty()) {
            reader.Warn(start, fmt::format("{}; the rule is skipped", declarations.Error));
            continue;
        }
        for (const std::string& unknown : declarations.UnknownProperties) {
            reader.Warn(start, fmt::format("unknown style property '{}' is ignored", unknown));
        }
        const int line = reader.LineAt(start);
        // "Button, .card" becomes two rules with the same declarations and line, so each selector
        // competes with its own specificity.
        for (StyleSelector& selector : selectors) {
            // The key and the index are taken before the push: the move empties the selector, and
            // the current size is the index the new rule will get.
            sheet->_byKey[selector.Key()].push_back(sheet->_rules.size());
            sheet->_rules.push_back(StyleRule { std::move(selector), declarations.Style, line });
        }
    }
    return sheet;
}

std::shared_ptr<const StyleSheet> StyleSheet::Load(std::string_view name)
{
    // Checked before the name reaches the file lookup.
    if (name.empty() || !ResourceStore::IsSafeName(name)) {
        Log::Error(fmt::format("Style sheet '{}' is refused: its name must stay inside the content folder", name));
        return nullptr;
    }
    const auto path = ResourceStore::Resolve(name);
    if (!path) {
        Log::Error(fmt::format("Style sheet '{}' not found in the resource store", name));
        return nullptr;
    }
    auto& cache = Cache();
    // Keyed by the normalized path rather than the name, so different spellings of one path share
    // a sheet.
    const std::string key = path->lexically_normal().string();
    if (const auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    const auto text = ResourceStore::ReadText(name);
    // Failures are not cached, so a later call tries again.
    if (!text) {
        Log::Error(fmt::format("Style sheet '{}' could not be read", name));
        return nullptr;
    }
    auto sheet = Parse(std::string(name), *text);
    cache.emplace(key, sheet);
    return sheet;
}

// Appends to `indices` and leaves what the caller already had there untouched and unsorted.
void StyleSheet::Match(const Element& element, std::vector<std::size_t>& indices) const
{
    const std::size_t first = indices.size();
    const auto tryKey = [&](const std::string& key) {
        const auto it = _byKey.find(key);
        if (it == _byKey.end()) {
            return;
        }
        for (const std::size_t index : it->second) {
            // The key covers only part of a selector. A rule for "Panel .card.big" is found
            // through ".card", but the second class and the ancestor still have to be tested.
            if (_rules[index].Selector.Matches(element)) {
                indices.push_back(index);
            }
        }
    };
    if (!element.Name().empty()) {
        tryKey("#" + element.Name());
    }
    for (const std::string& className : element.Classes()) {
        tryKey("." + className);
    }
    tryKey(StyleSelector::TypeName(element));
    tryKey("*");
    // A rule is filed under one key only, so nothing repeats; source order is restored here.
    std::sort(indices.begin() + static_cast<std::ptrdiff_t>(first), indices.end());
}

} // namespace Platform::UI
