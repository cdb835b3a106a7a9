#include "tavira/hal/common/ResourceManager.h"

#include "base/Convert.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/Timer.h"
#include "tavira/hal/common/Variant.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

namespace hal {
namespace {

constexpr uint64_t kLowMemoryBytes = 0x3000000; // 48 MiB: below it the smallest pictures serve.
constexpr double kIdleSecondsBeforeUnload = 30.0;
// The manager's own references to a cached picture: its slot and its loaded record.
constexpr int64_t kManagerReferences = 2;

// Positions of the ten values of one level in the catalogue.
enum MipValue : int32_t {
    MIP_ATLAS = 0,
    MIP_FRAME_X = 1,
    MIP_FRAME_Y = 2,
    MIP_OFFSET_X = 3,
    MIP_OFFSET_Y = 4,
    MIP_LOGICAL_WIDTH = 5,
    MIP_LOGICAL_HEIGHT = 6,
    MIP_FRAME_WIDTH = 7,
    MIP_FRAME_HEIGHT = 8,
    MIP_BORDER = 9,
    MIP_VALUE_COUNT = 10,
};

ResourceManager::MipLevel readMipLevel(const Variant& mip) {
    ResourceManager::MipLevel level;
    level.atlas = mip.getArrayString(MIP_ATLAS);
    level.framePosition = {mip.getArrayFloat(MIP_FRAME_X), mip.getArrayFloat(MIP_FRAME_Y)};
    level.offset = {mip.getArrayFloat(MIP_OFFSET_X), mip.getArrayFloat(MIP_OFFSET_Y)};
    level.logicalSize = {mip.getArrayFloat(MIP_LOGICAL_WIDTH), mip.getArrayFloat(MIP_LOGICAL_HEIGHT)};
    level.frameSize = {mip.getArrayFloat(MIP_FRAME_WIDTH), mip.getArrayFloat(MIP_FRAME_HEIGHT)};
    level.border = mip.getArrayInt(MIP_BORDER);
    return level;
}

/// The catalogue is a file of the bundle: a missing level is reported without the stop and left out.
std::unique_ptr<ResourceManager::ImageData> readEntry(const Variant& entryData) {
    auto entry = std::make_unique<ResourceManager::ImageData>();
    for (int32_t i = 0; i < entryData.getArraySize(); ++i) {
        const SmartPointer<Variant> vMipData = entryData.getArrayItem(i);
        if (!HAL_REPORT_MSG(vMipData, "Mipdata is NULL")) {
            continue;
        }
        entry->mipLevels.push_back(readMipLevel(*vMipData));
    }
    return entry;
}

float diagonal(const Size& size) {
    return std::sqrt(size.width * size.width + size.height * size.height);
}

/// A picture's last-use stamp: the clock cut to 32 bits.
int32_t nowMilliseconds() {
    return static_cast<int32_t>(static_cast<uint32_t>(Time::getMilliseconds()));
}

bool isIdle(const Image& image, float now) {
    return image.getRefCount() <= kManagerReferences && image.lastUse != -1 &&
           (now - static_cast<float>(image.lastUse)) * 0.001 > kIdleSecondsBeforeUnload;
}

} // namespace

ResourceManager& ResourceManager::instance() {
    // Never destroyed: pictures held by other statics are released during exit.
    static auto* manager = new ResourceManager;
    return *manager;
}

void ResourceManager::addResourceFile(const std::string& folder, const std::string& name, const std::string& extension,
                                      int32_t resourceIndex) {
    if (!HAL_ASSERT_MSG(resourceIndex >= 0 && resourceIndex < MAX_RESOURCE_FILES,
                        "Resource index out of bounds (index %d out of %d)", resourceIndex, MAX_RESOURCE_FILES)) {
        return;
    }
    std::string text;
    readResourceFile(text, folder, name, extension);
    SmartPointer<Variant> root(new Variant());
    Json(text).parse(root);
    EntryList& entries = iMap[static_cast<size_t>(resourceIndex)];
    replacedLists.push_back(std::move(entries));
    entries.clear();
    for (int32_t i = 0; root && i < root->getArraySize(); ++i) {
        const SmartPointer<Variant> entryData = root->getArrayItem(i);
        entries.push_back(entryData ? readEntry(*entryData) : std::make_unique<ResourceManager::ImageData>());
    }
}

void ResourceManager::selectResolution() {
    if (getTotalMemory() <= kLowMemoryBytes) {
        selectedResolution = 0;
        return;
    }
    const float screenDiagonal = diagonal(screenSize);
    int64_t nearest = std::numeric_limits<int64_t>::max();
    for (size_t tier = 0; tier < resolutions.size(); ++tier) {
        const auto distance = SaturatingCast<int64_t>(std::fabs(diagonal(resolutions[tier]) - screenDiagonal));
        // On a tie the larger tier wins.
        if (distance <= nearest) {
            nearest = distance;
            selectedResolution = static_cast<int32_t>(tier);
        }
    }
}

SmartPointer<Image> ResourceManager::getImage(int32_t resouceIndex, int32_t imageIndex, int32_t tag, int32_t extra) {
    (void)tag; // Every caller passes 0; pictures keep no tag.
    if (!HAL_ASSERT_MSG(imageIndex != -1, "Image index can't be -1") ||
        !HAL_ASSERT_MSG(resouceIndex >= 0 && resouceIndex < MAX_RESOURCE_FILES,
                        "Resource index out of bounds (index %d out of %d)", resouceIndex, MAX_RESOURCE_FILES)) {
        return nullptr;
    }
    // What the catalogue holds is the bundle's business: a picture it lacks is reported without the stop, and the
    // caller does without it.
    const EntryList& entries = iMap[static_cast<size_t>(resouceIndex)];
    // The checks are worded as the catalogue's own map and level list are.
    const auto mapSize = static_cast<int32_t>(entries.size());
    if (imageIndex < 0 || imageIndex >= mapSize) {
        reportFault("imageIndex >= 0 && imageIndex < (int)iMap.size()", __LINE__, __FILE__,
                    "Image index out of bounds (index %d out of %d)", imageIndex, mapSize);
        return nullptr;
    }
    const ImageData* id = entries[static_cast<size_t>(imageIndex)].get();
    if (id->mipLevels.empty()) {
        reportFault("id->mipLevels->size() > 0", __LINE__, __FILE__,
                    "Variant has no data for resource index %i and image %i", resouceIndex, imageIndex);
        return nullptr;
    }
    if (!HAL_ASSERT_MSG(resouceIndex >= 0 && resouceIndex < MAX_RESOURCE_FILES && imageIndex >= 0 &&
                            imageIndex < MAX_RESOURCE_IMAGES,
                        "Resource / image index out of bounds.")) {
        return nullptr;
    }
    std::vector<SmartPointer<Image>>& slots = imageTable[static_cast<size_t>(resouceIndex)];
    slots.resize(MAX_RESOURCE_IMAGES);
    SmartPointer<Image>& slot = slots[static_cast<size_t>(imageIndex)];
    if (!slot) {
        // Before a tier is chosen the first one serves, rather than a level that no entry has.
        slot = new Image(id, std::max(selectedResolution, 0), resouceIndex, imageIndex, extra);
        loaded.push_back({resouceIndex, imageIndex, slot});
    }
    slot->lastUse = nowMilliseconds();
    return slot;
}

void ResourceManager::update(float) {
    const auto now = static_cast<float>(Time::getMilliseconds());
    for (size_t i = 0; i < loaded.size();) {
        const LoadedImage& record = loaded[i];
        if (!isIdle(*record.image, now)) {
            ++i;
            continue;
        }
        record.image->releasePlatformImage();
        imageTable[static_cast<size_t>(record.resourceIndex)][static_cast<size_t>(record.imageIndex)].reset();
        loaded.erase(loaded.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

std::string getResourcePath(const std::string& folder, const std::string& name, const std::string& extension) {
    std::string path = Main::getResourcePath() + "/";
    if (!folder.empty()) {
        path += folder + "/";
    }
    path += name;
    if (!extension.empty()) {
        path += "." + extension;
    }
    return path;
}

bool readResourceFile(std::string& result, const std::string& folder, const std::string& name,
                      const std::string& extension) {
    const std::string path = getResourcePath(folder, name, extension);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        debugPrint("Cannot open file %s", path.c_str());
        return false;
    }
    result.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

} // namespace hal
