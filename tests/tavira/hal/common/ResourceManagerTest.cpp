/*
 * Checks how catalogue pictures are looked up, shared and dropped, first through the common
 * manager and then on the platform manager alone. The fixture writes a catalogue and two atlas
 * files to a temporary folder, puts hand-driven clock and memory fakes into global holders, and
 * loads the catalogue at resource index 35. Tests that depend on the tier set memory and screen
 * size and call selectResolution before they ask for an image. Results are read from the shared
 * image, from the platform's record of it and from captured stderr, where failed checks are
 * written.
 */
#include "tavira/hal/common/ResourceManager.h"

#include "desktop/Screenshot.h"
#include "desktop/views/NativeImage.h"
#include "desktop/views/ViewWindow.h"
#include "tavira/hal/common/HalMain.h"
#include "tavira/hal/common/Image.h"
#include "tavira/hal/ios/iosDebug.h"
#include "tavira/hal/ios/iosImage.h"
#include "tavira/hal/ios/iosResourceManager.h"
#include "tavira/hal/ios/iosTime.h"

#include "support/Paths.h"
#include "support/TempDir.h"

#include <filesystem>

#include <gmock/gmock.h>

namespace hal {
namespace {

// Time moves only when a test assigns now, in milliseconds, so an idle period can be tested to the
// exact millisecond.
class SetClock final : public iosTime {
public:
    uint64_t millisecondTimer() override { return now; }
    uint64_t now = 0;
};

// Total memory is the one figure the tests vary, because the choice of tier depends on it;
// available memory and usage stay 0. Both kinds of stop add to one counter instead of ending the
// process, so a test can run on past a failed check and then assert that nothing asked to stop.
class MemoryDebug final : public iosDebug {
public:
    void abort() override { ++stops; }
    void debugBreak() override { ++stops; }
    int64_t getAvailableMemory() override { return 0; }
    int64_t getMemoryUsage() override { return 0; }
    int64_t getTotalMemory() override { return total; }
    int64_t total = 0;
    int stops = 0; ///< A failed assertion would end the game here.
};

// Two images: the first with a level for each tier, the second with one level only. Values in the order atlas,
// frame x, y, offset x, y, logical width, height, frame width, height, border.
constexpr const char* kCatalogue = R"([
    [["buttons", 10, 20, 1, 2, 60, 40, 54, 36, 2], ["buttons_hd", 20, 40, 2, 4, 120, 80, 108, 72, 4]],
    [["buttons", 0, 0, 0, 0, 8, 8, 8, 8, 0]]
])";

// The code under test reaches its clock, debug and platform objects through global holders, so the
// fixture installs its own before each test and clears them afterwards. The manager is declared
// last and therefore destroyed first, while the platform object it worked with still exists.
class ResourceManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // The resource path has to point at the temporary folder before anything is loaded, since
        // catalogue and atlases are found relative to it.
        Main::setResourcePath(assets.Path().string());
        assets.WriteText("json/catalogue.json", kCatalogue);
        // A 4 x 4 atlas is enough although the catalogue's frames reach far beyond it: the
        // fixture's tests compare a record's numbers, not its pixels.
        Desktop::Picture atlas{4, 4, std::vector<Desktop::Pixel>(16, {255, 0, 0, 255})};
        ASSERT_TRUE(Desktop::SavePng(atlas, assets.Path("buttons.png")));
        ASSERT_TRUE(Desktop::SavePng(atlas, assets.Path("buttons_hd.png")));
        iosTimeHolder::Set(clock);
        DebugHolder::Set(debug);
        ResourceManagerHolder::SetResourceManager(platform);
        // The order of these two calls numbers the tiers: 480 x 320 becomes tier 0 and 1024 x 768
        // tier 1, matching the order of the levels inside a catalogue entry.
        manager.addResolution({480.0f, 320.0f});
        manager.addResolution({1024.0f, 768.0f});
        // Folder, name and extension together give json/catalogue.json; 35 is the resource index
        // that later requests must name.
        manager.addResourceFile("json", "catalogue", "json", 35);
    }
    void TearDown() override {
        // The holders are global, so leaving them filled would carry this fixture's objects into
        // the next test.
        ResourceManagerHolder::SetResourceManager(nullptr);
        DebugHolder::Set(nullptr);
        iosTimeHolder::Set(nullptr);
    }

    test::TempDir assets;
    std::shared_ptr<SetClock> clock = std::make_shared<SetClock>();
    std::shared_ptr<MemoryDebug> debug = std::make_shared<MemoryDebug>();
    std::shared_ptr<iosResourceManagerImpl> platform = std::make_shared<iosResourceManagerImpl>();
    ResourceManager manager;
};

// 48 << 20 is 48 MiB and 1 << 30 is 1 GiB. With the small memory even a 2048 x 1536 screen,
// diagonal 2560, gets tier 0; with the large one the nearest diagonal decides. A diagonal of 600
// is 23 from the first tier and 680 from the second. At 928 the distances are 351.1 and 352, so
// the first tier still wins by one after truncation.
TEST_F(ResourceManagerTest, TheTierFollowsMemoryAndTheScreenDiagonal) {
    struct Case {
        int64_t memory;
        Size screen;
        int32_t tier;
    };
    // The tiers' diagonals are 576.9 and 1280; at 928.5 both distances truncate to 351 and the later tier wins.
    const Case cases[] = {
        {48 << 20, {2048.0f, 1536.0f}, 0}, {1 << 30, {2048.0f, 1536.0f}, 1}, {1 << 30, {600.0f, 0.0f}, 0},
        {1 << 30, {928.0f, 0.0f}, 0},      {1 << 30, {928.5f, 0.0f}, 1},
    };
    for (const Case& row : cases) {
        // Memory and screen size are read when selectResolution runs, so both must be in place
        // before the call.
        debug->total = row.memory;
        screenSize = row.screen;
        manager.selectResolution();
        EXPECT_EQ(manager.getSelectedResolution(), row.tier) << row.screen.width;
    }
}

TEST_F(ResourceManagerTest, AnImageIsCutFromItsTierAndSharedUntilIdle) {
    // Enough memory and a diagonal of exactly 1280 select tier 1, so the first entry is taken from
    // its buttons_hd level.
    debug->total = 1 << 30;
    screenSize = {1024.0f, 768.0f};
    manager.selectResolution();
    // The idle period is measured from this moment: both images are requested while the clock
    // stands at 1000.
    clock->now = 1000;
    SmartPointer<Image> first = manager.getImage(35, 0, 0, 0);
    ASSERT_TRUE(first);
    // A second request for the same picture must return the object already loaded, not an equal
    // copy.
    EXPECT_EQ(manager.getImage(35, 0, 0, 0), first);
    EXPECT_EQ(first->getLevel(), 1);
    // Frame (20, 40, 108, 72) less a border of 4 on each side.
    const std::shared_ptr<iosImage> record = platform->getImage(35, 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getRect().x, 24.0f);
    EXPECT_EQ(record->getRect().width, 100.0f);
    // The second entry has one level only, and shares the first tier's atlas.
    SmartPointer<Image> small = manager.getImage(35, 1, 0, 0);
    EXPECT_EQ(small->getLevel(), 0);
    // The two images come from different atlases, buttons_hd for the first and buttons for the
    // second, so both files are loaded.
    EXPECT_EQ(platform->getAtlasCount(), 2);

    // Dropping the test's pointer makes the small image a candidate for unloading; the first stays
    // referenced by its own variable.
    small.reset();
    clock->now = 31000; // Idle exactly 30 s.
    manager.update(0.1f);
    // 31000 - 1000 is 30000 ms, which is still within the limit, so both images remain. One
    // millisecond more and the unreferenced one goes.
    EXPECT_EQ(manager.getLoadedCount(), 2);
    clock->now = 31001;
    manager.update(0.1f);
    // The held one stays however long it idles.
    EXPECT_EQ(manager.getLoadedCount(), 1);
    // Unloading must also reach the platform: the record disappears, and with it the buttons
    // atlas, which had no other record. The held image keeps its record and its buttons_hd atlas.
    EXPECT_FALSE(platform->getImage(35, 1));
    EXPECT_EQ(platform->getAtlasCount(), 1);
    EXPECT_TRUE(platform->getImage(35, 0));
}

TEST_F(ResourceManagerTest, IndicesOutsideTheTablesGiveNoImage) {
    // Each refused request writes to stderr; one capture collects the lines so that the different
    // refusals can be told apart below.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.getImage(35, -1, 0, 0));
    EXPECT_FALSE(manager.getImage(35, -7, 0, 0));
    // The catalogue has two entries, so index 2 is the first one past the end.
    EXPECT_FALSE(manager.getImage(35, 2, 0, 0));
    EXPECT_FALSE(manager.getImage(64, 0, 0, 0));
    EXPECT_FALSE(manager.getImage(-1, 0, 0, 0));
    // Index 34 lies inside the resource table, but no catalogue was loaded there, which must also
    // give no image.
    EXPECT_FALSE(manager.getImage(34, 0, 0, 0));
    // Loading is held to the same range as asking: 64 is one past the last resource index.
    manager.addResourceFile("json", "catalogue", "json", 64);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_THAT(log, testing::HasSubstr("Image index can't be -1"));
    EXPECT_THAT(log, testing::HasSubstr("Image index out of bounds (index 2 out of 2)"));
    EXPECT_THAT(log, testing::HasSubstr("Resource index out of bounds (index 64 out of 64)"));
    // A refused request must not leave an empty entry behind among the loaded images.
    EXPECT_EQ(manager.getLoadedCount(), 0);
}

// The fixture has already loaded two entries at index 35. After the second load, entry 0 comes
// from the new text and entry 1 must be gone; if loading merged the tables, image 1 would still be
// found.
TEST_F(ResourceManagerTest, AReloadedCatalogueReplacesTheOldOne) {
    assets.WriteText("json/catalogue.json", R"([[["buttons", 0, 0, 0, 0, 8, 8, 8, 8, 0]]])");
    manager.addResourceFile("json", "catalogue", "json", 35);
    EXPECT_TRUE(manager.getImage(35, 0, 0, 0));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.getImage(35, 1, 0, 0));
    // Ends the capture begun above, which also keeps the expected complaint out of the test
    // output. Google Test allows only one stderr capture at a time.
    testing::internal::GetCapturedStderr();
}

TEST_F(ResourceManagerTest, ABadCatalogueCostsOnlyThePicturesItLacksAndNeverStops) {
    struct Case {
        const char* catalogue;
        bool hasImage;     ///< Picture 0.
        const char* fault; ///< A line of the log, or null when no check fails.
    };
    const Case cases[] = {
        {"[]", false, "Image index out of bounds (index 0 out of 0)"},
        {"[[]]", false, "Variant has no data for resource index 35 and image 0"},
        {R"(["buttons"])", false, "Variant has no data for resource index 35 and image 0"},
        {R"([{"buttons": 1}])", false, "Variant has no data for resource index 35 and image 0"},
        // A level is read value by value, whatever its shape: what it lacks reads as -1, with the array's line.
        {"[[5]]", true, "Array index out of bounds"},
        {R"([[["buttons", 0, 0]]])", true, "Array index out of bounds"},
        {R"([[["buttons", "x", 0, 0, 0, 8, 8, 8, 8, 0]]])", true, nullptr},
        // An atlas that is no file: its loader names it, and the picture shows nothing.
        {R"([[["nowhere", 0, 0, 0, 0, 8, 8, 8, 8, 0]]])", true, "nowhere.png"},
    };
    for (const Case& row : cases) {
        assets.WriteText("json/catalogue.json", row.catalogue);
        ResourceManager fresh; // keeps no picture of an earlier case
        testing::internal::CaptureStderr();
        fresh.addResourceFile("json", "catalogue", "json", 35);
        // The image is declared after its manager, so it is released first at the end of each
        // round.
        const SmartPointer<Image> image = fresh.getImage(35, 0, 0, 0);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(static_cast<bool>(image), row.hasImage) << row.catalogue;
        if (row.fault != nullptr) {
            EXPECT_THAT(log, testing::HasSubstr(row.fault)) << row.catalogue;
        } else {
            // With no fault expected, the log must hold no failed check at all. This is the row
            // with \"x\" where a number belongs: the wrong type is accepted quietly, unlike a
            // missing value.
            EXPECT_THAT(log, testing::Not(testing::HasSubstr("Assert "))) << row.catalogue;
        }
        // The counter is never reset between rows, so a stop in one row also fails the rows after
        // it.
        EXPECT_EQ(debug->stops, 0) << row.catalogue;
    }
}

// If the malformed level were dropped while reading, the good one would move to place 0 and tier 1
// would point past the end. The frame of 8 x 6 shows which level was really used.
TEST_F(ResourceManagerTest, ALevelOfAnotherShapeKeepsItsPlaceAmongTheTiers) {
    // Tier 1 is the second level even when the first is no atlas name and nine numbers.
    assets.WriteText("json/catalogue.json", R"([[[1], ["buttons", 0, 0, 0, 0, 8, 6, 8, 6, 0]]])");
    manager.addResourceFile("json", "catalogue", "json", 35);
    debug->total = 1 << 30;
    screenSize = {1024.0f, 768.0f};
    manager.selectResolution();
    const SmartPointer<Image> image = manager.getImage(35, 0, 0, 0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getLevel(), 1);
    EXPECT_EQ(image->getSize().width, 8.0f);
    EXPECT_EQ(image->getSize().height, 6.0f);
}

// The wording and order of the log lines are part of what is checked. Index 1 is outside a
// catalogue of one entry, while index 0 exists but has no levels, so the two requests fail at
// different checks.
TEST_F(ResourceManagerTest, APictureTheCatalogueLacksIsReportedInTheCheckWordsOnEveryRequestWithoutTheStop) {
    assets.WriteText("json/catalogue.json", R"([[]])");
    manager.addResourceFile("json", "catalogue", "json", 35);
    const std::pair<int32_t, std::vector<std::string>> requests[] = {
        {1,
         {"Assert imageIndex >= 0 && imageIndex < (int)iMap.size() failed\n",
          "\nImage index out of bounds (index 1 out of 1)\n", " on line "}},
        {0,
         {"Assert id->mipLevels->size() > 0 failed\n", "\nVariant has no data for resource index 35 and image 0\n",
          " on line "}},
    };
    for (const auto& [imageIndex, lines] : requests) {
        // Asking twice shows that the report is repeated, and not given just for the first
        // failure.
        for (int ask = 0; ask < 2; ++ask) {
            testing::internal::CaptureStderr();
            EXPECT_FALSE(manager.getImage(35, imageIndex, 0, 0));
            const std::string log = testing::internal::GetCapturedStderr();
            size_t at = 0;
            for (const std::string& line : lines) {
                // The search resumes where the last match began, not where it ended. A line that
                // ends in a newline and the next one that begins with it can therefore share that
                // character, while the order is still enforced.
                at = log.find(line, at);
                ASSERT_NE(at, std::string::npos) << line << " in order, in\n" << log;
            }
        }
    }
    EXPECT_EQ(debug->stops, 0);
}

// Handles run from 0 to 63. Failed attempts return -1 and use up no handle, which is why the next
// one is still 0 after three of them.
TEST(PlatformResourceManager, GeneratedPicturesTakeTheSmallestFreeHandle) {
    iosResourceManagerImpl platform;
    const std::vector<uint8_t> notAPicture = {1, 2, 3, 4};
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform.addRawImageFromBytes(notAPicture.data(), 4), -1);
    EXPECT_EQ(platform.addRawImageFromBytes(nullptr, 0), -1);
    int width = 0;
    int height = 0;
    EXPECT_EQ(platform.addRawImageFromView(nullptr, width, height), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(platform.getNextImageGenHandle(), 0);

    test::TempDir folder;
    Desktop::Picture picture{2, 3, std::vector<Desktop::Pixel>(6, {0, 255, 0, 255})};
    ASSERT_TRUE(Desktop::SavePng(picture, folder.Path("p.png")));
    const std::vector<uint8_t> png = folder.Read("p.png");
    for (int expected = 0; expected < 64; ++expected) {
        ASSERT_EQ(platform.addRawImageFromBytes(png.data(), static_cast<int>(png.size())), expected);
    }
    testing::internal::CaptureStderr();
    // The 64 handles are now taken, so a valid picture is refused as well and the log names the
    // function that found none free.
    EXPECT_EQ(platform.addRawImageFromBytes(png.data(), static_cast<int>(png.size())), -1);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("getNextImageGenHandle"));
    // Generated pictures are recorded under resource index 63, with the handle as the image index.
    const std::shared_ptr<iosImage> record = platform.getImage(63, 5);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getSize().width, 2.0f);
    EXPECT_EQ(record->getSize().height, 3.0f);
    // The higher handle is released first, so the expected 2 shows that the smallest free one is
    // chosen, not the one freed earliest.
    platform.unloadImage(63, 5);
    platform.unloadImage(63, 2);
    EXPECT_EQ(platform.getNextImageGenHandle(), 2);
    EXPECT_EQ(platform.addRawImageFromBytes(png.data(), static_cast<int>(png.size())), 2);
}

TEST(PlatformResourceManager, AnAtlasOnlyInJpegLoadsFromThatFile) {
    test::TempDir assets;
    // The folder holds street.jpg and no PNG of that name, so a successful load must have come
    // from the JPEG.
    std::filesystem::copy_file(test::SourceDir() / "docs/street.jpg", assets.Path("street.jpg"));
    Main::setResourcePath(assets.Path().string());
    iosResourceManagerImpl platform;
    testing::internal::CaptureStderr();
    platform.addRawImage("street", "street", 35, 4, {0.0, 0.0, 10.0, 10.0}, {}, {10.0, 10.0}, 0, false);
    platform.addRawImage("missing", "missing", 35, 5, {0.0, 0.0, 10.0, 10.0}, {}, {10.0, 10.0}, 0, false);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(platform.getRawImage("street"), nullptr);
    ASSERT_TRUE(platform.getRawImage("street")->systemImage());
    // The width is that of the JPEG itself; the 10 x 10 frame passed above describes just the
    // piece cut for the record.
    EXPECT_EQ(platform.getRawImage("street")->systemImage()->Width(), 960);
    // A missing atlas is reported by its loader and by the manager, and its record is still made.
    EXPECT_THAT(log, testing::HasSubstr("missing"));
    EXPECT_THAT(log, testing::HasSubstr("cannot open the picture"));
    EXPECT_THAT(log,
                testing::HasSubstr("Assert atlasImage.systemImage && \"error : invalid image pointer!\" failed\n"));
    EXPECT_TRUE(platform.getImage(35, 5));
}

TEST(PlatformResourceManager, ADebuggingRecordKeepsACopyOfItsPieceOfTheAtlas) {
    test::TempDir assets;
    Desktop::Picture halves{8, 4, {}}; // red on the left, blue on the right
    for (int i = 0; i < 8 * 4; ++i) {
        halves.pixels.push_back(i % 8 < 4 ? Desktop::Pixel{255, 0, 0, 255} : Desktop::Pixel{0, 0, 255, 255});
    }
    ASSERT_TRUE(Desktop::SavePng(halves, assets.Path("halves.png")));
    Main::setResourcePath(assets.Path().string());
    iosResourceManagerImpl platform;
    platform.addRawImage("halves", "halves", 35, 5, {0.0, 0.0, 8.0, 4.0}, {}, {8.0, 4.0}, 0, false);
    testing::internal::CaptureStderr();
    // Columns 3 and 4 straddle the colour border, so the 2 x 2 copy has red on its left and blue
    // on its right.
    platform.Debug_addImageCutOut("halves", 35, 6, {3.0, 1.0, 2.0, 2.0}, {}, {2.0, 2.0}, 0);
    // From column 6 of 8 two columns remain, and from row 0 all four rows, so the requested 9 x 9
    // shrinks to 2 x 4.
    platform.Debug_addImageCutOut("halves", 35, 7, {6.0, 0.0, 9.0, 9.0}, {}, {9.0, 9.0}, 0);
    const std::shared_ptr<Desktop::NativeImage> cut = platform.getImage(35, 6)->Debug_getCutOutImage();
    ASSERT_TRUE(cut);
    EXPECT_EQ(std::pair(cut->Width(), cut->Height()), std::pair(2, 2));
    const std::shared_ptr<Desktop::NativeImage> edge = platform.getImage(35, 7)->Debug_getCutOutImage();
    ASSERT_TRUE(edge);
    EXPECT_EQ(std::pair(edge->Width(), edge->Height()), std::pair(2, 4)) << "cut at the atlas's edges";
    // The debugging records share the atlas as any other: it goes with the last of the three.
    platform.unloadImage(35, 5);
    platform.unloadImage(35, 6);
    EXPECT_NE(platform.getRawImage("halves"), nullptr);
    platform.unloadImage(35, 7);
    EXPECT_EQ(platform.getRawImage("halves"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Desktop::ViewWindow window(2, 2);
    auto layer = std::make_shared<Desktop::NativeLayer>();
    // The atlas has been unloaded by now, so painting the cut proves that it owns its pixels.
    // Centred on (1, 1), the layer covers the 2 x 2 window: column 0 is red and column 1 blue.
    layer->SetContents(cut);
    layer->SetBounds({0.0, 0.0, 2.0, 2.0});
    layer->SetPosition({1.0, 1.0});
    window.Root()->Layer().AddSublayer(layer);
    window.Paint();
    EXPECT_EQ(window.PixelAt(0, 1), 0xFFFF0000u);
    EXPECT_EQ(window.PixelAt(1, 0), 0xFF0000FFu);
}

// The three calls miss on the low and high side of the resource index and on the high side of the
// image index. Each must log exactly one failed check, which the loop counts by searching on from
// just after the start of the previous match.
TEST(PlatformResourceManager, RecordsOutsideTheTablesAreRefused) {
    iosResourceManagerImpl platform;
    testing::internal::CaptureStderr();
    platform.addRawImage("atlas", "atlas", -1, 0, {}, {}, {}, 0, true);
    platform.addRawImage("atlas", "atlas", 64, 0, {}, {}, {}, 0, true);
    platform.addRawImage("atlas", "atlas", 0, 1536, {}, {}, {}, 0, true);
    const std::string log = testing::internal::GetCapturedStderr();
    size_t refusals = 0;
    for (size_t at = log.find("Assert false failed\n"); at != std::string::npos;
         at = log.find("Assert false failed\n", at + 1)) {
        ++refusals;
    }
    EXPECT_EQ(refusals, 3u) << log;
    EXPECT_FALSE(platform.getImage(-1, 0));
    EXPECT_FALSE(platform.getImage(0, 1536));
    // Releasing a record that could never have existed has to return quietly too.
    platform.unloadImage(-1, -1);
}

} // namespace
} // namespace hal
