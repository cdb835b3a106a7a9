#pragma once

#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "vehicles/VehicleTypes.h"

#include <array>

class SceneElement;
class SceneMaterial;
struct VehicleFrameRole;
enum class HandlingFlag : uint32_t;

/// Which traffic a vehicle belongs to.
enum class eVehicleClass : uint8_t {
    Normal = 0,
    PoorFamily = 1,
    RichFamily = 2,
    Executive = 3,
    Worker = 4,
    Big = 5,
    Taxi = 6,
    Moped = 7,
    Motorbike = 8,
    LeisureBoat = 9,
    WorkerBoat = 10,
    Ignore = 255, ///< Never appears as random traffic.
};

// Indices into `CVehicleModelInfo::positions`, for each kind of vehicle.

/// Bikes use these too.
namespace CarPosition {
enum Index : int { Headlights = 0, TailLights = 1, FrontSeat = 2, BackSeat = 3, Exhaust = 4 };
}

namespace BoatPosition {
enum Index : int { FrontSeat = 0 };
}

namespace TrainPosition {
enum Index : int { FrontLight = 0, RearLight = 1, LeftEntry = 2, MiddleEntry = 3, RightEntry = 4 };
}

namespace PlanePosition {
enum Index : int { LeftLight = 0, RightLight = 1, TailLight = 2 };
}

namespace FerryPosition {
enum Index : int { FrontLight = 0, RearLight = 1, Chimney = 2, PedPoint = 3, Car1 = 4, Car2 = 5, Car3 = 6, Car4 = 7 };
}

// Part ids of the frames of the kinds other than cars and bikes.

namespace BoatPart {
enum Id : int {
    MovingPart = 1,
    Windscreen = 2,
    Rudder = 3,
    LeftFlap = 4,
    RightFlap = 5,
    RearLeftFlap = 6,
    RearRightFlap = 7,
    Count = 8,
};
}

namespace TrainPart {
enum Id : int { LeftDoor = 1, RightDoor = 2, Count = 3 };
}

namespace HeliPart {
enum Id : int {
    Chassis = 1,
    MainRotor = 2,
    TailRotor = 3,
    Tail = 4,
    RotorHub = 5,
    LeftSkid = 6,
    RightSkid = 7,
    Count = 8
};
}

namespace PlanePart {
enum Id : int { FrontWheel = 2, RearWheel = 3, Count = 4 };
}

namespace FerryPart {
enum Id : int { FrontDoor = 1, FrontRamp = 2, BackDoor = 3, BackRamp = 4, Count = 5 };
}

/// The paint colours of all vehicles, and the extras of the last and the next instance.
struct VehicleColourBlock {
    static constexpr int kNumColours = 256;
    static constexpr int8_t kNoExtra = -1;
    static constexpr int8_t kNotForced = -2;

    std::array<RgbaColour, kNumColours> colours{};
    std::array<int8_t, 2> chosenExtras{};                       ///< What the last instance got.
    std::array<int8_t, 2> forcedExtras{kNotForced, kNotForced}; ///< What the next instance gets; used once.
};

/// Two indices into the colour table.
struct VehicleColourPair {
    uint8_t first = 0;
    uint8_t second = 0;

    bool operator==(const VehicleColourPair& other) const = default;
};

/// The model of a vehicle of any kind.
class CVehicleModelInfo final : public CElementGroupModelInfo {
public:
    static constexpr int kNumPositions = 8;
    static constexpr int kMaxExtras = 6;
    static constexpr int kMaxColourPairs = 8;
    static constexpr int kMaxPaintMaterials = 24;
    static constexpr size_t kGameNameCapacity = 9; ///< Eight characters and the terminator.
    static constexpr uint8_t kUnpainted = 255;

    /// The materials that take one of the two paint colours; null entries follow the last. Instances share them.
    using PaintMaterials = std::array<SceneMaterial*, kMaxPaintMaterials>;
    using Extras = std::array<SceneElement*, kMaxExtras>;

    CVehicleModelInfo();

    void DeleteRenderObject() override;
    /// A copy of the group with up to two extras, which are then found in the colour block's `chosenExtras`.
    SceneObject* CreateInstance() override;
    void RestoreAfterLoad(void* record, std::string_view modelName) override;
    const char* AddImageRecordToCheck(const void* record, SceneImageCheck& check) const override;
    void WriteToBlob(cRelocBlobWriter& writer) override;
    void* WriteRenderObjectToBlob(cRelocBlobWriter& writer) override;
    void AddToBlob(cRelocBlobWriter& writer) override;
    bool SetElementGroup(SceneElementGroup* newGroup) override;

    /// Gives each element the render callback of its level of detail, by the name of its frame.
    void SetElementCallbacks();

    /// Seats besides the driver's; 0 for a model that is no vehicle.
    static int GetMaxPassengers(int modelIndex);
    /// Where a wheel (a `CarWheel::Index`) sits on its parent frame; zero when the model has no such frame.
    CVector GetWheelPosition(int wheel) const;

    /// The next extra, or `kNoExtra`. Each call draws random numbers or uses up a forced choice.
    int PickExtraComponent() const;
    int PickSecondExtraComponent() const;

    /// Paints the shared materials; to be called before drawing each instance.
    void SetVehicleColour(uint8_t first, uint8_t second);
    /// The model's next colour pair in turn, skipping that of the player's own vehicle.
    void ChooseVehicleColour(uint8_t& first, uint8_t& second);
    /// Changes the proposed pair if the last vehicle of this model in traffic had it too.
    void PickDifferentColour(uint8_t& first, uint8_t& second);

    /// Adopts the block of a game-data snapshot; null starts an empty one.
    static void InitColourBlock(VehicleColourBlock* block = nullptr);
    static VehicleColourBlock& GetColourBlock() { return *colourBlock; }
    /// Reads the colour table and each model's colour pairs from CARCOLS.DAT.
    static void LoadColourTable();
    /// The same from the file's text.
    static void ParseColourTable(std::string_view text);
    /// Touches the "particle" texture dictionary and leaves the current one as it was.
    static void SelectParticleTxd();

    /// The longest lists of first-colour and second-colour materials of any model so far.
    static inline std::array<int, 2> mostPaintMaterials{};

    char gameName[kGameNameCapacity] = {}; ///< Text key of the name that the player sees.
    eVehicleType vehicleType = eVehicleType::Car;
    eVehicleClass vehicleClass = eVehicleClass::Normal;
    int16_t handlingId = 0;      ///< Index into the handling table; always a valid one.
    int16_t wheelModel = kNone;  ///< Model number of the wheel of a car or plane.
    float wheelScale = 0.0f;     ///< Wheel diameter in world units.
    float bikeAngle = 0.0f;      ///< Rake of a bike's steering, in degrees.
    uint8_t level = 0;           ///< Level number from the definition line.
    int16_t frequency = 0;       ///< Weight among the traffic of its class.
    uint32_t componentRules = 0; ///< Two 16-bit rules for choosing extras.

    // Found in the element group when it arrives.
    uint8_t numDoors = 0;
    int8_t numExtras = 0;
    Extras extras{};                              ///< Optional parts, cut out of the group; each owns its frame.
    std::array<CVector, kNumPositions> positions; ///< Seats, lights and the like, in model space.
    CVector firePoint;                            ///< Where the flames of a burning car rise, in model space.
    PaintMaterials primaryMaterials{};
    PaintMaterials secondaryMaterials{};

    std::array<VehicleColourPair, kMaxColourPairs> colourPairs{};
    uint8_t numColourPairs = 0;
    uint8_t lastColourPair = 0;                               ///< Index last given by `ChooseVehicleColour`.
    VehicleColourPair lastColours;                            ///< Last given by `PickDifferentColour`.
    VehicleColourPair currentColours{kUnpainted, kUnpainted}; ///< What the materials show now.

private:
    bool HasHandlingFlag(HandlingFlag flag) const;
    uint16_t VisibilityFlagsOf(const VehicleFrameRole& role) const;
    void TakePositionsAndExtras();
    void CutOutExtra(SceneFrame* frame, const VehicleFrameRole& role);
    void PrepareParts();
    void AddExtraTo(SceneElementGroup* instance, int extra) const;
    void AddWheels();
    void RemoveWheels();
    void CollectPaintMaterials();

    static inline VehicleColourBlock ownColourBlock;
    static inline VehicleColourBlock* colourBlock = &ownColourBlock;
};
