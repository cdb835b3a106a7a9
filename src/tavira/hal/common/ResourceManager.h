// The toolkit's image catalogues and the pictures taken from them.
#pragma once

namespace hal {

class ResourceManager {
public:
    static ResourceManager& instance();

    /// Every tick, before the current screen's update; seconds.
    void update(float dt);
};

} // namespace hal
