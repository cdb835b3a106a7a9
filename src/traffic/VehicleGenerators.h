#pragma once

#include <array>
#include <cstdint>

/// A spot where the script wants a parked vehicle.
struct CVehicleGenerator {
    static constexpr int32_t kZoneModel = -1;      ///< The zone chooses a model at each creation.
    static constexpr float kFindGroundZ = -100.0f; ///< A height at or below this asks for the ground.
    static constexpr int16_t kRandomColour = -1;
    static constexpr int16_t kUnlimited = -1;

    int32_t model = kZoneModel; ///< 0 or more: a model index; below -1: minus the model chosen last time.
    float x = 0.0f;             ///< Spot, in units.
    float y = 0.0f;
    float z = 0.0f;
    float heading = 0.0f;            ///< Degrees.
    int16_t colour1 = kRandomColour; ///< -1 for the model's random colours.
    int16_t colour2 = kRandomColour;
    uint8_t force = 0;        ///< Non-zero: may be created anywhere in range, not only at its edge.
    uint8_t alarmChance = 0;  ///< Per cent.
    uint8_t lockChance = 0;   ///< Per cent.
    int16_t minDelay = 0;     ///< Kept as the script gives it; nothing reads it.
    int16_t maxDelay = 0;     ///< Likewise.
    uint32_t nextTime = 0;    ///< Game ms before which nothing is created.
    int32_t vehicle = -1;     ///< Pool handle of the vehicle still parked here, -1 for none.
    uint8_t spawnNow = 0;     ///< Create at once when in range; cleared when used.
    int16_t count = 0;        ///< 0 switched off, -1 on without limit, anything else on.
    uint8_t recentlyUsed = 0; ///< Blocked or taken; cleared when the player leaves the range.
};

/// The places where parked vehicles appear.
class CVehicleGenerators {
public:
    static constexpr int kMaxGenerators = 500;

    static void Reset();
    /// The new generator's index; the last index, with nothing added, when all are in use. It starts switched off.
    static int Add(int model, int16_t colour1, int16_t colour2, uint8_t force, uint8_t alarmChance, uint8_t lockChance,
                   int16_t minDelay, int16_t maxDelay, float x, float y, float z, float heading);
    /// Both ignore an index that names no generator.
    static void Enable(int generator);
    static void Disable(int generator);
    /// Null for an index that names no generator.
    static CVehicleGenerator* Get(int generator);
    static void Update();

    static void ProcessOne(CVehicleGenerator& generator);
    static bool ShouldCreate(CVehicleGenerator& generator);
    static void SpawnVehicle(CVehicleGenerator& generator);
    static bool IsSpotBlocked(CVehicleGenerator& generator, int model);

    static inline std::array<CVehicleGenerator, kMaxGenerators> generators{};
    static inline int32_t numGenerators = 0;
    static inline uint8_t phase = 0;              ///< 0 to 3: which quarter is processed.
    static inline uint8_t immediateCountdown = 0; ///< Frames during which every generator in range creates at once.
};
