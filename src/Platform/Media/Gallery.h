#pragma once

#include <memory>

namespace Platform {

class IGallery;

// The process's gallery bridge: a FolderGallery under the persistent data folder ("Gallery"),
// with write access granted, unless another is installed. Main thread only.
class Gallery {
public:
    static std::shared_ptr<IGallery> Current();
    // Returns the previous bridge; none restores the default.
    static std::shared_ptr<IGallery> Install(std::shared_ptr<IGallery> gallery);
};

} // namespace Platform
