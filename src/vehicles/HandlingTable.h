#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "vehicles/HandlingData.h"

/// Every handling record of the game, read from HANDLING.CFG. Vehicles point into it for their whole life.
struct CHandlingTable {
    static constexpr int kNumIds = 81; ///< Also the answer of `FindId` for an unknown name.
    static constexpr int kFirstBikeId = 65;
    static constexpr int kFirstBoatId = 72;
    static constexpr int kFirstFlyingId = 75;

    /// Clears the table and reads the file.
    void Init();
    void LoadFile();
    /// Reads the file's text. A line that cannot be used is logged and leaves its record empty.
    void Parse(std::string_view text);
    bool IsFilled(int id) const;
    // An id of another kind gets the first record.
    CBikeHandlingData& GetBikeRecord(int id);
    CBoatHandlingData& GetBoatRecord(int id);
    CFlyingHandlingData& GetFlyingRecord(int id);
    static int FindId(std::string_view name);
    /// The name by which the data files refer to a record; empty for a bad id.
    static std::string_view GetName(int id);

    float wheelFriction = 0.9f; ///< Scales the rolling resistance of every tyre.
    std::array<CHandlingData, kNumIds> records{};
    std::array<CBikeHandlingData, kFirstBoatId - kFirstBikeId> bikeRecords{};
    std::array<CBoatHandlingData, kFirstFlyingId - kFirstBoatId> boatRecords{};
    std::array<CFlyingHandlingData, kNumIds - kFirstFlyingId> flyingRecords{};
};

/// Null until a level has been started.
inline CHandlingTable* gHandlingTable = nullptr;

/// The record of a vehicle model's handling id; null for a model that is no vehicle and before a level has started.
CHandlingData* HandlingOfModel(int model);
