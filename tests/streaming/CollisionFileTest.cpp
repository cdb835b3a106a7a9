/*
 * Feeds collision records to the loader and checks which models they change. Some records are laid
 * out word by word, so that a test can damage a single word, and others come from the sample
 * writer. They reach the loader as a file on disk, as bytes in memory or through a collision area,
 * and the outcome is read back from the model store. The fixture gives the models shed and pier a
 * plain ball each, so a floor or a box found later must come from a record.
 */
#include "base/ByteWriter.h"
#include "streaming/DataFileLoader.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "support/LogCapture.h"
#include "support/TempBundle.h"
#include "support/TestWorld.h"
#include "world/collision/BuiltinModels.h"
#include "world/collision/CollisionAreaStore.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using sample::Bytes;
using sample::CollisionShape;
using sample::CollisionWriter;

/// The words of a body, laid out by hand.
std::vector<uint32_t> HandLaidBody() {
    // Keeps the bits of a float, so that floats and integers can share one array of words.
    const auto f = [](float value) { return std::bit_cast<uint32_t>(value); };
    // clang-format off
    return {
        f(2), f(1), f(2), f(3),   f(-4), f(-5), f(-6),   f(4), f(5), f(6), // 0: bounds
        1,   f(3), f(7), f(8), f(9), 0x0511,                               // 10: a sphere of flesh, piece 5
        0x101,   0, 0, 0, 0, 0, 0,                                         // 16: one line, by the lowest byte
        1,   f(-1), f(-2), f(-3), f(1), f(2), f(3), 0x0216,                // 23: a box of timber, piece 2
        4,   0, 0, 0,   0, f(1.999f), 0,   f(-1.999f), 0, f(1),   0, f(1), 0, // 31: vertices
        2,   0, 3, 1, 9,   0, 1, 2, 0x0702,                                // 44: a sliver, then grass
    };
    // clang-format on
}

// The size field covers the 24 bytes of the name and the body, but not the tag or itself. The 53
// words of HandLaidBody give 24 + 212 = 236, in a record of 244 bytes.
Bytes RecordOf(std::string_view name, const std::vector<uint32_t>& words) {
    ByteWriter out;
    out.WriteText("COLL");
    out.WriteU32(static_cast<uint32_t>(24 + words.size() * 4));
    out.WriteFixedString(name, 24);
    out.WriteBytes(words.data(), words.size() * 4);
    return out.Take();
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CollisionFile : public testing::Test {
protected:
    static const CCollisionModel& ModelOf(int index) { return *CModelInfoStore::Get(index)->GetColModel(); }
    void LoadFromDisk(const Bytes& bytes) {
        bundle.Write("town.col", bytes);
        CDataFileLoader::LoadCollisionFile("town.col", 0);
    }

    test::TempBundle bundle;
    test::TestWorld world;
    const CollisionShape ball = CollisionShape().AddSphere({}, 1);
    const CollisionShape floor = CollisionShape().AddFloor({0, 0}, {9, 9}, 0);
    const int shed = world.AddModel(ball, "shed");
    const int pier = world.AddModel(ball, "pier");
};

} // namespace

TEST_F(CollisionFile, ReadsAHandLaidRecord) {
    // No model is called nobody, so that record has to be stepped over by its size. SHED finds
    // shed because case does not matter.
    LoadFromDisk(RecordOf("nobody", HandLaidBody()) + RecordOf("SHED", HandLaidBody()));
    const CCollisionModel& model = ModelOf(shed);

    EXPECT_EQ(model.boundingSphere.centre, CVector(1, 2, 3));
    // Word 0 of the body holds 2; the loaded radius is 1.01 larger.
    EXPECT_FLOAT_EQ(model.boundingSphere.radius, 3.01f);
    EXPECT_EQ(model.boundingBox.min, CVector(-4, -5, -6));
    // The file's line is read past and not kept. Of the two triangles the first is dropped: its
    // corners 0, 3 and 1 all lie on the Y axis, so it has no area.
    ASSERT_EQ(std::tuple(model.spheres.size(), model.lines.size(), model.boxes.size(), model.triangles.size(),
                         model.groups.size()),
              std::tuple(1u, 0u, 1u, 1u, 1u));
    // The word 0x0511 holds the surface in its low byte, 0x11, and the piece in the next one, 5.
    EXPECT_EQ(
        std::tuple(model.spheres[0].centre, model.spheres[0].radius, model.spheres[0].surface, model.spheres[0].piece),
        std::tuple(CVector(7, 8, 9), 3.0f, SurfaceKind::Flesh, 5));
    EXPECT_EQ(std::tuple(model.boxes[0].max, model.boxes[0].surface, model.boxes[0].piece),
              std::tuple(CVector(1, 2, 3), SurfaceKind::Timber, 2));
    EXPECT_EQ(model.triangles[0].surface, SurfaceKind::Grass);
    // Vertices are kept in steps of 1/128 and cut towards zero: -1.999 * 128 is -255.87 and
    // becomes -255. The group's box below is made from these rounded values, hence 255 / 128 and
    // not 1.999.
    EXPECT_EQ(model.vertices[model.triangles[0].c], (CCompressedVertex{-255, 0, 128}));
    EXPECT_EQ(model.groups[0].max, CVector(0, 255.0f / 128, 1));
}

TEST_F(CollisionFile, ABadRecordChangesNoModelAndTheNextStillLoads) {
    // Each pair is a word of HandLaidBody and its bad value: a radius that is not a number, counts
    // that run past the record, a vertex at 300.0 that would need 38400 steps of 1/128, and corner
    // numbers outside the four vertices, which are 0 to 3.
    const std::pair<size_t, uint32_t> faults[] = {
        {0, 0x7FC00000},  {10, 0x7FFFFFFF}, {10, 0xFFFFFFFF}, {16, 0x80},       {23, 1000},
        {32, 0x43960000}, {44, 3},          {50, 4},          {51, 0xFFFFFFFF},
    };
    for (const auto& [word, value] : faults) {
        std::vector<uint32_t> body = HandLaidBody();
        body[word] = value;
        // Pier gets its ball back in each round, or the floor loaded in the round before would
        // hide a failure. Shed is not reset, since no round may change it.
        test::TestWorld::SetCollision(pier, ball);
        const LogCapture log;
        LoadFromDisk(RecordOf("shed", body) + CollisionWriter().Add("pier", floor).GetBytes());
        EXPECT_EQ(ModelOf(shed).boundingSphere.radius, 1) << word;
        EXPECT_EQ(ModelOf(pier).triangles.size(), 2u) << word;
        EXPECT_EQ(log.lines.size(), 1u) << word;
    }
}

TEST_F(CollisionFile, ATruncatedFileLoadsWhatIsSound) {
    const Bytes first = CollisionWriter().Add("pier", floor).GetBytes();
    const Bytes whole = first + RecordOf("shed", HandLaidBody());
    const LogCapture quiet;
    for (size_t size = 0; size < whole.size(); ++size) {
        test::TestWorld::SetCollision(pier, ball);
        CDataFileLoader::ReadCollRecordsCreating(Bytes(whole.begin(), whole.begin() + size), 2);
        // Pier keeps its ball, which has no triangles, while the cut falls inside the first
        // record, and has the floor from first.size() on. The loop stops one byte before the end,
        // so the record of shed is incomplete in every round.
        EXPECT_EQ(ModelOf(pier).triangles.empty(), size < first.size()) << size;
        EXPECT_TRUE(ModelOf(shed).boxes.empty()) << size;
    }
}

TEST_F(CollisionFile, ASharedModelIsReplacedAndAnOwnedOneRefilledWithFreshPlanes) {
    CCollisionModel& shared = GetBuiltinCollisionModel(BuiltinCollision::StandingPed);
    CModelInfoStore::Get(shed)->SetColModel(&shared, false);
    test::TestWorld::SetCollision(pier, floor);
    const CCollisionModel* owned = &ModelOf(pier);
    // Makes the planes of the old floor at height 0. If refilling the model kept them, the
    // distance at the end would be 0 and not 3.
    owned->UsePlanes();
    // ReadCollRecords looks for names among the models in the range of its area, so both models
    // must be put into the range of area 2 first.
    CCollisionAreaStore::ExtendModelRange(2, shed);
    CCollisionAreaStore::ExtendModelRange(2, pier);

    const CollisionShape deck = CollisionShape().AddFloor({0, 0}, {9, 9}, 3);
    EXPECT_TRUE(CDataFileLoader::ReadCollRecords(CollisionWriter().Add("shed", deck).Add("pier", deck).GetBytes(), 2));
    EXPECT_EQ(shared.spheres.size(), 3u);
    EXPECT_EQ(ModelOf(shed).triangles.size(), 2u);
    // An owned model is refilled in place, so pointers to it stay valid. The shared one must not
    // be touched, and shed gets a model of its own.
    EXPECT_EQ(&ModelOf(pier), owned);
    EXPECT_EQ(owned->UsePlanes()[0].Distance(), 3);
}

TEST_F(CollisionFile, OnlyTheLastSectorOfAStreamedFileCountsAsPadding) {
    const Bytes record = CollisionWriter().Add("pier", floor).GetBytes();
    const LogCapture quiet;
    // 2056 is a sector of 2048 bytes plus the 8 bytes of a record's tag and size. One zero byte
    // less still passes as padding.
    EXPECT_TRUE(CDataFileLoader::ReadCollRecordsCreating(record + Bytes(2055), 2));
    EXPECT_FALSE(CDataFileLoader::ReadCollRecordsCreating(record + Bytes(2056), 2));
}

TEST_F(CollisionFile, AnAreaLearnsItsModelsAndEmptiesThemWhenItGoes) {
    const int slot = CCollisionAreaStore::AddArea("docks");
    ASSERT_TRUE(CCollisionAreaStore::LoadAreaFile(slot, CollisionWriter().Add("pier", floor).GetBytes()));
    CCollisionAreaStore::RemoveArea(slot);
    // The shapes go with the area, but the bounds stay: the floor's far edge at 9 can still be
    // read.
    EXPECT_FALSE(ModelOf(pier).HasPrimitives());
    EXPECT_EQ(ModelOf(pier).boundingBox.max.x, 9);
    EXPECT_TRUE(ModelOf(shed).HasPrimitives());

    // The second load looks only among the models of the first.
    ASSERT_TRUE(
        CCollisionAreaStore::LoadAreaFile(slot, CollisionWriter().Add("shed", floor).Add("pier", floor).GetBytes()));
    EXPECT_EQ(ModelOf(pier).triangles.size(), 2u);
    EXPECT_TRUE(ModelOf(shed).triangles.empty());
}
