#pragma once

#include "base/Vector.h"

#include <cstdint>

class ByteReader;
class ByteWriter;
class CVehicle;

/// Bits of `CStoredCar::flags`.
enum class StoredCarFlag : uint8_t {
    BulletProof = 0,
    FireProof = 1,
    ExplosionProof = 2,
    CollisionProof = 3,
    MeleeProof = 4,
    TyresProof = 5,
    Armoured = 6,
    Heavy = 7, ///< Mass × 3 and turn mass × 5.
    KeepsPaint = 8,
    CarriesBomb = 9, ///< Cars only; comes back as bomb kind 1.
    UpsideDownProof = 10,
    StorableMission = 15, ///< Comes back as a mission vehicle.
};

/// A car kept in a hideout while its door is shut. Its save layout is 44 bytes.
struct CStoredCar {
    static constexpr size_t kSaveSize = 44;

    bool IsEmpty() const { return model == 0; }
    void Clear() { *this = {}; }
    void Store(const CVehicle& vehicle);
    /// Null while the model is not loaded or the pool is full; the caller adds the vehicle to the world.
    CVehicle* Restore() const;
    void Write(ByteWriter& out) const;
    /// A record whose model is not a vehicle model comes back empty; the rest is brought into range.
    void Read(ByteReader& in);
    bool HasFlag(StoredCarFlag flag) const { return (flags >> static_cast<uint32_t>(flag) & 1u) != 0; }

    int32_t model = 0; ///< 0 for an empty record.
    CVector position;  ///< World units.
    CVector forward{0.0f, 1.0f, 0.0f};
    float tractionScale = 1.0f; ///< The script's grip factor.
    uint32_t flags = 0;         ///< `StoredCarFlag` bits.
    uint8_t primaryColour = 0;  ///< Index into the car colours.
    uint8_t secondaryColour = 0;
    uint8_t radioStation = 0;
    uint8_t extraComponent1 = 0xFF; ///< 0xFF for none.
    uint8_t extraComponent2 = 0xFF;
};
