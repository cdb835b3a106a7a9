/*
 * Keeps two linked tables: atlas pictures by key, and image records by resource and image index,
 * where each record names its atlas by key. Adding an image loads the atlas if its key is new,
 * stores the record and enters it among the atlas's references. Unloading undoes this and drops
 * the atlas once its reference count is zero. Pictures made from bytes or from a view use the same
 * tables, with the handle's decimal text as their key, so unloading one also frees its handle.
 */
#include "tavira/hal/ios/iosResourceManager.h"

#include "base/Convert.h"
#include "desktop/views/JpegImage.h"
#include "desktop/views/NativeImage.h"
#include "desktop/views/ViewSnapshot.h"
#include "tavira/hal/common/Debug.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/ios/iosImage.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <span>
#include <utility>

namespace {

// The interface idioms of the platform; a desktop window is treated as a tablet's screen.
enum InterfaceIdiom : int {
    IDIOM_PHONE = 0,
    IDIOM_TABLET = 1,
};
constexpr int kPhonePictureSide = 200;  // Points.
constexpr int kTabletPictureSide = 400; // Points.

InterfaceIdiom userInterfaceIdiom() {
    return IDIOM_TABLET;
}

void notOverridden() {
    HAL_ASSERT(false && "error : function should be overridden");
}

// Valid pairs run from 0 to 63 and from 0 to 1535. The resource index goes straight into a fixed
// array, so lookups test it here first; they treat a bad pair as a missing record, while addRecord
// reports it.
bool isRecordIndex(int resourceIndex, int imageIndex) {
    return resourceIndex >= 0 && resourceIndex < iosResourceManagerImpl::kResourceFiles && imageIndex >= 0 &&
           imageIndex < iosResourceManagerImpl::kImagesPerFile;
}

std::shared_ptr<Desktop::NativeImage> loadAtlas(const std::string& atlasFileName) {
    const std::string stem = hal::Main::getResourcePath() + "/" + atlasFileName;
    // The JPEG is tried only when the PNG of the same name gives no picture.
    if (auto picture = Desktop::NativeImage::LoadPng(stem + ".png")) {
        return picture;
    }
    return Desktop::LoadJpeg(stem + ".jpg");
}

} // namespace

iosRawImage* iosResourceManager::getRawImage(const char*) {
    notOverridden();
    return nullptr;
}

int iosResourceManager::addRawImageFromBytes(const uint8_t*, int) {
    notOverridden();
    return -1;
}

int iosResourceManager::addRawImageFromView(iosView*, int&, int&) {
    notOverridden();
    return 0;
}

void iosResourceManager::addRawImage(const char*, const char*, int, int, const Desktop::ViewRect&, Desktop::ViewPoint,
                                     Desktop::ViewSize, int, bool) {
    notOverridden();
}

void iosResourceManager::addImage(const char*, int, int, const Desktop::ViewRect&, Desktop::ViewPoint,
                                  Desktop::ViewSize, int, bool) {
    notOverridden();
}

void iosResourceManager::Debug_addImageCutOut(const char*, int, int, const Desktop::ViewRect&, Desktop::ViewPoint,
                                              Desktop::ViewSize, int) {
    notOverridden();
}

std::shared_ptr<iosImage> iosResourceManager::getImage(int, int) {
    notOverridden();
    return nullptr;
}

std::string iosResourceManager::generateImageHandle(const void*) {
    notOverridden();
    return {};
}

std::string iosResourceManager::toImage(const std::string&, iosView*) {
    notOverridden();
    return {};
}

void iosResourceManager::unloadImage(int, int) {
    notOverridden();
}

iosResourceManagerImpl::iosResourceManagerImpl() = default;

iosResourceManagerImpl::~iosResourceManagerImpl() = default;

iosRawImage* iosResourceManagerImpl::getRawImage(const char* atlasKey) {
    const auto found = rawImages.find(atlasKey != nullptr ? atlasKey : "");
    // The pointer is borrowed: the table owns the atlas and erases it when its last record is
    // unloaded, so it must not be kept across unloadImage.
    return found != rawImages.end() ? found->second.get() : nullptr;
}

void iosResourceManagerImpl::addRawImage(const char* atlasFileName, const char* atlasKey, int resourceIndex,
                                         int imageIndex, const Desktop::ViewRect& rect, Desktop::ViewPoint offset,
                                         Desktop::ViewSize size, int value, bool generated) {
    const std::string key = atlasKey != nullptr ? atlasKey : "";
    // The key alone decides whether to load. A second image under a known key shares the picture
    // already held, and its file name is not looked at.
    if (rawImages.find(key) == rawImages.end()) {
        auto atlasImage = std::make_unique<iosRawImageImpl>();
        if (!generated) {
            atlasImage->setSystemImage(loadAtlas(atlasFileName != nullptr ? atlasFileName : ""));
        }
        // The record is made all the same, and its image shows nothing: an unusable atlas is a fault of the bundle,
        // so it is reported without the stop, and the account screens run on without it.
        if (!atlasImage->systemImage()) {
            hal::reportFault("atlasImage.systemImage && \"error : invalid image pointer!\"", __LINE__, __FILE__);
        }
        rawImages[key] = std::move(atlasImage);
    }
    // The atlas has to be in the table by now, because addRecord looks it up by key to add the
    // reference.
    addImage(key.c_str(), resourceIndex, imageIndex, rect, offset, size, value);
}

void iosResourceManagerImpl::addImage(const char* atlasKey, int resourceIndex, int imageIndex,
                                      const Desktop::ViewRect& rect, Desktop::ViewPoint offset, Desktop::ViewSize size,
                                      int) {
    // The unnamed last argument has no effect on the record.
    addRecord(atlasKey, resourceIndex, imageIndex, rect, offset, size);
}

iosImageImpl* iosResourceManagerImpl::addRecord(const char* atlasKey, int resourceIndex, int imageIndex,
                                                const Desktop::ViewRect& rect, Desktop::ViewPoint offset,
                                                Desktop::ViewSize size) {
    // A negative index is refused with the others: it would fall outside the tables.
    if (resourceIndex < 0 || resourceIndex >= kResourceFiles) {
        HAL_ASSERT(false);
        return nullptr;
    }
    if (imageIndex < 0 || imageIndex >= kImagesPerFile) {
        HAL_ASSERT(false);
        return nullptr;
    }
    // The first record for a pair stays. A repeat changes neither the record nor the atlas's
    // references, so one unloadImage is still enough to undo it.
    if (images[static_cast<size_t>(resourceIndex)].contains(imageIndex)) {
        return nullptr;
    }
    iosImageImpl* record = makeRecord(atlasKey, resourceIndex, imageIndex, rect, offset, size);
    iosRawImage* atlas = getRawImage(atlasKey);
    // The record is already in the table here. Without an atlas it stays there and is returned,
    // but nothing counts it as a reference.
    if (atlas == nullptr) {
        HAL_ASSERT(false && "Image with no packed image already in memory?! This should be impossible!");
        return record;
    }
    // This entry keeps the atlas in memory: with two images on one atlas, unloading the first
    // leaves the picture in place for the second.
    atlas->addReference(record);
    return record;
}

iosImageImpl* iosResourceManagerImpl::makeRecord(const char* atlasKey, int resourceIndex, int imageIndex,
                                                 const Desktop::ViewRect& rect, Desktop::ViewPoint offset,
                                                 Desktop::ViewSize size) {
    // Neither checks the indices nor looks for an existing record, which would be replaced.
    // Callers settle both first: addRecord through its tests, registerGenerated by taking a free
    // handle under the fixed resource index.
    auto record = std::make_shared<iosImageImpl>();
    record->path = atlasKey != nullptr ? atlasKey : "";
    record->size = size;
    record->offset = offset;
    record->rect = rect;
    record->resourceIndex = resourceIndex;
    record->imageIndex = imageIndex;
    record->byteGenerated = false;
    // Taken before the move, which leaves the local pointer empty. The table owns the record, and
    // the returned pointer is only borrowed.
    iosImageImpl* made = record.get();
    images[static_cast<size_t>(resourceIndex)][imageIndex] = std::move(record);
    return made;
}

void iosResourceManagerImpl::Debug_addImageCutOut(const char* atlasName, int resourceIndex, int imageIndex,
                                                  const Desktop::ViewRect& rect, Desktop::ViewPoint offset,
                                                  Desktop::ViewSize size, int) {
    iosImageImpl* record = addRecord(atlasName, resourceIndex, imageIndex, rect, offset, size);
    // Null covers both refused indices and a pair that was recorded earlier; neither gets a
    // cut-out.
    if (record == nullptr) {
        return;
    }
    // Only for debugging: the record also keeps its own copy of the cut-out.
    if (const auto picture = loadAtlas(atlasName != nullptr ? atlasName : "")) {
        record->Debug_cutoutImage = picture->Cut(SaturatingCast<int>(rect.x), SaturatingCast<int>(rect.y),
                                                 SaturatingCast<int>(rect.width), SaturatingCast<int>(rect.height));
    }
}

std::shared_ptr<iosImage> iosResourceManagerImpl::getImage(int resourceIndex, int imageIndex) {
    if (!isRecordIndex(resourceIndex, imageIndex)) {
        return nullptr;
    }
    const ImageRecords& records = images[static_cast<size_t>(resourceIndex)];
    const auto found = records.find(imageIndex);
    // The caller shares ownership, so a record fetched earlier outlives unloadImage for as long as
    // someone holds it, although its atlas may have left the table by then.
    return found != records.end() ? found->second : nullptr;
}

void iosResourceManagerImpl::unloadImage(int resourceIndex, int imageIndex) {
    if (!isRecordIndex(resourceIndex, imageIndex)) {
        return;
    }
    ImageRecords& records = images[static_cast<size_t>(resourceIndex)];
    const auto found = records.find(imageIndex);
    if (found == records.end()) {
        return;
    }
    // This extra share keeps the record and its path usable until the function returns, whatever
    // the atlas and the table release in between.
    const std::shared_ptr<iosImageImpl> record = found->second;
    iosRawImage* rawImage = getRawImage(record->path.c_str());
    // A missing atlas is reported, but the record is still removed below.
    if (HAL_ASSERT(rawImage && "error : no raw image associated with image?!")) {
        rawImage->removeReference(record.get());
        if (rawImage->getReferenceCount() == 0) {
            // With two records on an atlas, the first unload leaves a count of 1 and the second
            // ends here. The erase destroys the atlas, so rawImage must not be used afterwards.
            rawImages.erase(record->path);
        }
    }
    // For a record under the generated resource, this is also what makes its handle free again.
    records.erase(found);
}

int iosResourceManagerImpl::getNextImageGenHandle() const {
    const ImageRecords& generated = images[kGeneratedResource];
    // A handle counts as taken while a record stands under it, so unloaded ones are given out
    // again: with 0, 1 and 3 in use the answer is 2.
    for (int handle = 0; handle < kGeneratedHandles; ++handle) {
        if (!generated.contains(handle)) {
            return handle;
        }
    }
    return -1;
}

void iosResourceManagerImpl::registerGenerated(std::shared_ptr<Desktop::NativeImage> picture, int handle) {
    const std::string key = std::to_string(handle);
    // The size is read before the picture is moved into the atlas below, and the picture must not
    // be null. One of 120 by 80 gets a record with the rectangle 0, 0, 120, 80.
    const Desktop::ViewSize size{static_cast<float>(picture->Width()), static_cast<float>(picture->Height())};
    auto atlas = std::make_unique<iosRawImageImpl>();
    atlas->setSystemImage(std::move(picture));
    iosImageImpl* record =
        makeRecord(key.c_str(), kGeneratedResource, handle, {0.0f, 0.0f, size.width, size.height}, {0.0f, 0.0f}, size);
    record->byteGenerated = true;
    // The only reference to this atlas, so a single unloadImage with the generated resource and
    // this handle releases the picture too.
    atlas->addReference(record);
    rawImages[key] = std::move(atlas);
}

int iosResourceManagerImpl::addRawImageFromBytes(const uint8_t* bytes, int length) {
    if (bytes == nullptr || length <= 0) {
        return -1;
    }
    // Finding a handle does not reserve it. It becomes taken only in registerGenerated, so a
    // failed decode below leaves nothing to give back.
    const int handle = getNextImageGenHandle();
    if (handle == -1) {
        HAL_ASSERT(false && "error invalid handle returned from getNextImageGenHandle");
        return -1;
    }
    auto picture = Desktop::NativeImage::DecodePng(std::span(bytes, static_cast<size_t>(length)), "picture bytes");
    // Bytes that are no picture get no handle.
    if (picture == nullptr) {
        return -1;
    }
    registerGenerated(std::move(picture), handle);
    return handle;
}

int iosResourceManagerImpl::addRawImageFromView(iosView* view, int& width, int& height) {
    const int handle = getNextImageGenHandle();
    if (handle == -1) {
        HAL_ASSERT(false && "error invalid handle returned from getNextImageGenHandle");
        return -1;
    }
    const int side = userInterfaceIdiom() != IDIOM_PHONE ? kTabletPictureSide : kPhonePictureSide;
    // Both sizes are written before the snapshot is tried, so they change even if it fails; when
    // no handle is free they keep the caller's values.
    width = side;
    height = side;
    // The cast gives null for a null view and for one that is not an iosViewImpl. Both then end as
    // a missing picture and -1.
    auto* platformView = dynamic_cast<iosViewImpl*>(view);
    Desktop::NativeView* native = platformView != nullptr ? platformView->getInnerView() : nullptr;
    std::shared_ptr<Desktop::NativeImage> picture = native != nullptr ? Desktop::SnapshotView(*native, side) : nullptr;
    // A failure gets no handle: 0 would name a picture that may belong to someone else.
    if (picture == nullptr) {
        return -1;
    }
    registerGenerated(std::move(picture), handle);
    return handle;
}

std::string iosResourceManagerImpl::generateImageHandle(const void*) {
    // Gives "0_gen_image", then "1_gen_image" and so on. The object is not looked at, so asking
    // twice for the same one gives two names, and these are unrelated to the numeric handles
    // above.
    const std::string handle = std::to_string(imageGenerationCounter) + "_gen_image";
    hal::debugPrint("GENERATING IMAGE - %s", handle.c_str());
    ++imageGenerationCounter;
    return handle;
}

std::string iosResourceManagerImpl::toImage(const std::string&, iosView*) {
    HAL_ASSERT(false && "error : don't use this - use -(int) toImage:(UIView*)view");
    return {};
}
