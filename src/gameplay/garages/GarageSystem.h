#pragma once

#include "gameplay/garages/Garage.h"
#include "gameplay/garages/StoredCar.h"

#include <array>
#include <cstdint>

class ByteWriter;
class ByteReader;
struct CVector;

/// The garages of the map. The script adds them at the start of a game and refers to them by index.
class CGarageSystem {
public:
    static constexpr int kMaxGarages = 32;
    static constexpr int kNumHideoutSlots = 12;
    static constexpr int kCarsPerHideout = 4;
    static constexpr uint32_t kMessageMs = 4000;
    static constexpr uint32_t kSaveBlockSize = 9668;
    static constexpr int32_t kNoSound = -5;
    static constexpr int kNumCollectModels = 16;
    /// Taken by the collecting garages of kinds 7 and 8; a model's position is its bit.
    static constexpr std::array<int16_t, kNumCollectModels> kCollectCarModels = {
        156, 206, 207, 130, 141, 185, 186, 187, 189, 205, 136, 142, 160, 137, 155, 131};

    /// Which collection mask a kind reads and writes.
    enum class CollectionMask : uint8_t { Listed = 0, Kind9 = 1, Kind10 = 2, Kind22 = 3 };

    static void Init();
    static void Shutdown();
    static void ResetDoorsForRestart();
    static void ResetDoorsForRespawn();
    static void UpdateAll();
    static void DrawMessage();
    static void SaveCars(ByteWriter& out);
    /// False, with the garages unchanged, when the data does not fit them.
    static bool LoadCars(ByteReader& in);

    /// As of this frame's update, which also gives that garage to the camera.
    static bool IsPlayerInGarage();
    /// With half a unit to spare on every side.
    static bool IsPointInAnyGarageLoose(const CVector& point);

    static bool IsDoorModel(int modelIndex);
    /// Sets up again the doors of the garages whose doors were not found at creation, once more collision has loaded.
    static void SetupPendingDoors();
    /// A number of -1 is not used.
    static void ShowMessage(const char* key, int32_t number1, uint32_t durationMs, int32_t number2);
    static void EndMessage();
    static bool IsPointInAnyGarage(const CVector& point);
    /// Inside one of the player's hideouts, where stored cars stand.
    static bool IsPointInHideout(const CVector& point);

    // The script's side. A garage index outside the records in use does nothing and answers false or -1.
    static int32_t AddGarage(const CVector& corner1, float x2, float y2, float x3, float y3, float top,
                             eGarageType type);
    static void SetTargetCar(int32_t index, int32_t vehicleHandle);
    static bool IsCarKept(int32_t index);
    static void ChangeType(int32_t index, int32_t type);
    static bool TakeResprayDone(int32_t index);
    static void Open(int32_t index);
    static void Close(int32_t index);
    static bool IsOpen(int32_t index);
    static bool IsClosed(int32_t index);
    static void SetSwingDoor(int32_t index);
    static bool HasCollectedModel(int32_t index, int32_t number);
    static void SetIgnorePlayer(int32_t index);
    static bool IsVehicleInside(int32_t index, const CVehicle& vehicle);
    static bool IsCrushedCar(int32_t vehicleHandle);
    static void SetOutOfService(int32_t index, bool outOfService);
    /// Null for an index outside the records in use.
    static CGarage* Get(int32_t garage);

    // Shared with the garages' state machines.
    static void PlayDoorSound(bool opened);
    static void HoldPlayerControls(CGarage& garage, bool padOnly);
    static void ReleasePlayerControls(CGarage& garage);
    static uint32_t& Mask(CollectionMask mask) { return collectionMasks[static_cast<size_t>(mask)]; }
    /// -1 for a model that is not in the list.
    static int CollectModelBit(int modelIndex);

    static inline std::array<CGarage, kMaxGarages> garages;
    static inline uint32_t numGarages = 0;             ///< Records in use; appended, never removed.
    static inline std::array<char, 8> messageKey = {}; ///< Text key of the garage message; not terminated when full.
    static inline uint32_t messageStart = 0;           ///< Game ms; the message shows while start < now < end.
    static inline uint32_t messageEnd = 0;
    static inline int32_t messageNumber1 = -1; ///< -1 for none.
    static inline int32_t messageNumber2 = -1;
    static inline bool freeBombs = false;
    static inline bool freeResprays = false;
    static inline uint8_t scriptSpareByte = 1;               ///< Set by the script; nothing reads it.
    static inline std::array<uint32_t, 3> clearedWords = {}; ///< Kept in the save as they were read.
    static inline std::array<uint32_t, 4> collectionMasks = {};
    static inline int32_t crushedCarHandle = -1;
    static inline bool playerInGarage = false;
    static inline uint32_t lastFullMessageTime = 0; ///< Game ms.
    static inline std::array<std::array<CStoredCar, kCarsPerHideout>, kNumHideoutSlots> storedCars = {};
    static inline int32_t tidyIndex = 0;
    static inline int32_t garageSound = kNoSound;
};
