// The garages' block of the save game: a fixed layout of 9668 bytes, written and read field by field.

#include "gameplay/garages/GarageSystem.h"

#include "audio/SoundFrontEnd.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns the garage table, the stored cars and the flags and masks shared by the garages into one
// block of fixed size, and back. SaveCars and LoadCars follow the same order: a head of 44 bytes,
// the stored cars, one record for each table entry, then a reserved tail. WriteRecord and
// ReadRecord mirror each other byte for byte, so a change to one needs the same change in the
// other. Loading checks the size and the garage count before it touches the live table, and
// afterwards searches for the doors again, because the block holds no references to them.
constexpr size_t kStoredCarsOffset = 44;
constexpr size_t kGarageRecordSize = 224;
constexpr size_t kReservedTail = 344;
constexpr size_t kStoredCarSize = 44;
// 44 for the head, 44 * 12 * 4 = 2112 for the cars, 224 * 32 = 7168 for the records and 344 for
// the tail make 9668.
static_assert(kStoredCarsOffset + kStoredCarSize * CGarageSystem::kNumHideoutSlots * CGarageSystem::kCarsPerHideout +
                      kGarageRecordSize * CGarageSystem::kMaxGarages + kReservedTail ==
                  CGarageSystem::kSaveBlockSize,
              "the parts of the block add up to its fixed size");
/// The words of a record that the garages leave alone; a fresh table holds 1.0 at offset 92.
constexpr size_t kUnusedRecordWords = 18;
constexpr size_t kOneAtWord = 17;
constexpr uint32_t kMaxCapacity = 4;

void WriteZeros(ByteWriter& out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        out.WriteU8(0);
    }
}

// The writes must add up to 224 bytes: 96 that ReadRecord skips in one step, 104 of four-byte
// values up to offset 200, 18 single bytes and 6 zeros. A field added here has to take its room
// from the zeros, or the records after it shift.
void WriteRecord(ByteWriter& out, const CGarage& garage) {
    // Where the old layout kept the door and car addresses, the block holds zeros.
    WriteZeros(out, 24);
    for (size_t word = 0; word < kUnusedRecordWords; ++word) {
        out.WriteF32(word == kOneAtWord ? 1.0f : 0.0f);
    }
    out.WriteI32(0); // The target model.
    out.WriteF32(garage.baseCorner.x);
    out.WriteF32(garage.baseCorner.y);
    out.WriteF32(garage.baseCorner.z);
    out.WriteF32(garage.side1Direction.x);
    out.WriteF32(garage.side1Direction.y);
    out.WriteF32(garage.side2Direction.x);
    out.WriteF32(garage.side2Direction.y);
    out.WriteF32(garage.topHeight);
    out.WriteU32(0);
    out.WriteF32(garage.side1Length);
    out.WriteF32(garage.side2Length);
    out.WriteF32(garage.rectangle.left);
    out.WriteF32(garage.rectangle.right);
    out.WriteF32(garage.rectangle.top);
    out.WriteF32(garage.rectangle.bottom);
    out.WriteU32(garage.catchTime);
    out.WriteF32(garage.doorPosition);
    out.WriteF32(garage.doorTravel);
    out.WriteF32(garage.door1ClosedPosition.x);
    out.WriteF32(garage.door1ClosedPosition.y);
    out.WriteF32(garage.door2ClosedPosition.x);
    out.WriteF32(garage.door2ClosedPosition.y);
    out.WriteF32(garage.door1ClosedHeight);
    out.WriteF32(garage.door2ClosedHeight);
    out.WriteU32(garage.timer);
    out.WriteU8(static_cast<uint8_t>(garage.type));
    out.WriteU8(static_cast<uint8_t>(garage.state));
    out.WriteU8(garage.capacity);
    out.WriteU8(0);
    out.WriteBool(garage.closeEmpty);
    out.WriteU8(0);
    out.WriteBool(garage.serviceDone);
    out.WriteU8(garage.door1ReuseCounter);
    out.WriteU8(garage.door2ReuseCounter);
    out.WriteBool(garage.door1IsDummy);
    out.WriteBool(garage.door2IsDummy);
    out.WriteBool(garage.refreshDoors);
    out.WriteBool(garage.swingDoor);
    out.WriteBool(garage.ignorePlayer);
    out.WriteU8(0);
    out.WriteBool(garage.doorsFound);
    out.WriteU8(0);
    out.WriteBool(garage.outOfService);
    WriteZeros(out, 6);
}

// Infinity and NaN become 0. A NaN would otherwise pass through the std::max and std::clamp calls
// in ReadRecord, because its comparisons are false.
float ReadFinite(ByteReader& in) {
    const float value = in.ReadF32();
    return std::isfinite(value) ? value : 0.0f;
}

/// As saved: the box tests only project onto it, so a damaged value gives a wrong box and nothing worse.
CVector2D ReadDirection(ByteReader& in) {
    const float x = ReadFinite(in);
    const float y = ReadFinite(in);
    return {x, y};
}

CGarage ReadRecord(ByteReader& in) {
    CGarage garage;
    // The 24 zeros and the 18 unused words of 4 bytes: 24 + 72 = 96.
    in.Skip(96);
    in.Skip(4); // The target model, which nothing reads.
    garage.baseCorner.x = ReadFinite(in);
    garage.baseCorner.y = ReadFinite(in);
    garage.baseCorner.z = ReadFinite(in);
    garage.side1Direction = ReadDirection(in);
    garage.side2Direction = ReadDirection(in);
    garage.topHeight = ReadFinite(in);
    in.Skip(4);
    // A negative length is raised to 0.
    garage.side1Length = std::max(ReadFinite(in), 0.0f);
    garage.side2Length = std::max(ReadFinite(in), 0.0f);
    garage.rectangle.left = ReadFinite(in);
    garage.rectangle.right = ReadFinite(in);
    garage.rectangle.top = ReadFinite(in);
    garage.rectangle.bottom = ReadFinite(in);
    garage.catchTime = in.ReadU32();
    garage.doorPosition = ReadFinite(in);
    garage.doorTravel = ReadFinite(in);
    garage.door1ClosedPosition.x = ReadFinite(in);
    garage.door1ClosedPosition.y = ReadFinite(in);
    garage.door2ClosedPosition.x = ReadFinite(in);
    garage.door2ClosedPosition.y = ReadFinite(in);
    garage.door1ClosedHeight = ReadFinite(in);
    garage.door2ClosedHeight = ReadFinite(in);
    garage.timer = in.ReadU32();
    const uint8_t type = in.ReadU8();
    const uint8_t state = in.ReadU8();
    // A byte beyond the last enum value must not be cast, since RunStateMachine and the state
    // tests branch on it. An unknown type becomes Inert, which has no update, and an unknown state
    // becomes Closed.
    garage.type =
        type <= static_cast<uint8_t>(eGarageType::Hideout12) ? static_cast<eGarageType>(type) : eGarageType::Inert;
    garage.state = state <= static_cast<uint8_t>(eGarageState::CrusherHolding) ? static_cast<eGarageState>(state)
                                                                               : eGarageState::Closed;
    // A stored 9 becomes 4, the same number as kCarsPerHideout.
    garage.capacity = static_cast<uint8_t>(std::min<uint32_t>(in.ReadU8(), kMaxCapacity));
    in.Skip(1);
    garage.closeEmpty = in.ReadBool();
    in.Skip(1);
    garage.serviceDone = in.ReadBool();
    // Keeps the seven bits that ReuseCounterOf yields. For a door that is found, the search in
    // LoadCars then writes the counter anew.
    garage.door1ReuseCounter = in.ReadU8() & 0x7F;
    garage.door2ReuseCounter = in.ReadU8() & 0x7F;
    garage.door1IsDummy = in.ReadBool();
    garage.door2IsDummy = in.ReadBool();
    garage.refreshDoors = in.ReadBool();
    garage.swingDoor = in.ReadBool();
    garage.ignorePlayer = in.ReadBool();
    in.Skip(1);
    garage.doorsFound = in.ReadBool();
    in.Skip(1);
    garage.outOfService = in.ReadBool();
    in.Skip(6);
    // The upper bound is at least a quarter turn, because the oriented crusher keeps an angle here
    // that a short travel would cut off. With a travel of 2.9 a saved 5.0 becomes 2.9. It also
    // keeps the bounds in order for std::clamp when the travel is negative.
    garage.doorPosition = std::clamp(garage.doorPosition, 0.0f, std::max(garage.doorTravel, CGarage::kHalfPi));
    return garage;
}

void CloseHideouts() {
    for (CGarage& garage : CGarageSystem::garages) {
        garage.CloseHideoutNow();
    }
}

} // namespace

void CGarageSystem::SaveCars(ByteWriter& out) {
    // Comes before the first write, so that whatever closing changes in the garages or the stored
    // cars is part of the block.
    CloseHideouts();
    out.WriteU32(numGarages);
    out.WriteU32(freeBombs ? 1 : 0);
    out.WriteU32(freeResprays ? 1 : 0);
    for (const uint32_t word : clearedWords) {
        out.WriteU32(word);
    }
    for (const uint32_t mask : collectionMasks) {
        out.WriteU32(mask);
    }
    out.WriteU32(lastFullMessageTime);
    // Record by record, and within a record by hideout slot.
    for (size_t record = 0; record < kCarsPerHideout; ++record) {
        for (size_t slot = 0; slot < kNumHideoutSlots; ++slot) {
            storedCars[slot][record].Write(out);
        }
    }
    for (const CGarage& garage : garages) {
        WriteRecord(out, garage);
    }
    WriteZeros(out, kReservedTail);
}

bool CGarageSystem::LoadCars(ByteReader& in) {
    // The save layer names the file of a block that is refused.
    if (in.Remaining() < kSaveBlockSize) {
        return false;
    }
    // Takes the whole block from the caller's reader, so the reader stands behind it even though
    // the reserved tail is not read, and also when the count below is refused.
    ByteReader block(in.ReadSpan(kSaveBlockSize));
    const uint32_t count = block.ReadU32();
    if (count > kMaxGarages) {
        return false;
    }
    // Changes live garages, so it has to wait until both checks have passed.
    CloseHideouts();
    numGarages = count;
    freeBombs = block.ReadU32() != 0;
    freeResprays = block.ReadU32() != 0;
    for (uint32_t& word : clearedWords) {
        word = block.ReadU32();
    }
    for (uint32_t& mask : collectionMasks) {
        mask = block.ReadU32();
    }
    lastFullMessageTime = block.ReadU32();
    // The head is 3 words, 3 cleared words, 4 masks and 1 time, 11 * 4 = 44 bytes, so this
    // confirms the position more than it moves it.
    block.Seek(kStoredCarsOffset);
    for (size_t record = 0; record < kCarsPerHideout; ++record) {
        for (size_t slot = 0; slot < kNumHideoutSlots; ++slot) {
            storedCars[slot][record].Read(block);
        }
    }
    // Reads the full table whatever numGarages says, since the block has a record for each entry.
    for (CGarage& garage : garages) {
        garage = ReadRecord(block);
        if (garage.type == eGarageType::None) {
            continue;
        }
        // Overrides the saved flag: ReadRecord sets no door references, so a search has to be
        // forced. InitDoors would not do here, as it resets the state and takes the doors' present
        // positions as closed, while the saved closed positions and doorPosition are to be kept.
        garage.refreshDoors = true;
        garage.ValidateDoors(false);
        if (garage.type == eGarageType::CrusherOriented) {
            garage.PlaceCrusherArm();
        } else {
            garage.PlaceDoors();
        }
    }
    // With both times at 0 the test start < now < end cannot hold, so an old message stops
    // showing.
    messageStart = messageEnd = 0;
    playerInGarage = false;
    // Creates the sound entity if Init has not done so already.
    if (garageSound == kNoSound) {
        garageSound = CSoundFrontEnd::CreateEntity(eAudioEntityType::Garages);
        if (garageSound >= 0) {
            CSoundFrontEnd::SetEntityActive(garageSound, true);
        }
    }
    return true;
}
