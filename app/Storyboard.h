#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Kelvarra {

// One picture of the screens side by side, scaled down, in rows, each captioned with its step.
class Storyboard {
public:
    struct Picture {
        std::string Caption;
        int Width { 0 };
        int Height { 0 };
        // Rows top to bottom, R, G, B, A.
        std::vector<std::uint8_t> Rgba;
    };

    struct Image {
        int Width { 0 };
        int Height { 0 };
        std::vector<std::uint8_t> Rgba;
    };

    // The width of each scaled picture, and how many stand in a row.
    static constexpr int ThumbnailWidth = 216;
    static constexpr int Columns = 6;

    // A screen scaled down to the storyboard's width, so a long visit keeps little in memory.
    // Empty pixels for a broken size or buffer.
    static Picture Thumbnail(std::string caption, std::span<const std::uint8_t> rgba, int width, int height);
    // Thumbnails side by side. Pictures with a broken size or buffer are left out; none at all
    // gives an empty image.
    static Image Compose(const std::vector<Picture>& pictures, const std::string& title);

    Storyboard() = delete;
};

} // namespace Kelvarra
