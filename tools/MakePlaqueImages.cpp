// Writes the more-information page's pictures of the three plaque categories: a cast plate in its
// category's colour, drawn antialiased at the size the page shows it (952 x 560), its corners
// rounded as the page's other pictures are. Usage: make_plaque_images <content/Images>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int Width = 952;
constexpr int Height = 560;
constexpr double CornerRadius = 24.0;

// Components from 0 to 1, as cairo takes them; the byte values below are divided by 255.
struct Rgb {
    double R, G, B;
};

constexpr Rgb Frame { 0x26 / 255.0, 0x2a / 255.0, 0x2e / 255.0 };
constexpr Rgb Paper { 0xec / 255.0, 0xe6 / 255.0, 0xd6 / 255.0 };

void RoundedRectangle(cairo_t* cr, double x, double y, double width, double height, double radius)
{
    // Without this, cairo would draw a line from any current point to the first arc. The arcs run
    // clockwise, since y points down, and cairo joins each to the next with a straight side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Fill(cairo_t* cr, Rgb colour)
{
    cairo_set_source_rgb(cr, colour.R, colour.G, colour.B);
    // Filling also clears the path, so the next shape starts afresh.
    cairo_fill(cr);
}

bool Write(const std::filesystem::path& file, Rgb field)
{
    // A new surface is transparent, and the area outside the rounded corners stays so.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, Width, Height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);

    RoundedRectangle(cr, 0, 0, Width, Height, CornerRadius);
    Fill(cr, Frame);
    // An inset of 36 on each side takes 72 off the size. The next one starts at 56, leaving a
    // light rim 20 wide.
    RoundedRectangle(cr, 36, 36, Width - 72, Height - 72, 12);
    Fill(cr, Paper);
    RoundedRectangle(cr, 56, 56, Width - 112, Height - 112, 6);
    Fill(cr, field);

    // The raised ring and the three lines of raised text, in the plate's light metal.
    cairo_set_source_rgb(cr, Paper.R, Paper.G, Paper.B);
    cairo_set_line_width(cr, 24);
    // The line is centred on the radius, so the ring covers 64 to 88.
    cairo_arc(cr, 224, Height / 2.0, 76, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 32);
    const double lengths[] = { 470, 400, 440 };
    for (int i = 0; i < 3; ++i) {
        // The lines lie at 188, 280 and 372. Round caps add 16 at both ends, so the longest runs
        // from 364 to 866, within the field's edge at 896.
        const double y = Height / 2.0 + (i - 1) * 92.0;
        cairo_move_to(cr, 380, y);
        cairo_line_to(cr, 380 + lengths[i], y);
    }
    cairo_stroke(cr);

    cairo_destroy(cr);
    // The result is kept so that the surface is released on failure too.
    const bool written = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: make_plaque_images <content/Images>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const struct {
        const char* Name;
        Rgb Field;
    } plates[] = {
        { "industrial-plaque.png", { 0x96 / 255.0, 0x26 / 255.0, 0x24 / 255.0 } },
        { "agricultural-plaque.png", { 0x2c / 255.0, 0x6e / 255.0, 0x3a / 255.0 } },
        { "cultural-plaque.png", { 0x24 / 255.0, 0x46 / 255.0, 0x96 / 255.0 } },
    };
    for (const auto& plate : plates) {
        // Stops at the first failure with exit code 1, leaving pictures already written in place;
        // wrong usage gives 2.
        if (!Write(folder / plate.Name, plate.Field)) {
            std::fprintf(stderr, "make_plaque_images: cannot write %s\n", (folder / plate.Name).c_str());
            return 1;
        }
    }
    return 0;
}
