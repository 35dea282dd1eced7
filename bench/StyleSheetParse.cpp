// A 14 MB style sheet: the app's theme followed by 300,000 simple rules (and a tenth and a third of
// that). Parsed whole, against one pass over its bytes (the least any parser does), and matched
// over a real screen's elements.
#include "Platform/Core/Log.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/StyleResolver.h"
#include "Platform/UI/StyleSheet.h"
#include "Platform/UI/UIDocument.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>

namespace {

using namespace Platform::UI;
using Clock = std::chrono::steady_clock;

// The app's theme followed by that many generated rules: 300,000 make 14 MB. Each rule names a
// class of its own, or, with `everyLabel`, they all match every label.
const std::string& LargeSheet(int extraRules = 300000, bool everyLabel = false)
{
    static std::map<std::pair<int, bool>, std::string> sheets;
    std::string& sheet = sheets[{ extraRules, everyLabel }];
    if (sheet.empty()) {
        Platform::Log::SetSink([](Platform::LogLevel, std::string_view) { });
        Platform::ResourceStore::SetRoot(KELVARRA_CONTENT_DIR);
        sheet = Platform::ResourceStore::ReadText("Styles/App.css").value_or("");
        sheet.reserve(sheet.size() + static_cast<std::size_t>(extraRules) * 48);
        for (int i = 0; i < extraRules; ++i) {
            if (everyLabel) {
                fmt::format_to(std::back_inserter(sheet), "Label {{ color: #{:06x}; margin-top: {}px }}\n", i * 37 % 0xFFFFFF, i % 64);
            } else {
                fmt::format_to(std::back_inserter(sheet), ".rule-{} {{ color: #{:06x}; margin-top: {}px }}\n", i, i * 37 % 0xFFFFFF, i % 64);
            }
        }
    }
    return sheet;
}

// Linear time shows as the same time per rule at every size.
void BM_StyleSheetParse(benchmark::State& state)
{
    const std::string& text = LargeSheet(static_cast<int>(state.range(0)));
    double ours = 0;
    double scan = 0;
    std::size_t rules = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const auto sheet = StyleSheet::Parse("Styles/Large.css", text);
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '{'));
        const auto end = Clock::now();
        rules = sheet->Rules().size();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        ours += seconds;
        scan += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["scan_ms"] = scan / n * 1e3;
    state.counters["ratio"] = ours / scan;
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["rules"] = static_cast<double>(rules);
    state.counters["us_per_rule"] = ours / n * 1e6 / static_cast<double>(rules);
}
BENCHMARK(BM_StyleSheetParse)->ArgName("extra_rules")->Arg(30000)->Arg(100000)->Arg(300000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every element of the home screen matched again against the theme and the large sheet together,
// its rules of classes no element has (0) or all matching every label (1).
void BM_StyleSheetResolveScreen(benchmark::State& state)
{
    const auto sheet = StyleSheet::Parse("Styles/Large.css", LargeSheet(300000, state.range(0) != 0));
    const auto document = UIDocument::Create({ 1080, 2340 });
    const auto shell = LayoutDocument::Load("App")->CloneTree();
    document->Root()->Add(shell);
    shell->Q("slot-header")->Add(LayoutDocument::Load("Header")->CloneTree());
    shell->Q("slot-router")->Add(LayoutDocument::Load("Home")->CloneTree());
    shell->Q("slot-navigation")->Add(LayoutDocument::Load("Navigation")->CloneTree());
    shell->AddStyleSheet(sheet);
    StyleResolver::StyleTable table;
    for (auto _ : state) {
        StyleResolver::InvalidateMatches();
        table.clear();
        StyleResolver::ComputeTree(*document->Root(), table);
        benchmark::DoNotOptimize(table.size());
    }
    state.counters["elements"] = static_cast<double>(table.size());
}
BENCHMARK(BM_StyleSheetResolveScreen)->ArgName("every_label")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
