// The platform side of the image atlases, as the image classes reach it.
#pragma once

#include "desktop/views/ViewGeometry.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class iosImage;
class iosImageImpl;
class iosRawImage;
class iosRawImageImpl;
class iosView;

namespace Desktop {
class NativeImage;
}

/// Every operation here reports that it should have been overridden and answers nothing, -1 or 0.
class iosResourceManager {
public:
    virtual ~iosResourceManager() = default;

    /// The atlas picture under its key, or null.
    virtual iosRawImage* getRawImage(const char* atlasKey);
    /// A picture decoded from PNG bytes, under a new handle; -1 when there is none to give or the bytes do not
    /// decode.
    virtual int addRawImageFromBytes(const uint8_t* bytes, int length);
    /// A picture of the view centred on a square, under a new handle; -1 when that fails. The side goes to both
    /// sizes, in points.
    virtual int addRawImageFromView(iosView* view, int& width, int& height);
    /// Loads the atlas when it is new and records the image under its two indices.
    virtual void addRawImage(const char* atlasFileName, const char* atlasKey, int resourceIndex, int imageIndex,
                             const Desktop::ViewRect& rect, Desktop::ViewPoint offset, Desktop::ViewSize size,
                             int value, bool generated);
    virtual void addImage(const char* atlasKey, int resourceIndex, int imageIndex, const Desktop::ViewRect& rect,
                          Desktop::ViewPoint offset, Desktop::ViewSize size, int value, bool generated);
    virtual void Debug_addImageCutOut(const char* atlasName, int resourceIndex, int imageIndex,
                                      const Desktop::ViewRect& rect, Desktop::ViewPoint offset, Desktop::ViewSize size,
                                      int value);
    /// Held by every view that shows it; null when there is no such record.
    virtual std::shared_ptr<iosImage> getImage(int resourceIndex, int imageIndex);
    virtual std::string generateImageHandle(const void* object);
    virtual std::string toImage(const std::string& text, iosView* view);
    virtual void unloadImage(int resourceIndex, int imageIndex);
};

/// Loads each atlas picture from the asset folder once, keeps one record per image, and frees an atlas with its
/// last record. Pictures made from bytes or views live at resource index 63 under handles 0 to 63.
class iosResourceManagerImpl final : public iosResourceManager {
public:
    static constexpr int kResourceFiles = 64;
    static constexpr int kImagesPerFile = 1536;
    static constexpr int kGeneratedResource = 63;
    static constexpr int kGeneratedHandles = 64;

    iosResourceManagerImpl();
    ~iosResourceManagerImpl() override;

    iosRawImage* getRawImage(const char* atlasKey) override;
    int addRawImageFromBytes(const uint8_t* bytes, int length) override;
    int addRawImageFromView(iosView* view, int& width, int& height) override;
    void addRawImage(const char* atlasFileName, const char* atlasKey, int resourceIndex, int imageIndex,
                     const Desktop::ViewRect& rect, Desktop::ViewPoint offset, Desktop::ViewSize size, int value,
                     bool generated) override;
    /// The form with the flag is not answered here.
    using iosResourceManager::addImage;
    /// The record step of addRawImage; a pair that has one already is left alone.
    void addImage(const char* atlasKey, int resourceIndex, int imageIndex, const Desktop::ViewRect& rect,
                  Desktop::ViewPoint offset, Desktop::ViewSize size, int value);
    void Debug_addImageCutOut(const char* atlasName, int resourceIndex, int imageIndex, const Desktop::ViewRect& rect,
                              Desktop::ViewPoint offset, Desktop::ViewSize size, int value) override;
    std::shared_ptr<iosImage> getImage(int resourceIndex, int imageIndex) override;
    std::string generateImageHandle(const void* object) override;
    /// Not to be used; reports so.
    std::string toImage(const std::string& text, iosView* view) override;
    void unloadImage(int resourceIndex, int imageIndex) override;

    /// The smallest free handle, or -1 when all are taken.
    int getNextImageGenHandle() const;
    size_t getAtlasCount() const { return rawImages.size(); }

private:
    using ImageRecords = std::map<int, std::shared_ptr<iosImageImpl>>;

    /// The record step shared by addImage and Debug_addImageCutOut: the new record, entered among its atlas's
    /// references; null when the indices are refused or the pair has a record already.
    iosImageImpl* addRecord(const char* atlasKey, int resourceIndex, int imageIndex, const Desktop::ViewRect& rect,
                            Desktop::ViewPoint offset, Desktop::ViewSize size);
    iosImageImpl* makeRecord(const char* atlasKey, int resourceIndex, int imageIndex, const Desktop::ViewRect& rect,
                             Desktop::ViewPoint offset, Desktop::ViewSize size);
    /// Stores the picture under the handle, with a record that covers all of it.
    void registerGenerated(std::shared_ptr<Desktop::NativeImage> picture, int handle);

    std::map<std::string, std::unique_ptr<iosRawImageImpl>> rawImages; ///< By atlas key.
    std::array<ImageRecords, kResourceFiles> images;                   ///< By image index, for each resource.
    int imageGenerationCounter = 0;
};

class ResourceManagerHolder {
public:
    static void SetResourceManager(std::shared_ptr<iosResourceManager> manager) { held() = std::move(manager); }
    static iosResourceManager* GetResourceManager() { return held().get(); }

private:
    static std::shared_ptr<iosResourceManager>& held() {
        static std::shared_ptr<iosResourceManager> manager;
        return manager;
    }
};
