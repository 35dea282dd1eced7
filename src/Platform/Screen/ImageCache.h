#pragma once

#include "Platform/UI/Color.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;

namespace Platform {

class ITexture;

// The pictures the screen paints: packaged images by resource name (PNG through the codec, SVG
// through librsvg, drawn at the size they are shown) and the current pixels of textures. It owns
// every surface it hands out; a surface stays valid until the cache is cleared or destroyed.
// Main thread only.
class ImageCache {
public:
    ImageCache();
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The image "Images/Home.svg" for a box of that size, multiplied by the tint when one is given.
    // A PNG comes at its own size; an SVG is drawn at the box's size, or at the largest size within
    // PngCodec's bounds for a box past them. None when the name cannot be read or decoded (a PNG
    // past the bounds included), which is warned once per name with the reason.
    cairo_surface_t* Packaged(std::string_view name, int width, int height, const std::optional<UI::Color>& tint);
    // The texture's pixels as they are now (a render target changes every frame); none for an
    // empty or unknown kind of texture.
    cairo_surface_t* Texture(const std::shared_ptr<ITexture>& texture);

    void Clear();

private:
    struct Source {
        // One of the two, or neither when the file could not be loaded.
        cairo_surface_t* Bitmap { nullptr };
        RsvgHandle* Drawing { nullptr };
    };
    using VariantKey = std::tuple<std::string, int, int, std::optional<std::tuple<float, float, float, float>>>;
    struct TextureCopy {
        std::weak_ptr<ITexture> Texture;
        cairo_surface_t* Surface { nullptr };
        // A picture's revision at the copy; none for a render target, copied every time.
        std::optional<std::uint64_t> Revision;
    };

    const Source& Load(std::string_view name);

    std::map<std::string, Source, std::less<>> _sources;
    std::map<VariantKey, cairo_surface_t*> _variants;
    std::map<const ITexture*, TextureCopy> _textures;
};

} // namespace Platform
