// One picture cut from an image atlas, and the view that shows one.
#pragma once

#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/hal/common/SmartPointer.h"
#include "tavira/hal/common/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class iosImage;

namespace hal {

class Image : public refCountable {
public:
    /// A level beyond the entry's falls back to its last. `unused` carries nothing here.
    Image(const ResourceManager::ImageData* entry, int32_t level, int32_t resourceIndex, int32_t imageIndex,
          int32_t unused = 0);
    ~Image() override;

    /// Null when either index is -1.
    std::shared_ptr<iosImage> getPlatformImage() const;
    const Size& getSize() const { return size; }
    const Point& getOffset() const { return offset; }
    const Size& getPackedSize() const { return packedSize; }
    /// Lets the platform forget the picture; a second call finds nothing to unload.
    void releasePlatformImage();

    int32_t getLevel() const { return level; }
    int32_t getResourceIndex() const { return resourceIndex; }
    int32_t getImageIndex() const { return imageIndex; }
    const ResourceManager::ImageData* getEntry() const { return entry; }
    bool isReleased() const { return released; }

    int32_t lastUse = -1; ///< Platform milliseconds when last handed out, cut to 32 bits; -1 before.

private:
    staticCount<Image> instanceCount;
    const ResourceManager::ImageData* entry = nullptr; ///< Not owned; null once the platform image is released.
    int32_t level = 0;
    std::string path; ///< The level's atlas picture.
    Size size;        ///< The full picture.
    Point offset;     ///< Trim plus border.
    Size packedSize;  ///< Border included.
    int32_t resourceIndex = -1;
    int32_t imageIndex = -1;
    bool released = false;
};

class ImageView : public View {
public:
    /// Told when the platform view has been loaded.
    class LoadedListener {
    public:
        virtual ~LoadedListener() = default;
        virtual void imageViewLoaded() = 0;
    };

    ImageView();
    ~ImageView() override;

    void setAlpha(float alpha) override;
    const char* getClassName() override;
    /// With an image the view takes its full size, without layout; null hides the picture and keeps the size.
    void setImage(const SmartPointer<Image>& image);
    const SmartPointer<Image>& getImage() const { return image; }

    LoadedListener* loadedListener = nullptr; ///< Not owned; nothing in the toolkit sets it.

private:
    staticCount<ImageView> instanceCount;
    SmartPointer<Image> image;
};

} // namespace hal

/// The platform's way back to an image view.
class iosImageViewCallback {
public:
    static void onLoaded(int32_t viewId);
};
