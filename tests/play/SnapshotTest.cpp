// The sample level written as a game-data snapshot in one run, and later runs that start from it: they read no
// definition or placement and show the same street, and a snapshot that is not fit is passed over for the text files.

#include "base/RelocBlobWriter.h"
#include "control/camera/Camera.h"
#include "desktop/Screenshot.h"
#include "host/GameInit.h"
#include "peds/player/PlayerInfo.h"
#include "peds/player/PlayerPed.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "render/scene/SceneMeshSet.h"
#include "sample/writers/WadWriter.h"
#include "streaming/CdStream.h"
#include "streaming/DataMode.h"
#include "streaming/GameDataSnapshot.h"
#include "streaming/ImageDirectory.h"
#include "streaming/ResourceImageWriter.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelEffect.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/GameFixture.h"
#include "support/Paths.h"
#include "support/TempDir.h"
#include "world/Pools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kSettleFrames = 20;           ///< After the fade, so that the streets have streamed in.
constexpr float kPositionTolerance = 0.05f; ///< World units.
constexpr int kChannelTolerance = 24;       ///< Of 255, for the light of another moment.
constexpr double kSameShare = 0.95;         ///< Of the pixels; a passer-by may differ.
/// The streamed resources as images, beside the snapshot; the image-data run mounts them as the model archive.
constexpr std::string_view kImageArchive = "CHK/PS2/IMAGES.IMG";
constexpr std::string_view kModelArchive = "Models/zrk3.img";

/// The sample bundle behind links, so that the snapshot files land in a folder of the test's own.
std::filesystem::path LinkBundle(const test::TempDir& folder) {
    const std::filesystem::path bundle = folder.Path() / "bundle";
    std::filesystem::create_directories(bundle);
    for (const auto& entry : std::filesystem::directory_iterator(test::SampleBundleDir())) {
        std::filesystem::create_symlink(entry.path(), bundle / entry.path().filename());
    }
    return bundle;
}

sample::Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Mounts an archive over the bundle's in which the level file names nothing: from here on, a run that built its
/// level from the text files would find no definition and place nothing. With `imageArchive` the model archive and its
/// directory are replaced by that archive of images.
void HideLevelFiles(const std::filesystem::path& folder, const std::filesystem::path& imageArchive = {}) {
    sample::WadWriter writer;
    writer.Add(kLevelFileName, sample::Bytes{'#', '\n'});
    if (!imageArchive.empty()) {
        writer.Add(kModelArchive, ReadBytes(imageArchive));
        writer.Add(GetImageDirectoryPath(kModelArchive), ReadBytes(GetImageDirectoryPath(imageArchive.string())));
    }
    const sample::Bytes archive = writer.Build();
    const std::filesystem::path path = folder / "hidden.wad";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    ASSERT_NE(FileSystem_MountWad(Platform::File::Open(path.string(), Platform::FileMode::Read), ""), nullptr);
}

/// Start-up opened the model archive before the test could mount its own over the bundle's; the streamer turns to
/// the mounted one as start-up would have, placing the files by its directory.
void StreamFromMountedArchive() {
    CdStream_Init(kCdStreamChannelCount);
    for (CResourceSlot& slot : CResourceStreamer::GetTable().slots) {
        slot.position = 0;
        slot.size = 0;
    }
    CResourceStreamer::ReinitialiseFromSnapshot();
}

struct Sighting {
    CVector position;
};

/// Starts a new game, waits for the street and looks at it.
Sighting StartAndLook(test::GameFixture& game, const std::filesystem::path& screenshot) {
    game.StartNewGame();
    EXPECT_TRUE(game.StepUntil([] { return gCamera.m_fadeAlpha == 0.0f; }));
    game.Step(kSettleFrames);
    game.SaveScreenshot(screenshot.string());
    const CPlayerPed* player = GetCurrentPlayerPed();
    EXPECT_NE(player, nullptr);
    return {player != nullptr ? player->GetPosition() : CVector{}};
}

void WritePosition(const std::filesystem::path& path, const CVector& position) {
    std::ofstream(path) << position.x << ' ' << position.y << ' ' << position.z;
}

CVector ReadPosition(const std::filesystem::path& path) {
    CVector position;
    std::ifstream(path) >> position.x >> position.y >> position.z;
    return position;
}

/// Of the pixels of the two screenshots, the share that hardly differ.
double ShareOfSamePixels(const std::filesystem::path& first, const std::filesystem::path& second) {
    const std::optional<Desktop::Picture> one = Desktop::LoadPng(first.string());
    const std::optional<Desktop::Picture> other = Desktop::LoadPng(second.string());
    if (!one || !other) {
        return 0.0;
    }
    const Desktop::Picture& a = *one;
    const Desktop::Picture& b = *other;
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) {
        return 0.0;
    }
    size_t same = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        bool close = true;
        for (size_t channel = 0; channel < 3; ++channel) {
            close = close && std::abs(a.pixels[i][channel] - b.pixels[i][channel]) <= kChannelTolerance;
        }
        same += close ? 1 : 0;
    }
    return static_cast<double>(same) / static_cast<double>(a.pixels.size());
}

/// What a run holds once its level is built: map entities and model slots.
struct LevelCounts {
    int32_t buildings = 0;
    size_t models = 0;
    size_t coronas = 0; ///< Lights whose glow has its texture.
};

LevelCounts CountLevel() {
    const std::span<const CModelEffect> effects = CModelInfoStore::GetEffectStore();
    return {CPools::BuildingPool != nullptr ? CPools::BuildingPool->CountUsed() : 0, CModelInfoStore::GetTable().size(),
            static_cast<size_t>(std::ranges::count_if(
                effects, [](const CModelEffect& effect) { return effect.light.coronaTexture != nullptr; }))};
}

void WriteCounts(const std::filesystem::path& path, const LevelCounts& counts) {
    std::ofstream(path) << counts.buildings << ' ' << counts.models << ' ' << counts.coronas;
}

LevelCounts ReadCounts(const std::filesystem::path& path) {
    LevelCounts counts;
    std::ifstream(path) >> counts.buildings >> counts.models >> counts.coronas;
    return counts;
}

class SnapshotPlay : public testing::Test {
protected:
    void SetUp() override { bundle = LinkBundle(folder); }

    test::GameSettings Settings() const { return {.bundle = bundle}; }
    std::filesystem::path File(std::string_view name) const { return folder.Path() / name; }

    /// The run that builds the level from the text files, then writes out its streamed resources as images and the
    /// level itself.
    void WriteFromTextFiles() {
        ASSERT_TRUE(test::RunInChildProcess([this] {
            test::GameFixture game(Settings());
            SceneMeshSet::keepPackedData = true; // Models go into images with their strips.
            const Sighting seen = StartAndLook(game, File("text.png"));
            WritePosition(File("text.position"), seen.position);
            WriteCounts(File("text.counts"), CountLevel());
            EXPECT_TRUE(WriteResourceImages(kImageArchive));
            EXPECT_TRUE(WriteGameDataSnapshot());
        }));
        ASSERT_TRUE(std::filesystem::exists(bundle / kSnapshotFile));
        ASSERT_TRUE(std::filesystem::exists(bundle / kCompressedSnapshotFile));
        ASSERT_TRUE(std::filesystem::exists(bundle / kImageArchive));
    }

    /// A run that starts from the snapshot with the level's text files hidden, and must stand where the first one
    /// stood and see what it saw. The deflated file is read in image-data mode, in which every streamed resource
    /// comes as an image, so that run streams from the archive of images.
    void PlayFromSnapshot(const GameDataMode& mode, std::string_view screenshot) {
        SCOPED_TRACE(screenshot);
        ASSERT_TRUE(test::RunInChildProcess([&] {
            gStartUpDataMode = mode;
            test::GameFixture game(Settings());
            if (mode.imageData) {
                HideLevelFiles(folder.Path(), bundle / kImageArchive);
                StreamFromMountedArchive();
            } else {
                HideLevelFiles(folder.Path());
            }
            const Sighting seen = StartAndLook(game, File(screenshot));
            EXPECT_FALSE(gDataMode.loadFromTextFiles) << "the snapshot was not taken";
            const LevelCounts before = ReadCounts(File("text.counts"));
            EXPECT_EQ(CountLevel().buildings, before.buildings);
            EXPECT_GT(before.coronas, 0u);
            EXPECT_EQ(CountLevel().coronas, before.coronas);
            const CVector stood = ReadPosition(File("text.position"));
            EXPECT_NEAR(seen.position.x, stood.x, kPositionTolerance);
            EXPECT_NEAR(seen.position.y, stood.y, kPositionTolerance);
            EXPECT_NEAR(seen.position.z, stood.z, kPositionTolerance);
        }));
        EXPECT_GE(ShareOfSamePixels(File("text.png"), File(screenshot)), kSameShare);
    }

    test::TempDir folder;
    std::filesystem::path bundle;
};

TEST_F(SnapshotPlay, ALevelWrittenOutStartsANewRunPlainAndDeflated) {
    ASSERT_NO_FATAL_FAILURE(WriteFromTextFiles());
    PlayFromSnapshot({.loadFromTextFiles = false, .useSnapshot = true}, "plain.png");
    PlayFromSnapshot({.loadFromTextFiles = false, .useSnapshot = true, .imageData = true}, "deflated.png");
}

/// A snapshot image with one model slot and nothing else, under this tag and version.
std::vector<uint8_t> TinyImage(std::string_view tag, uint32_t version) {
    cRelocBlobWriter writer;
    writer.AddCopy(GameDataSnapshotRoot{.numModels = 1});
    return writer.WriteToMemory(RelocBlobTag(tag), version);
}

struct UnfitSnapshot {
    const char* what = "";
    std::vector<uint8_t> bytes;
};

TEST_F(SnapshotPlay, ASnapshotThatIsNotFitLeavesTheRunToTheTextFiles) {
    std::vector<uint8_t> cut = TinyImage(kSnapshotTag, kSnapshotVersion);
    cut.resize(cut.size() / 2);
    const UnfitSnapshot cases[] = {
        {"wrong tag", TinyImage("ZRKH", kSnapshotVersion)},
        {"wrong version", TinyImage(kSnapshotTag, kSnapshotVersion + 1)},
        {"cut short", cut},
    };
    for (const UnfitSnapshot& unfit : cases) {
        SCOPED_TRACE(unfit.what);
        std::filesystem::create_directories((bundle / kSnapshotFile).parent_path());
        std::ofstream(bundle / kSnapshotFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(unfit.bytes.data()), static_cast<std::streamsize>(unfit.bytes.size()));
        EXPECT_TRUE(test::RunInChildProcess([&] {
            gStartUpDataMode = {.loadFromTextFiles = false, .useSnapshot = true};
            test::GameFixture game(Settings());
            StartAndLook(game, folder.Path() / "fallback.png");
            EXPECT_TRUE(gDataMode.loadFromTextFiles);
            EXPECT_GT(CPools::BuildingPool->CountUsed(), 0);
            EXPECT_GT(CModelInfoStore::GetTable().size(), 1u);
        }));
    }
}

} // namespace
