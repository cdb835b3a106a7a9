#include "desktop/views/NativeImage.h"
#include "tavira/hal/common/Geometry.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/common/ResourceManager.h"
#include "tavira/hal/ios/iosDebug.h"
#include "tavira/hal/ios/iosImage.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosTime.h"

#include "support/Paths.h"

#include <filesystem>

#include <gmock/gmock.h>

namespace {

constexpr int32_t kAccountResources = 35;
constexpr int32_t kCatalogueSize = 44;

class LargeMemory final : public iosDebug {
public:
    void abort() override {}
    void debugBreak() override {}
    int64_t getAvailableMemory() override { return 0; }
    int64_t getMemoryUsage() override { return 0; }
    int64_t getTotalMemory() override { return int64_t{1} << 30; }
};

class StoppedClock final : public iosTime {
public:
    uint64_t millisecondTimer() override { return 1000; }
};

// The bundle's account pictures, read as the account screens read them: the catalogue through the resource
// manager, each picture cut from its atlas by the platform side.
class AccountPictures : public testing::Test {
protected:
    void SetUp() override {
        hal::Main::setResourcePath((test::SampleBundleDir() / "Tavira").string());
        iosTimeHolder::Set(std::make_shared<StoppedClock>());
        DebugHolder::Set(std::make_shared<LargeMemory>());
        ResourceManagerHolder::SetResourceManager(platform);
        hal::screenSize = {1280.0f, 720.0f};
        manager.addResolution({480.0f, 320.0f});
        manager.addResolution({1024.0f, 768.0f});
        manager.addResourceFile("json", "taviraAssets", "json", kAccountResources);
        manager.selectResolution();
    }
    void TearDown() override {
        ResourceManagerHolder::SetResourceManager(nullptr);
        DebugHolder::Set(nullptr);
        iosTimeHolder::Set(nullptr);
    }

    /// The picture's record, or null when the manager gave no picture.
    std::shared_ptr<iosImage> Load(int32_t index) {
        pictures.push_back(manager.getImage(kAccountResources, index, 0, 0));
        return pictures.back() ? platform->getImage(kAccountResources, index) : nullptr;
    }

    std::shared_ptr<iosResourceManagerImpl> platform = std::make_shared<iosResourceManagerImpl>();
    hal::ResourceManager manager;
    std::vector<hal::SmartPointer<hal::Image>> pictures;
};

TEST_F(AccountPictures, EveryPictureTheScreensAskForIsCutFromInsideItsAtlas) {
    // Pages, logo, fields, toggles, buttons, the two the flow holds unseen, and the alert's frame and button.
    const int32_t used[] = {6,  10, 11, 12, 13, 14, 17, 18, 19, 23, 24, 25, 26,
                            27, 30, 31, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43};
    testing::internal::CaptureStderr();
    std::vector<std::shared_ptr<iosImage>> records;
    for (const int32_t index : used) {
        records.push_back(Load(index));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    for (size_t i = 0; i < records.size(); ++i) {
        const std::shared_ptr<iosImage>& record = records[i];
        ASSERT_TRUE(record) << used[i];
        iosRawImage* raw = platform->getRawImage(record->getPackedImage().c_str());
        ASSERT_TRUE(raw && raw->systemImage()) << used[i];
        const Desktop::ViewRect cut = record->getRect();
        EXPECT_GE(cut.x, 0.0) << used[i];
        EXPECT_GE(cut.y, 0.0) << used[i];
        EXPECT_GT(cut.width, 0.0) << used[i];
        EXPECT_GT(cut.height, 0.0) << used[i];
        EXPECT_LE(cut.x + cut.width, raw->systemImage()->Width()) << used[i];
        EXPECT_LE(cut.y + cut.height, raw->systemImage()->Height()) << used[i];
        // Where the cut-out sits in the picture's full area, which clips it: no part may be lost, and the pieces of
        // the message frame must meet.
        const Desktop::ViewPoint offset = record->getOffset();
        const Desktop::ViewSize size = record->getSize();
        EXPECT_GE(offset.x, 0.0) << used[i];
        EXPECT_GE(offset.y, 0.0) << used[i];
        EXPECT_LE(offset.x + cut.width, size.width) << used[i];
        EXPECT_LE(offset.y + cut.height, size.height) << used[i];
    }

    // The catalogue ends where the screens' indices end.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.getImage(kAccountResources, kCatalogueSize, 0, 0));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("out of 44"));
}

TEST_F(AccountPictures, ButtonsAreFlatAndTheFrameHasOneThickness) {
    // Buttons are sized by width, so a tall one would push the row below out of a wide window.
    for (const int32_t button : {14, 23, 30, 34}) {
        const Desktop::ViewSize size = Load(button)->getSize();
        EXPECT_GE(size.width / size.height, 4.5) << button;
    }
    const double corner = Load(37)->getSize().height;
    for (const int32_t corners : {35, 36, 38}) {
        EXPECT_EQ(Load(corners)->getSize().height, corner) << corners;
    }
    EXPECT_EQ(Load(42)->getSize().height, corner);
    EXPECT_EQ(Load(39)->getSize().height, corner);
    EXPECT_EQ(Load(40)->getSize().width, corner);
    EXPECT_EQ(Load(41)->getSize().width, corner);
}

} // namespace
