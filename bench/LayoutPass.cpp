// The layout pass of a whole screen (the shell, the home page with its open sheet, and a toast) at
// 1080 x 2340, with every text measured, against measuring the same texts with Pango alone.
#include "Platform/Core/Log.h"
#include "Platform/Screen/TextLayout.h"
#include "Platform/Services/ResourceStore.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LayoutDocument.h"
#include "Platform/UI/StyleResolver.h"
#include "Platform/UI/UIDocument.h"

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace Platform::UI;
using Clock = std::chrono::steady_clock;

// The whole tree is built once, and the benchmarks then change only a style, a class or a text on
// it. Labels shares ownership of the labels in the tree, so a text changed later is also the one
// measured with Pango.
struct Screen {
    std::shared_ptr<UIDocument> Document = UIDocument::Create({ 1080, 2340 });
    std::vector<std::shared_ptr<Label>> Labels;
    std::size_t Elements { 0 };
    std::shared_ptr<Element> Card;
    std::shared_ptr<Label> Toast;

    // The order matters: the content root is set before the first Load, the texts are in place
    // before CollectLabels, which skips empty labels, and the layout comes last so that the first
    // timed pass starts from a screen already laid out.
    Screen()
    {
        Platform::Log::SetSink([](Platform::LogLevel, std::string_view) { });
        Platform::ResourceStore::SetRoot(KELVARRA_CONTENT_DIR);
        const auto shell = LayoutDocument::Load("App")->CloneTree();
        Document->Root()->Add(shell);
        shell->Q("slot-header")->Add(LayoutDocument::Load("Header")->CloneTree());
        shell->Q("slot-router")->Add(LayoutDocument::Load("Home")->CloneTree());
        shell->Q("slot-navigation")->Add(LayoutDocument::Load("Navigation")->CloneTree());
        const auto toast = LayoutDocument::Load("Modal_ToastNotification")->CloneTree();
        Document->Root()->Add(toast);
        Card = shell->Q("Card");
        Card->Style().Translate = Translation { Length::Px(0), Length::Px(0), 0 };
        shell->Q<Label>("SheetTitle")->SetText("The Old Mill");
        shell->Q<Label>("SheetDescription")
            ->SetText("The mill ground corn for the village for two hundred years, until the river was turned aside in 1903. "
                      "Its wheel still stands in the race below the bridge.");
        shell->Q<Label>("Title")->SetText("Welcome To Kel Varra");
        Toast = toast->Q<Label>("Text");
        Toast->SetText("Successfully saved screenshot");
        CollectLabels(Document->Root());
        Document->UpdateLayout();
    }

    // Walks the tree depth first. Every element counts towards Elements, the document's root
    // included, but only labels with text go into Labels.
    void CollectLabels(const std::shared_ptr<Element>& element)
    {
        ++Elements;
        if (auto label = std::dynamic_pointer_cast<Label>(element); label && !label->Text().empty()) {
            Labels.push_back(label);
        }
        for (const auto& child : element->Children()) {
            CollectLabels(child);
        }
    }

    // Pango alone: a fresh layout for every text, as a pass without our cache would make.
    void MeasureWithPango(PangoContext* context) const
    {
        // Resolving the style and building the font string happen inside the span timed for Pango,
        // so they count towards pango_ms.
        for (const auto& label : Labels) {
            const InlineStyle style = StyleResolver::Compute(*label);
            PangoLayout* layout = pango_layout_new(context);
            PangoFontDescription* description = pango_font_description_from_string(Platform::Screen::TextLayout::FontDescription(style).c_str());
            pango_layout_set_font_description(layout, description);
            // The layout keeps its own copy of the description, so this one can be freed at once.
            pango_font_description_free(description);
            // Needs a finished UpdateLayout, since the wrap width is the label's laid-out width.
            // Pango counts in units of 1/1024 pixel: 300 px becomes 307200.
            pango_layout_set_width(layout, static_cast<int>(label->LayoutRect().Width * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            pango_layout_set_text(layout, label->Text().c_str(), -1);
            int width = 0;
            int height = 0;
            // The setters only store their values; asking for the size is what makes Pango break
            // the lines and measure them.
            pango_layout_get_size(layout, &width, &height);
            benchmark::DoNotOptimize(width + height);
            g_object_unref(layout);
        }
    }
};

// Takes the summed seconds of all iterations, so call it after the loop. With 0.5 s against 2 s
// over 1000 iterations it gives 0.5 ms, 2 ms and a ratio of 0.25; below 1 the layout pass is the
// faster.
void Report(benchmark::State& state, double ours, double pango, const Screen& screen)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / n * 1e3;
    state.counters["pango_ms"] = pango / n * 1e3;
    state.counters["ratio"] = ours / pango;
    state.counters["texts"] = static_cast<double>(screen.Labels.size());
    state.counters["elements"] = static_cast<double>(screen.Elements);
}

// A frame of an animation: one inline change, the pass lays out the whole screen again.
void BM_LayoutPassAnimatedFrame(benchmark::State& state)
{
    Screen screen;
    PangoFontMap* map = pango_cairo_font_map_new();
    // One context serves all iterations, so fonts that Pango has loaded stay cached in its map and
    // only the layouts are made anew.
    PangoContext* context = pango_font_map_create_context(map);
    double ours = 0;
    double pango = 0;
    float y = 0;
    for (auto _ : state) {
        // Runs 7, 14 and so on up to 504, then back to 0, so the offset differs from the previous
        // frame's every time.
        y = y > 500 ? 0 : y + 7;
        screen.Card->Style().Translate = Translation { Length::Px(0), Length::Px(y), 0 };
        const auto start = Clock::now();
        screen.Document->UpdateLayout();
        const auto middle = Clock::now();
        screen.MeasureWithPango(context);
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        ours += seconds;
        pango += std::chrono::duration<double>(end - middle).count();
        // Only the layout pass is reported as the iteration's time; the Pango baseline reaches the
        // results through the counters alone.
        state.SetIterationTime(seconds);
    }
    Report(state, ours, pango, screen);
    g_object_unref(context);
    g_object_unref(map);
}
BENCHMARK(BM_LayoutPassAnimatedFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame after a class change and a new message: every sheet rule is matched again and the toast's
// text is measured anew.
void BM_LayoutPassRestyledFrame(benchmark::State& state)
{
    Screen screen;
    PangoFontMap* map = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(map);
    double ours = 0;
    double pango = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        screen.Card->ToggleClass("selected");
        // The number makes each text new, so a measurement kept from an earlier frame cannot
        // answer for it.
        screen.Toast->SetText("Saved screenshot " + std::to_string(frame));
        const auto start = Clock::now();
        screen.Document->UpdateLayout();
        const auto middle = Clock::now();
        // Runs after UpdateLayout so that the toast's new text is wrapped at the width this frame
        // gave it.
        screen.MeasureWithPango(context);
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        ours += seconds;
        pango += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
    }
    Report(state, ours, pango, screen);
    g_object_unref(context);
    g_object_unref(map);
}
BENCHMARK(BM_LayoutPassRestyledFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
