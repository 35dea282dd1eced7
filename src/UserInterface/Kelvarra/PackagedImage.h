#pragma once

#include <memory>
#include <string_view>

namespace Platform {
class Texture2D;
}

namespace KelvarraUI {

// Pictures of the packaged resource store's folder "Images", decoded from PNG.
class PackagedImage {
public:
    PackagedImage() = delete;

    // "Images/<name>.png" as a new texture named `name` (R8, RGB24 or RGBA32, after the file's
    // channels). None when the store has no such file; none after an error line when the file is
    // not a PNG that can be read.
    static std::shared_ptr<Platform::Texture2D> Load(std::string_view name);
};

} // namespace KelvarraUI
