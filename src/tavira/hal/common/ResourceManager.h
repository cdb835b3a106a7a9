// The toolkit's image catalogues and the pictures taken from them.
#pragma once

#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/SmartPointer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hal {

class Image;

/// Hands out the pictures of the catalogues by (resource index, image index), caches them, and lets go of those
/// that nobody outside has held for more than 30 s. One tier of resolution serves the whole run.
class ResourceManager {
public:
    static constexpr int32_t MAX_RESOURCE_FILES = 64;
    static constexpr int32_t MAX_RESOURCE_IMAGES = 1536;

    /// One resolution tier of a picture in its atlas. Pixels.
    struct MipLevel {
        std::string atlas;   ///< The atlas file's name, without folder or extension.
        Point framePosition; ///< The packed picture inside the atlas, border included.
        Size frameSize;      ///< Border on both sides included.
        Point offset;        ///< Trim: where the visible part sits in the full picture.
        Size logicalSize;    ///< The full picture.
        int32_t border = 0;  ///< Padding around the packed picture on every side.
    };

    /// How a catalogue describes one picture: one level for each tier, the lowest first.
    struct ImageData {
        std::string name; ///< Catalogues carry none.
        std::vector<MipLevel> mipLevels;
        bool generated = false; ///< The atlas picture is made in memory rather than read from a file.
    };

    static ResourceManager& instance();

    void clearResolutions() { resolutions.clear(); }
    /// Pixels; tiers go in ascending order.
    void addResolution(const Size& size) { resolutions.push_back(size); }
    /// Reads the catalogue in place of the earlier one under the index. An unreadable file leaves no entries.
    void addResourceFile(const std::string& folder, const std::string& name, const std::string& extension,
                         int32_t resourceIndex);
    /// The lowest tier with 48 MiB of memory or less, else the tier whose diagonal is nearest the screen's.
    void selectResolution();
    int32_t getSelectedResolution() const { return selectedResolution; }

    /// Null, after a report naming the catalogue, for an image the catalogue lacks or gives no levels; a resource
    /// index outside the tables is a failed assertion.
    SmartPointer<Image> getImage(int32_t resourceIndex, int32_t imageIndex, int32_t tag, int32_t extra);
    /// Every tick, before the current screen's update; seconds.
    void update(float dt);

    /// Pictures created and not yet let go.
    size_t getLoadedCount() const { return loaded.size(); }

private:
    struct LoadedImage {
        int32_t resourceIndex = -1;
        int32_t imageIndex = -1;
        SmartPointer<Image> image;
    };
    using EntryList = std::vector<std::unique_ptr<ImageData>>;

    std::array<EntryList, MAX_RESOURCE_FILES> iMap; ///< Catalogue order; the position is the image index.
    /// Lists replaced by a second load, kept because cached pictures still point into them.
    std::vector<EntryList> replacedLists;
    std::array<std::vector<SmartPointer<Image>>, MAX_RESOURCE_FILES> imageTable; ///< Sized on first use.
    std::vector<LoadedImage> loaded;                                             ///< In order of creation.
    std::vector<Size> resolutions;
    int32_t selectedResolution = -1;
};

/// The asset folder, then the folder and "/" when there is one, the name, and "." with the extension when there is
/// one.
std::string getResourcePath(const std::string& folder, const std::string& name, const std::string& extension);
/// False, with the line "Cannot open file", when the file cannot be read.
bool readResourceFile(std::string& result, const std::string& folder, const std::string& name,
                      const std::string& extension);

} // namespace hal
