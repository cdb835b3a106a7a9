/*
 * Tests how view zones are read from a level's text: which zone entries are accepted, how matrix
 * texts are parsed, and which bit of the mask belongs to a zone. The first test parses a small
 * scene and then probes it by asking whether a point gets the bit of a zone. ParseMatrix and
 * GetMaskBit are called directly.
 */
#include "base/Matrix.h"
#include "render/renderer/PvsZones.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int32_t kLevel = 2;

/// Whether an instance standing at (x, 0) gets the bit of area zone `id`.
bool Overlaps(float x, int32_t id) {
    PvsZoneMask mask;
    PvsZones::AssignZoneMask(kLevel, mask, CMatrix::Translation({x, 0.0f, 0.0f}));
    // Valid for ids 0 to 255; zone 40 would be bit 8 of word 1.
    return (mask.words[id / 32] & (1u << (id % 32))) != 0;
}

TEST(ZoneFile, ZonesThatLackAPartAreSkippedAndShortMatricesStartFromTheIdentity) {
    // The entry of zone 1 has no name and is dropped although its matrix would cover the origin.
    // Zone 3 gives 13 numbers, the last being x = 1000. The unreadable text of zone 4 leaves the
    // identity.
    PvsZones::ParseLevel(kLevel, "<scene><pvs_zones>"
                                 "<pvs_zone name='no id'><pvs_zone_matrix>1 0 0 0</pvs_zone_matrix></pvs_zone>"
                                 "<pvs_zone id='1'><pvs_zone_matrix>1 0 0 0</pvs_zone_matrix></pvs_zone>"
                                 "<pvs_zone id='2' name='no matrix'/>"
                                 "<pvs_zone id='3' name='short'>"
                                 "<pvs_zone_matrix>1 0 0 0 0 1 0 0 0 0 1 0 1000</pvs_zone_matrix></pvs_zone>"
                                 "<pvs_zone id='4' name='no number'><pvs_zone_matrix>x y</pvs_zone_matrix></pvs_zone>"
                                 "<pvs_zone id='3' name='second'><pvs_zone_matrix/></pvs_zone>"
                                 "</pvs_zones></scene>");
    struct Case {
        // For zone 3, x = 0 is false because the second entry, which would lie at the origin, does
        // not replace the first. For zone 4, 300 is beyond the half side of 50.
        float x;
        int32_t id;
        bool overlaps;
    };
    // A zone from the identity is the square of side 100 round the origin.
    for (const Case& c : {Case{0.0f, 1, false}, Case{0.0f, 2, false}, Case{1000.0f, 3, true}, Case{0.0f, 3, false},
                          Case{0.0f, 4, true}, Case{300.0f, 4, false}}) {
        EXPECT_EQ(Overlaps(c.x, c.id), c.overlaps) << "zone " << c.id << " at " << c.x;
    }
    EXPECT_FALSE(PvsZones::StoreAreaZone(kLevel, 3, "again", CMatrix())) << "the first definition stays";
    EXPECT_FALSE(PvsZones::StoreAreaZone(5, 7, "no such level", CMatrix()));
    // Area zones end at 255, the last one with a bit in the mask.
    EXPECT_FALSE(PvsZones::StoreAreaZone(kLevel, 256, "not an area", CMatrix()));
}

TEST(ZoneFile, MatrixTextsThatCannotBeReadLeaveTheMatrix) {
    const CMatrix before = CMatrix::Translation({5.0f, 6.0f, 7.0f});
    // 256 digits are too long to be read, although the text is a number.
    const std::string overlong(256, '1');
    for (const char* text : {static_cast<const char*>(nullptr), "", "a b c", overlong.c_str()}) {
        CMatrix matrix = before;
        PvsZones::ParseMatrix(matrix, text);
        EXPECT_EQ(matrix.position, before.position);
        EXPECT_EQ(matrix.right, before.right);
    }
    std::array<float, 16> platform{};
    CMatrix matrix;
    matrix.Attach(platform.data());
    // Four rows of four numbers. Repeated blanks are skipped, 7.5abc is read as 7.5, and the
    // seventeenth number is ignored.
    PvsZones::ParseMatrix(matrix, "2 0 0 9  0 3 0 9 0 0 4 9 7.5abc 8 9 1 99");
    EXPECT_EQ(matrix.right, CVector(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(matrix.right.w, 9.0f);
    EXPECT_EQ(matrix.up, CVector(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(matrix.position, CVector(7.5f, 8.0f, 9.0f));
    EXPECT_EQ(matrix.position.w, 1.0f);
    // The attached matrix gets x, y and z of every row.
    EXPECT_EQ(platform[0], 2.0f);
    // The rows lie four floats apart, so 5 is y of the second row and 12 to 14 are the position.
    EXPECT_EQ(platform[5], 3.0f);
    EXPECT_EQ(platform[12], 7.5f);
    EXPECT_EQ(platform[14], 9.0f);
}

TEST(ZoneFile, ZoneBitsLieInEightWords) {
    struct Case {
        int32_t zone;
        bool inMask;
        int32_t word;
        int32_t bit;
    };
    for (const Case& c : {Case{0, true, 0, 0}, Case{31, true, 0, 31}, Case{32, true, 1, 0}, Case{255, true, 7, 31},
                          Case{256, false, -1, -1}, Case{-1, false, -1, -1}}) {
        // For a zone outside the mask both must still be -1 after the call.
        int32_t word = -1;
        int32_t bit = -1;
        EXPECT_EQ(PvsZones::GetMaskBit(c.zone, word, bit), c.inMask) << c.zone;
        EXPECT_EQ(word, c.word) << c.zone;
        EXPECT_EQ(bit, c.bit) << c.zone;
    }
}

} // namespace
