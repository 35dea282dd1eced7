/*
 * Reports which parts of the screen need painting again. Update walks the shown elements, hashes
 * what decides each one's look and compares the hash with the one kept from the previous call.
 * Differences become screen rectangles, grown to whole pixels and merged where they overlap. The
 * same walk records where paint lies and whether a single element hides everything beneath it.
 * Reset drops the kept prints.
 */
#include "Platform/Screen/DamageTracker.h"

#include "Platform/Media/Texture2D.h"
#include "Platform/Screen/ScreenWalk.h"
#include "Platform/UI/DropDown.h"
#include "Platform/UI/Element.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Toggle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>
#include <typeinfo>

namespace Platform {

namespace {

// FNV-1a over the values that decide an element's look.
class Fingerprint {
public:
    void Add(std::uint64_t value)
    {
        for (int i = 0; i < 8; ++i) {
            _hash ^= (value >> (i * 8)) & 0xFF;
            _hash *= 1099511628211ull;
        }
    }
    // Hashes the bits, so 0.0 and -0.0 differ; that costs at most a needless repaint.
    void Add(float value) { Add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(value))); }
    void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
    void Add(bool value) { Add(static_cast<std::uint64_t>(value ? 1 : 2)); }
    // The length goes first so that "ab", "c" and "a", "bc" hash differently. Pass a string_view:
    // a bare char pointer would be converted to bool and pick that overload.
    void Add(std::string_view text)
    {
        Add(static_cast<std::uint64_t>(text.size()));
        for (const char c : text) {
            _hash ^= static_cast<unsigned char>(c);
            _hash *= 1099511628211ull;
        }
    }
    void Add(const UI::Length& length)
    {
        Add(length.Value);
        Add(static_cast<std::uint64_t>(length.Unit));
    }
    void Add(const UI::Color& color)
    {
        Add(color.R);
        Add(color.G);
        Add(color.B);
        Add(color.A);
    }
    void Add(const UI::Rect& rect)
    {
        Add(rect.X);
        Add(rect.Y);
        Add(rect.Width);
        Add(rect.Height);
    }
    template <typename T>
    void Add(const std::optional<T>& value)
    {
        // Hashing presence first separates an unset value from one set to zero.
        Add(value.has_value());
        if (value) {
            if constexpr (std::is_enum_v<T>) {
                Add(static_cast<std::uint64_t>(*value));
            } else {
                Add(*value);
            }
        }
    }
    std::uint64_t Value() const { return _hash; }

private:
    std::uint64_t _hash { 14695981039346656037ull };
};

// What the painter reads of a style; layout-only values show through the element's box.
void AddStyle(Fingerprint& print, const UI::InlineStyle& style)
{
    // A value that the painter reads but that is missing here could change without a repaint.
    print.Add(style.BorderTopLeftRadius);
    print.Add(style.BorderTopRightRadius);
    print.Add(style.BorderBottomLeftRadius);
    print.Add(style.BorderBottomRightRadius);
    print.Add(style.BackgroundColor);
    // Only the address of the image; Update accounts for changes to its content.
    print.Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(style.BackgroundImage.get())));
    print.Add(style.BackgroundImagePath);
    print.Add(style.BackgroundSize);
    print.Add(style.BackgroundImageTint);
    print.Add(style.Overflow);
    print.Add(style.PaddingLeft);
    print.Add(style.PaddingTop);
    print.Add(style.PaddingRight);
    print.Add(style.PaddingBottom);
    print.Add(style.BorderLeftWidth);
    print.Add(style.BorderTopWidth);
    print.Add(style.BorderRightWidth);
    print.Add(style.BorderBottomWidth);
    print.Add(style.BorderLeftColor);
    print.Add(style.BorderTopColor);
    print.Add(style.BorderRightColor);
    print.Add(style.BorderBottomColor);
    print.Add(style.TextColor);
    print.Add(style.FontFamily);
    print.Add(style.FontSize);
    print.Add(style.FontWeight);
    print.Add(style.LineHeight);
    print.Add(style.TextAlign);
    print.Add(style.WhiteSpace);
}

// Whole pixels around the rectangle, with one more for antialiased edges, within the screen.
UI::Rect Snapped(const UI::Rect& rect, const UI::Rect& screen)
{
    // For X 10.4 and Width 5.2 the left edge becomes 9 and the right edge 16 + 1 = 17.
    const UI::Rect grown { std::floor(rect.X) - 1, std::floor(rect.Y) - 1, 0, 0 };
    const float right = std::ceil(rect.X + rect.Width) + 1;
    const float bottom = std::ceil(rect.Y + rect.Height) + 1;
    return Intersection({ grown.X, grown.Y, right - grown.X, bottom - grown.Y }, screen);
}

// Bounding box of both. An empty rectangle would still stretch it, so Merged removes those first.
UI::Rect Union(const UI::Rect& a, const UI::Rect& b)
{
    const float x0 = std::min(a.X, b.X);
    const float y0 = std::min(a.Y, b.Y);
    return { x0, y0, std::max(a.X + a.Width, b.X + b.Width) - x0, std::max(a.Y + a.Height, b.Y + b.Height) - y0 };
}

void AddDamage(std::vector<UI::Rect>& damage, const UI::Rect& rect, const UI::Rect& screen)
{
    // Tested before snapping, which would grow a zero-width rectangle at X 5 into one from 4 to 6.
    if (IsEmpty(rect)) {
        return;
    }
    damage.push_back(Snapped(rect, screen));
}

// Overlapping rectangles become their bounding box until none overlap; too many become one.
std::vector<UI::Rect> Merged(std::vector<UI::Rect> rects)
{
    std::erase_if(rects, [](const UI::Rect& rect) { return IsEmpty(rect); });
    // Each merge restarts the search, since the larger box may now overlap rectangles already
    // passed. It also removes one rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (!IsEmpty(Intersection(rects[i], rects[j]))) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    // Nine separate rectangles become one box, which may take in unchanged areas between them.
    if (rects.size() > DamageTracker::MaxRectangles) {
        UI::Rect all = rects.front();
        for (const UI::Rect& rect : rects) {
            all = Union(all, rect);
        }
        rects = { all };
    }
    return rects;
}

// Whether the element puts anything on the screen; a custom drawing is assumed to.
bool Paints(const ShownElement& shown)
{
    const UI::InlineStyle& style = shown.Style;
    if (IsEmpty(shown.Bounds)) {
        return false;
    }
    if ((style.BackgroundColor && style.BackgroundColor->A > 0) || style.BackgroundImage
        || (style.BackgroundImagePath && !style.BackgroundImagePath->empty())) {
        return true;
    }
    if (style.BorderLeftWidth.value_or(0) > 0 || style.BorderTopWidth.value_or(0) > 0 || style.BorderRightWidth.value_or(0) > 0
        || style.BorderBottomWidth.value_or(0) > 0) {
        return true;
    }
    if (const auto* label = dynamic_cast<const UI::Label*>(&shown.Element)) {
        return !label->Text().empty();
    }
    // typeid gives the exact class, so a bare Element with no background or border paints nothing,
    // while an unknown subclass counts as painting.
    return dynamic_cast<const UI::Toggle*>(&shown.Element) || dynamic_cast<const UI::DropDown*>(&shown.Element)
        || typeid(shown.Element) != typeid(UI::Element);
}

// A square-cornered, fully opaque background over the whole screen.
bool CoversOpaquely(const ShownElement& shown, const UI::Rect& screen)
{
    const UI::InlineStyle& style = shown.Style;
    const bool rounded = style.BorderTopLeftRadius.value_or(0) > 0 || style.BorderTopRightRadius.value_or(0) > 0
        || style.BorderBottomLeftRadius.value_or(0) > 0 || style.BorderBottomRightRadius.value_or(0) > 0;
    // Rounded corners or any transparency would let what lies beneath show through.
    if (!style.BackgroundColor || style.BackgroundColor->A < 1.0f || shown.Opacity < 1.0f || rounded) {
        return false;
    }
    // The clip counts, so a large panel cut down by it does not qualify. Two opaque halves side by
    // side do not either, because each element is judged alone.
    const UI::Rect box = Intersection(shown.Transform.Map(shown.Element.ContentRect()), shown.Clip);
    return box.X <= screen.X && box.Y <= screen.Y && box.X + box.Width >= screen.X + screen.Width && box.Y + box.Height >= screen.Y + screen.Height;
}

} // namespace

void DamageTracker::Reset()
{
    _prints.clear();
    _first = true;
}

// Works in three steps: marks the kept prints unseen, walks the shown elements to compare and
// refresh their prints, then drops the prints that stayed unseen.
std::vector<UI::Rect> DamageTracker::Update(UI::Element& root, const UI::Rect& screen)
{
    for (auto& [element, print] : _prints) {
        print.Seen = false;
    }
    std::vector<UI::Rect> damage;
    std::vector<UI::Rect> painted;
    _opaque = false;
    std::uint64_t order = 0;
    ScreenWalk::Run(root, screen, [&](const ShownElement& shown) {
        if (Paints(shown)) {
            AddDamage(painted, shown.Bounds, screen);
            _opaque = _opaque || CoversOpaquely(shown, screen);
        }
        Fingerprint print;
        // The place in the walk is part of the look, as it decides what overlaps what. Inserting
        // an element as number 2 turns the old 2 into 3, so the elements after it are damaged as
        // well.
        print.Add(++order);
        AddStyle(print, shown.Style);
        print.Add(shown.Element.ContentRect());
        print.Add(shown.Bounds);
        print.Add(shown.Transform.ScaleX);
        print.Add(shown.Transform.ScaleY);
        print.Add(shown.Transform.OffsetX);
        print.Add(shown.Transform.OffsetY);
        print.Add(shown.Opacity);
        if (const auto* label = dynamic_cast<const UI::Label*>(&shown.Element)) {
            print.Add(std::string_view(label->Text()));
        } else if (const auto* toggle = dynamic_cast<const UI::Toggle*>(&shown.Element)) {
            print.Add(toggle->Value());
        } else if (const auto* dropDown = dynamic_cast<const UI::DropDown*>(&shown.Element)) {
            print.Add(std::string_view(dropDown->Value()));
        }
        // A picture counts its changes; a render target (a video, a camera) changes every frame.
        bool changing = shown.Element.IsRepaintPending();
        if (const auto& texture = shown.Style.BackgroundImage) {
            if (const auto* picture = dynamic_cast<const Texture2D*>(texture.get())) {
                // New content in the same picture leaves its address as it was, so the revision is
                // what reveals the change.
                print.Add(picture->Revision());
            } else {
                changing = true;
            }
        }
        // The pointer is just a key and is not followed after the walk, so an element may be
        // destroyed between updates.
        auto [it, added] = _prints.try_emplace(&shown.Element);
        Print& kept = it->second;
        if (added || changing || kept.Hash != print.Value() || kept.Bounds != shown.Bounds) {
            // The old place must be damaged before Bounds is overwritten below, or a moved element
            // would leave its former picture behind.
            if (!added) {
                AddDamage(damage, kept.Bounds, screen);
            }
            AddDamage(damage, shown.Bounds, screen);
        }
        kept.Hash = print.Value();
        kept.Bounds = shown.Bounds;
        kept.Seen = true;
    });
    // Elements removed or no longer shown must be painted over where they last were.
    std::erase_if(_prints, [&](const auto& entry) {
        if (!entry.second.Seen) {
            AddDamage(damage, entry.second.Bounds, screen);
            return true;
        }
        return false;
    });
    _painted = Merged(std::move(painted));
    // Checked after the walk, so that the first call also fills the prints and the second has
    // something to compare with.
    if (_first) {
        _first = false;
        return { screen };
    }
    return Merged(std::move(damage));
}

} // namespace Platform
