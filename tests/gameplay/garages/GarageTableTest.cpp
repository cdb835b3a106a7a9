/*
 * Drives the static garage table directly, without a running game: garages are added by their
 * corners, put into a state by hand, and then a script call, a single update, a save or a load is
 * made and the fields are read back. The save tests share one fixed block of 9668 bytes, read with
 * small helpers that pick words and floats out by offset. Because table, stored cars, game time
 * and pad belong to the whole program, each test relies on the fixture's clean start, and those
 * that move the clock set it back to 0.
 */
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/FrameTimer.h"
#include "control/Pad.h"
#include "gameplay/garages/GarageSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class GarageTable : public ::testing::Test {
protected:
    // Garages, masks and stored cars are static, so what one test leaves behind would reach the
    // next. Indices returned by AddGarage start from 0 again only because the count is cleared
    // here.
    void SetUp() override {
        CGarageSystem::numGarages = 0;
        CGarageSystem::garages.fill({});
        CGarageSystem::garageSound = 0; // No sound entity is made by these tests.
        CGarageSystem::collectionMasks = {};
        for (auto& slot : CGarageSystem::storedCars) {
            for (CStoredCar& car : slot) {
                car.Clear();
            }
        }
    }
    void TearDown() override { CGarageSystem::garageSound = CGarageSystem::kNoSound; }
};

// Puts four bytes together with the lowest first, whatever the byte order of the machine: 0x39,
// 0x30, 0, 0 gives 12345. Each byte is widened before its shift, as a byte of 128 or more shifted
// by 24 would not fit a signed int. The caller must keep offset + 3 inside the block.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
           uint32_t{bytes[offset + 3]} << 24;
}

float FloatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    const uint32_t word = WordAt(bytes, offset);
    float value = 0.0f;
    // Copying the bits keeps the float exactly as it was saved; converting the word's value would
    // turn the bits of 1.0, 0x3F800000, into about a thousand million.
    std::memcpy(&value, &word, sizeof(value));
    return value;
}

// Starts a new writer on each call, so the results of two saves can be compared byte for byte.
std::vector<uint8_t> Save() {
    ByteWriter out;
    CGarageSystem::SaveCars(out);
    return out.Bytes();
}

TEST_F(GarageTable, ShearedSidesAreTestedByProjectionOntoEachSide) {
    // Sides (4, 0) and (2, 2), of length 4 and 2.83. A point is measured along each side by its dot product, so
    // (5.5, 1.8) in the far corner of the parallelogram projects 5.5 along the first side and is out, while
    // (0.5, 1.5) projects 0.5 and 1.41 and is in.
    const int32_t index =
        CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 2.0f, 2.0f, 3.0f, eGarageType::ScriptDoor);
    const CGarage& garage = *CGarageSystem::Get(index);
    // The fourth corner is (4, 0) + (2, 2) = (6, 2), so the upright box round the parallelogram is
    // wider than its first side.
    EXPECT_EQ(garage.rectangle, CRect2D(0.0f, 0.0f, 6.0f, 2.0f));
    struct Case {
        CVector point;
        bool inside;
    };
    // The last point lies over the same spot as the first but at height 3.5, above the top at 3,
    // so height alone puts it out.
    for (const Case& c : {Case{{3.0f, 0.5f, 1.0f}, true}, Case{{5.5f, 1.8f, 1.0f}, false},
                          Case{{0.5f, 1.5f, 1.0f}, true}, Case{{3.0f, 0.5f, 3.5f}, false}}) {
        EXPECT_EQ(garage.IsPointInside(c.point), c.inside) << c.point.x << " " << c.point.y;
    }
    // The point is 0.4 short of the first side's start and about 0.28 short of the second's, both
    // within the margin of 0.5.
    EXPECT_TRUE(garage.IsPointInside({-0.4f, 0.0f, 1.0f}, 0.5f));
}

TEST_F(GarageTable, ASideOfLengthZeroGivesAFiniteBox) {
    // The second corner equals the base corner, so the first side is (0, 0). Dividing it by its
    // length would give NaN, which would then spread into each projection on that side.
    const int32_t index =
        CGarageSystem::AddGarage({1.0f, 1.0f, 0.0f}, 1.0f, 1.0f, 1.0f, 5.0f, 3.0f, eGarageType::ScriptDoor);
    const CGarage& garage = *CGarageSystem::Get(index);
    EXPECT_TRUE(std::isfinite(garage.side1Direction.x) && std::isfinite(garage.side1Direction.y));
    EXPECT_FALSE(garage.IsPointInside({3.0f, 3.0f, 1.0f}));
}

TEST_F(GarageTable, ScriptIndicesOutsideTheTableDoNothing) {
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ScriptDoor);
    // With one garage only index 0 is valid: 1 is just past the garages in use, 32 just past the
    // whole table, and -1 would become a huge number if taken as unsigned.
    for (const int32_t index : {-1, 1, 32, 1000}) {
        CGarageSystem::Open(index);
        CGarageSystem::ChangeType(index, 5);
        EXPECT_FALSE(CGarageSystem::IsClosed(index));
        EXPECT_FALSE(CGarageSystem::HasCollectedModel(index, 1));
    }
    // Starts at 1 because one garage is already there, so the loop ends with all 32 places taken
    // and the next call must report -1 and leave the count alone.
    for (int i = 1; i < CGarageSystem::kMaxGarages; ++i) {
        CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ScriptDoor);
    }
    EXPECT_EQ(CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ScriptDoor), -1);
    EXPECT_EQ(CGarageSystem::numGarages, 32u);
}

TEST_F(GarageTable, TheScriptMayGiveAGarageAnyKindItsByteHolds) {
    const int32_t index =
        CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ScriptDoor);
    CGarage& garage = *CGarageSystem::Get(index);
    struct Case {
        int32_t kind;
        uint8_t expected;
    };
    // The order matters: 256 and -1 are refused, so the kind stays at the 255 set by the case
    // before them. Cut down to a byte, 256 would have become 0, and -1 would have become 255 as
    // well, so for -1 only the state shows that it was refused.
    for (const Case& c : {Case{40, 40}, Case{0, 0}, Case{255, 255}, Case{256, 255}, Case{-1, 255}}) {
        // An accepted kind sets the state to Closed, so each case begins from another state to
        // make that visible.
        garage.state = eGarageState::Opening;
        CGarageSystem::ChangeType(index, c.kind);
        EXPECT_EQ(static_cast<uint8_t>(garage.type), c.expected) << c.kind;
        EXPECT_EQ(garage.state, c.kind == c.expected ? eGarageState::Closed : eGarageState::Opening) << c.kind;
    }
    CGarageSystem::UpdateAll(); // Kinds past the last do nothing.
}

TEST_F(GarageTable, CollectedQueryAnswersFromTheKindsMask) {
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::CollectListed1);
    CGarageSystem::AddGarage({10.0f, 0.0f, 0.0f}, 14.0f, 0.0f, 10.0f, 6.0f, 3.0f, eGarageType::CollectListed2);
    // Models are counted from 1 in the query, so model 3 is bit 2. Model 0 would ask for bit -1,
    // which has to be caught before the shift.
    CGarageSystem::Mask(CGarageSystem::CollectionMask::Listed) = 1u << 2;
    EXPECT_FALSE(CGarageSystem::HasCollectedModel(0, 3)); // Kind 7 never answers true.
    EXPECT_TRUE(CGarageSystem::HasCollectedModel(1, 3));
    EXPECT_FALSE(CGarageSystem::HasCollectedModel(1, 2));
    EXPECT_FALSE(CGarageSystem::HasCollectedModel(1, 17));
    EXPECT_FALSE(CGarageSystem::HasCollectedModel(1, 0));
}

TEST_F(GarageTable, OpenAndCloseChangeOnlyTheirStates) {
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ScriptDoor);
    CGarage& garage = *CGarageSystem::Get(0);
    // An open garage that has just done its work must not be sent back to Opening by a script that
    // asks for it to open.
    garage.state = eGarageState::OpenAfterService;
    CGarageSystem::Open(0);
    EXPECT_EQ(garage.state, eGarageState::OpenAfterService);
    // Close leaves a garage that holds its car alone, while Open still starts its door moving from
    // the same state.
    garage.state = eGarageState::CarKept;
    CGarageSystem::Close(0);
    EXPECT_EQ(garage.state, eGarageState::CarKept);
    CGarageSystem::Open(0);
    EXPECT_EQ(garage.state, eGarageState::Opening);
}

TEST_F(GarageTable, SaveBlockLayoutIsFixed) {
    CGarageSystem::AddGarage({1.5f, 2.0f, 3.0f}, 5.5f, 2.0f, 1.5f, 8.0f, 7.0f, eGarageType::LockUp);
    CGarageSystem::Get(0)->state = eGarageState::CarKept;
    CGarageSystem::freeResprays = true;
    CGarageSystem::Mask(CGarageSystem::CollectionMask::Kind10) = 0x0F0F;
    CStoredCar& slot1record0 = CGarageSystem::storedCars[1][0];
    slot1record0.model = 130;
    slot1record0.primaryColour = 7;

    const std::vector<uint8_t> bytes = Save();
    // The size is a head of 44 bytes, 12 slots of 4 cars at 44 bytes each, 32 garages at 224 bytes
    // each and 344 reserved bytes: 44 + 2112 + 7168 + 344 = 9668. A change to any of these sizes
    // would make existing saves unreadable.
    ASSERT_EQ(bytes.size(), 9668u);
    EXPECT_EQ(WordAt(bytes, 0), 1u);
    EXPECT_EQ(WordAt(bytes, 8), 1u);
    EXPECT_EQ(WordAt(bytes, 32), 0x0F0Fu);
    // Slot 1, record 0 lies at 44 + 1 * 44; record 1 of slot 0 would be at 44 + 12 * 44.
    EXPECT_EQ(WordAt(bytes, 88), 130u);
    EXPECT_EQ(bytes[88 + 36], 7);
    EXPECT_EQ(WordAt(bytes, 44 + 12 * 44), 0u);
    // The first garage's record follows the head and the 48 car records: 44 + 48 * 44 = 2156.
    const size_t record = 2156;
    // Addresses mean nothing in a later run and would make equal games save different bytes, so
    // their places are written as zero.
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(bytes[record + i], 0) << "address bytes at " << i;
    }
    EXPECT_EQ(FloatAt(bytes, record + 92), 1.0f);
    EXPECT_EQ(FloatAt(bytes, record + 100), 1.5f);
    EXPECT_EQ(FloatAt(bytes, record + 128), 7.0f);
    // The side lengths come from the corners: 5.5 - 1.5 = 4 and 8 - 2 = 6.
    EXPECT_EQ(FloatAt(bytes, record + 136), 4.0f);
    EXPECT_EQ(FloatAt(bytes, record + 140), 6.0f);
    EXPECT_EQ(FloatAt(bytes, record + 148), 5.5f); // The rectangle's maximum x.
    EXPECT_EQ(bytes[record + 200], 21);
    EXPECT_EQ(bytes[record + 201], 5);
    EXPECT_EQ(bytes[record + 202], 4);
    for (size_t i = 9324; i < 9668; ++i) {
        ASSERT_EQ(bytes[i], 0) << "reserved byte " << i;
    }
    // Saving must not alter what it saves, so a second block is the same as the first.
    EXPECT_EQ(Save(), bytes);
}

TEST_F(GarageTable, LoadRestoresAKeptGarageWithoutItsCar) {
    CGarageSystem::AddGarage({1.5f, 2.0f, 3.0f}, 5.5f, 2.0f, 1.5f, 8.0f, 7.0f, eGarageType::LockUp);
    CGarageSystem::Get(0)->state = eGarageState::CarKept;
    const std::vector<uint8_t> bytes = Save();
    // Emptying the table first means that whatever is found after the load can only have come from
    // the bytes.
    CGarageSystem::garages.fill({});
    CGarageSystem::numGarages = 0;
    ByteReader in(bytes);
    ASSERT_TRUE(CGarageSystem::LoadCars(in));
    EXPECT_EQ(CGarageSystem::numGarages, 1u);
    const CGarage& garage = *CGarageSystem::Get(0);
    EXPECT_EQ(garage.type, eGarageType::LockUp);
    EXPECT_EQ(garage.state, eGarageState::CarKept);
    // The block carries no addresses, so a garage comes back as CarKept with no car to point to;
    // code that handles this state has to allow for that.
    EXPECT_EQ(garage.targetCar.Get(), nullptr);
    EXPECT_EQ(garage.side2Length, 6.0f);
}

TEST_F(GarageTable, ABadBlockIsRefusedBeforeAnythingChanges) {
    CGarageSystem::AddGarage({1.5f, 2.0f, 3.0f}, 5.5f, 2.0f, 1.5f, 8.0f, 7.0f, eGarageType::LockUp);
    std::vector<uint8_t> bytes = Save();
    // Added after the save, so the block holds one garage and the table two. A load that began to
    // write before refusing would show in the count or in the second garage.
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ScriptDoor);

    const std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 1);
    ByteReader shortIn(truncated);
    EXPECT_FALSE(CGarageSystem::LoadCars(shortIn));
    // The first word is the number of garages; 33 is one more than the table holds and would run
    // past its end.
    bytes[0] = 33;
    ByteReader tooMany(bytes);
    EXPECT_FALSE(CGarageSystem::LoadCars(tooMany));
    EXPECT_EQ(CGarageSystem::numGarages, 2u);
    EXPECT_EQ(CGarageSystem::Get(1)->type, eGarageType::ScriptDoor);
}

TEST_F(GarageTable, AStoredCarOfAModelThatIsNoVehicleIsDropped) {
    std::vector<uint8_t> bytes(9668, 0);
    // The first car record starts at 44 with its model, lowest byte first: 0x30 * 256 + 0x39 =
    // 12288 + 57 = 12345.
    bytes[44] = 0x39; // Model 12345, which no bundle makes a vehicle.
    bytes[45] = 0x30;
    ByteReader in(bytes);
    // One unusable car empties its own record only; the load as a whole still succeeds.
    ASSERT_TRUE(CGarageSystem::LoadCars(in));
    EXPECT_TRUE(CGarageSystem::storedCars[0][0].IsEmpty());
    EXPECT_EQ(CGarageSystem::numGarages, 0u);
}

TEST_F(GarageTable, TheScriptTakingAGaragesWorkAwayGivesThePlayersControlsBack) {
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::Respray);
    CGarageSystem::AddGarage({10.0f, 0.0f, 0.0f}, 14.0f, 0.0f, 10.0f, 6.0f, 3.0f, eGarageType::TimerBombShop);
    struct Case {
        int32_t garage;
        void (*end)();
    };
    // A change of kind and being put out of service both stop the garage in the middle of closing.
    // It would then never reach the step that hands the pad back, so each call has to do so
    // itself.
    for (const Case& c : {Case{0, [] { CGarageSystem::ChangeType(0, 14); }},
                          Case{1, [] { CGarageSystem::SetOutOfService(1, true); }}}) {
        CGarage& garage = *CGarageSystem::Get(c.garage);
        garage.state = eGarageState::Closing;
        CGarageSystem::HoldPlayerControls(garage, false);
        ASSERT_FALSE(CPad::PadByIndex(0).ControlsEnabled());
        c.end();
        EXPECT_TRUE(CPad::PadByIndex(0).ControlsEnabled()) << c.garage;
        EXPECT_EQ(garage.state, eGarageState::Closed);
    }
}

TEST_F(GarageTable, AShutInGarageFreesThePadWhenItsDoorComesDownWhoeverClosedIt) {
    // The script closes the door on nothing: the garage never took the pad, yet its bit goes when the door is down.
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ShutIn);
    CGarage& garage = *CGarageSystem::Get(0);
    garage.state = eGarageState::Closing;
    garage.doorPosition = 0.0f;
    // The bit is set directly on the pad instead of through HoldPlayerControls, so nothing in the
    // garage records that the controls are held.
    CPad::PadByIndex(0).DisableMask.Set(PadDisabler::Garage);
    garage.UpdateMissionGarage();
    EXPECT_EQ(garage.state, eGarageState::Closed);
    EXPECT_TRUE(CPad::PadByIndex(0).ControlsEnabled());
}

TEST_F(GarageTable, AParkingGarageReopensAfterItsWaitWhileALockUpKeepsTheCar) {
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::ParkingGarage);
    CGarageSystem::AddGarage({10.0f, 0.0f, 0.0f}, 14.0f, 0.0f, 10.0f, 6.0f, 3.0f, eGarageType::LockUp);
    CGarage& parking = *CGarageSystem::Get(0);
    CGarage& lockUp = *CGarageSystem::Get(1);
    struct Case {
        uint32_t now;
        eGarageState parkingAfter;
    };
    // Both kept their car with the wait ending at 5000; only a time past it counts.
    for (const Case& c :
         {Case{4'000, eGarageState::CarKept}, Case{5'000, eGarageState::CarKept}, Case{5'001, eGarageState::Opening}}) {
        // State and timer are set afresh for each time, as an update may have moved the parking
        // garage on.
        for (CGarage* garage : {&parking, &lockUp}) {
            garage->state = eGarageState::CarKept;
            garage->timer = 5'000;
        }
        CFrameTimer::gameTime = c.now;
        parking.UpdateMissionGarage();
        lockUp.UpdateMissionGarage();
        EXPECT_EQ(parking.state, c.parkingAfter) << c.now;
        EXPECT_EQ(lockUp.state, eGarageState::CarKept) << c.now;
    }
    CFrameTimer::gameTime = 0;
}

TEST_F(GarageTable, AOneWayDoorToldToCloseStaysOpenWhileAScriptDoorComesDown) {
    CGarageSystem::AddGarage({0.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 0.0f, 6.0f, 3.0f, eGarageType::OneWayDoor);
    CGarageSystem::AddGarage({10.0f, 0.0f, 0.0f}, 14.0f, 0.0f, 10.0f, 6.0f, 3.0f, eGarageType::ScriptDoor);
    CGarage& oneWay = *CGarageSystem::Get(0);
    CGarage& scripted = *CGarageSystem::Get(1);
    // Both doors get the same state and position, so the different outcome comes from the kind
    // alone. The script door stops at exactly 0 where a full frame's step would have carried it
    // below.
    for (CGarage* garage : {&oneWay, &scripted}) {
        garage->state = eGarageState::Closing;
        garage->doorTravel = 1.0f;
        garage->doorPosition = 0.03f; // Less than one frame's closing at the standard speed.
        garage->UpdateMissionGarage();
    }
    EXPECT_EQ(oneWay.state, eGarageState::Closing);
    EXPECT_FLOAT_EQ(oneWay.doorPosition, 0.03f);
    EXPECT_EQ(scripted.state, eGarageState::Closed);
    EXPECT_FLOAT_EQ(scripted.doorPosition, 0.0f);
}

// At 10400 the message has run 400 ms, so its start stays at 10000. At 12000 it has run 2000 ms,
// so the start is put 500 ms back, at 11500, and the end 4000 after that, at 15500. Another key
// starts anew at the present time.
TEST_F(GarageTable, ARepeatedMessageGoesOnFromHalfASecond) {
    CFrameTimer::gameTime = 10000;
    CGarageSystem::ShowMessage("GA_2", -1, 4000, -1);
    EXPECT_EQ(CGarageSystem::messageStart, 10000u);
    CFrameTimer::gameTime = 10400;
    CGarageSystem::ShowMessage("GA_2", -1, 4000, -1);
    EXPECT_EQ(CGarageSystem::messageStart, 10000u);
    CFrameTimer::gameTime = 12000;
    CGarageSystem::ShowMessage("GA_2", -1, 4000, -1);
    EXPECT_EQ(CGarageSystem::messageStart, 11500u);
    EXPECT_EQ(CGarageSystem::messageEnd, 15500u);
    CGarageSystem::ShowMessage("GA_17", -1, 4000, -1);
    EXPECT_EQ(CGarageSystem::messageStart, 12000u);
    CFrameTimer::gameTime = 0;
}

} // namespace
