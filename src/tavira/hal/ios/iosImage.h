// The platform side of one picture cut from an image atlas, and of the atlas picture it is cut from.
#pragma once

#include "desktop/views/ViewGeometry.h"

#include <memory>
#include <string>
#include <vector>

namespace Desktop {
class NativeImage;
}

/// What a view's texture layer needs of a picture. Sizes and rectangles are atlas pixels, used as points. Each body
/// here reports that it should have been overridden and answers null, zero or an empty key.
class iosImage {
public:
    virtual ~iosImage() = default;

    /// The whole atlas picture, or null when it is not loaded.
    virtual std::shared_ptr<Desktop::NativeImage> getImage();
    /// A picture of the cut-out alone, kept only for debugging; usually null.
    virtual std::shared_ptr<Desktop::NativeImage> Debug_getCutOutImage();
    /// The full picture, trim included.
    virtual Desktop::ViewSize getSize();
    virtual Desktop::ViewSize getPackedSize();
    /// The atlas key.
    virtual const std::string& getPackedImage();
    /// Where the cut-out lies in the atlas picture.
    virtual Desktop::ViewRect getRect();
    /// Where the cut-out lies in the full picture (its trim).
    virtual Desktop::ViewPoint getOffset();
};

/// One image record of the platform resource manager.
class iosImageImpl : public iosImage {
public:
    std::shared_ptr<Desktop::NativeImage> getImage() override;
    Desktop::ViewRect getRect() override { return rect; }
    Desktop::ViewPoint getOffset() override { return offset; }
    Desktop::ViewSize getSize() override { return size; }
    Desktop::ViewSize getPackedSize() override { return {rect.width, rect.height}; }
    const std::string& getPackedImage() override { return path; }
    std::shared_ptr<Desktop::NativeImage> Debug_getCutOutImage() override { return Debug_cutoutImage; }

    std::string path; ///< The atlas key.
    int resourceIndex = 0;
    int imageIndex = 0;
    Desktop::ViewRect rect;     ///< The cut-out, without its border.
    Desktop::ViewPoint offset;  ///< Trim plus border.
    Desktop::ViewSize size;     ///< The full picture.
    bool byteGenerated = false; ///< Made from bytes or a view rather than read from an atlas file.
    std::shared_ptr<Desktop::NativeImage> Debug_cutoutImage; ///< Only from Debug_addImageCutOut.
};

/// An atlas picture and the image records that keep it loaded.
class iosRawImage {
public:
    virtual ~iosRawImage() = default;
    virtual void addReference(iosImage* image) = 0;
    /// Every entry of that image goes; an image that is not there is reported.
    virtual void removeReference(iosImage* image) = 0;
    virtual int getReferenceCount() = 0;
    virtual const std::shared_ptr<Desktop::NativeImage>& systemImage() = 0;
    virtual void setSystemImage(std::shared_ptr<Desktop::NativeImage> picture) = 0;
};

class iosRawImageImpl : public iosRawImage {
public:
    void addReference(iosImage* image) override;
    void removeReference(iosImage* image) override;
    int getReferenceCount() override { return static_cast<int>(image_references.size()); }
    const std::shared_ptr<Desktop::NativeImage>& systemImage() override { return picture; }
    void setSystemImage(std::shared_ptr<Desktop::NativeImage> p) override { picture = std::move(p); }

private:
    std::shared_ptr<Desktop::NativeImage> picture;
    std::vector<iosImage*> image_references; ///< Not owned: the resource manager owns the records.
};
