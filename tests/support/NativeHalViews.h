// The toolkit's real platform objects over a native view window, for tests that look at what the views draw.
#pragma once

#include "desktop/views/NativeImage.h"
#include "desktop/views/ViewWindow.h"
#include "support/FakeHalPlatform.h"
#include "tavira/hal/ios/iosButton.h"
#include "tavira/hal/ios/iosColourPicker.h"
#include "tavira/hal/ios/iosDrawingView.h"
#include "tavira/hal/ios/iosDropDownListImpl.h"
#include "tavira/hal/ios/iosImage.h"
#include "tavira/hal/ios/iosImageView.h"
#include "tavira/hal/ios/iosLabel.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosScreen.h"
#include "tavira/hal/ios/iosScrollView.h"
#include "tavira/hal/ios/iosTextInput.h"
#include "tavira/hal/ios/iosToggleButton.h"
#include "tavira/hal/ios/iosViewImpl.h"

#include <map>
#include <memory>
#include <vector>

/// Makes the real platform object of each kind and keeps it by handle.
class NativeViewFactory : public iosViewFactory {
public:
    // Null for a handle that was never given out or whose view has been removed.
    iosView* getView(uint32_t handle) override {
        const auto it = views.find(handle);
        return it == views.end() ? nullptr : it->second.get();
    }
    // A fixed size, whatever the flag says.
    hal::Size getScreenSize(bool) override { return {1024.0f, 768.0f}; }
    uint32_t createScreen(int id, const char* name, const char* splash) override {
        auto screen = std::make_unique<iosScreenImpl>();
        screen->initWithNames(name, splash);
        return add(std::move(screen), id);
    }
    uint32_t createView(int id) override { return add(std::make_unique<iosViewImpl>(), id); }
    uint32_t createToggleButton(int id) override { return add(std::make_unique<iosToggleButtonImpl>(), id); }
    uint32_t createScrollView(int id) override { return add(std::make_unique<iosScrollViewImpl>(), id); }
    uint32_t createDropDownList(int id) override { return add(std::make_unique<iosDropDownListImpl>(), id); }
    uint32_t createSpinner(int id) override { return add(std::make_unique<iosSpinnerImpl>(), id); }
    uint32_t createColourPicker(int id) override { return add(std::make_unique<iosColourPickerImpl>(), id); }
    uint32_t createTextInput(int id) override { return add(std::make_unique<iosTextInputImpl>(false), id); }
    uint32_t createPasswordInput(int id) override { return add(std::make_unique<iosPasswordInputImpl>(), id); }
    uint32_t createLabel(int id) override { return add(std::make_unique<iosLabelImpl>(), id); }
    uint32_t createButton(int id) override { return add(std::make_unique<iosButtonImpl>(), id); }
    uint32_t createImageView(int id) override { return add(std::make_unique<iosImageViewImpl>(), id); }
    uint32_t createDrawingView(int id) override { return add(std::make_unique<iosDrawingViewImpl>(), id); }
    // The cleanup must come before the erase, which destroys the object. An unknown handle does
    // nothing.
    void removeView(uint32_t handle) override {
        if (const auto it = views.find(handle); it != views.end()) {
            it->second->cleanup();
            views.erase(it);
        }
    }

    // The object as its concrete type. Null both for an unknown handle and for an object of
    // another kind, since dynamic_cast passes null through.
    template <typename T>
    T* as(uint32_t handle) {
        return dynamic_cast<T*>(getView(handle));
    }

private:
    // Handles count up from 1 and are not used again: after two views, removing handle 2 and
    // adding another gives 3. The `id` is the caller's own number, stored in the object and not
    // used for lookup.
    uint32_t add(std::unique_ptr<iosViewImpl> object, int id) {
        object->setIndependent_handle(id);
        views[++count] = std::move(object);
        return count;
    }

    // The sole owner of the objects; getView and `as` lend pointers that are good until removeView
    // or the end of the factory.
    std::map<uint32_t, std::unique_ptr<iosViewImpl>> views;
    uint32_t count = 0;
};

/// A picture record over a given atlas.
class TestImage : public iosImage {
public:
    // `cut` is the part of the atlas that holds the picture, `full` the size it reports as a
    // whole. They may differ, as for a picture whose empty border was trimmed.
    TestImage(std::shared_ptr<Desktop::NativeImage> picture, Desktop::ViewRect cut, Desktop::ViewSize full)
        : atlas(std::move(picture)), rect(cut), size(full) {}
    std::shared_ptr<Desktop::NativeImage> getImage() override { return atlas; }
    Desktop::ViewRect getRect() override { return rect; }
    Desktop::ViewPoint getOffset() override { return {}; }
    Desktop::ViewSize getSize() override { return size; }
    // The packed size is that of the cut, while getSize gives the full one.
    Desktop::ViewSize getPackedSize() override { return {rect.width, rect.height}; }
    const std::string& getPackedImage() override { return key; }
    std::shared_ptr<Desktop::NativeImage> Debug_getCutOutImage() override { return nullptr; }

    std::shared_ptr<Desktop::NativeImage> atlas;
    Desktop::ViewRect rect;
    Desktop::ViewSize size;
    // A member because getPackedImage returns a reference. Every TestImage starts with the same
    // key, whatever its atlas.
    std::string key = "atlas";
};

/// Notes what the images register and answers with one picture for every index.
class TestResourceManager : public iosResourceManager {
public:
    // One call of addRawImage. The arguments without a name there are not kept.
    struct Added {
        std::string file;
        int resourceIndex = 0;
        int imageIndex = 0;
        Desktop::ViewRect rect;
        Desktop::ViewPoint offset;
        Desktop::ViewSize size;
    };
    void addRawImage(const char* file, const char*, int r, int i, const Desktop::ViewRect& rect,
                     Desktop::ViewPoint offset, Desktop::ViewSize size, int, bool) override {
        // `file` is copied into a string, so the caller's pointer need not outlive the call.
        added.push_back({file, r, i, rect, offset, size});
    }
    // Null until the test sets `picture`.
    std::shared_ptr<iosImage> getImage(int, int) override { return picture; }
    // Only notes the pair of indices; `picture` stays available.
    void unloadImage(int r, int i) override { unloaded.emplace_back(r, i); }

    std::vector<Added> added;
    std::vector<std::pair<int, int>> unloaded;
    std::shared_ptr<iosImage> picture;
};

/// One solid colour, straight RGBA.
inline std::shared_ptr<Desktop::NativeImage> SolidPicture(int width, int height, std::array<uint8_t, 4> rgba) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < width * height; ++i) {
        bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    }
    return Desktop::NativeImage::FromRgba(width, height, bytes);
}

/// The fakes of the debug stop and the clock, the real views in a window of their own.
struct NativeHalPlatform {
    // Installs the members in holders that are global, so only one of these should live at a time:
    // a second would take the first one's place, and its destructor would leave the holders empty
    // for both.
    NativeHalPlatform() {
        ViewFactoryHolder::SetFactory(factory);
        DebugHolder::Set(debug);
        iosTimeHolder::Set(clock);
        ResourceManagerHolder::SetResourceManager(resources);
        iosSetHostWindow(&window);
    }
    ~NativeHalPlatform() {
        // Runs while all members are still alive, so the global hooks are cleared before the
        // window and the factory they refer to are destroyed.
        iosSetHostWindow(nullptr);
        ResourceManagerHolder::SetResourceManager(nullptr);
        ViewFactoryHolder::SetFactory(nullptr);
        DebugHolder::Set(nullptr);
        iosTimeHolder::Set(nullptr);
    }
    NativeHalPlatform(const NativeHalPlatform&) = delete;
    NativeHalPlatform& operator=(const NativeHalPlatform&) = delete;

    /// The native view behind a portable one.
    Desktop::NativeView* native(uint32_t handle) {
        auto* wrapper = factory->as<iosViewImpl>(handle);
        return wrapper != nullptr ? wrapper->getInnerView() : nullptr;
    }

    // Public, so a test can reach the fakes and the factory directly, for example to set the
    // picture that `resources` answers with.
    std::shared_ptr<NativeViewFactory> factory = std::make_shared<NativeViewFactory>();
    std::shared_ptr<FakeDebug> debug = std::make_shared<FakeDebug>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<TestResourceManager> resources = std::make_shared<TestResourceManager>();
    // Built last, after the objects above, and destroyed first.
    Desktop::ViewWindow window{400, 300};
};
