#pragma once

#include <array>
#include <cstdint>

#include "base/FlagSet.h"

/// The values are bit positions; each remark begins with the mask that the file uses.
enum class PedStatFlag : uint8_t {
    NeverDives = 4,        ///< 0x10: only steps out of a vehicle's way.
    FallsFromBlows = 5,    ///< 0x20: any punch knocks it over.
    AlwaysTakesStance = 6, ///< 0x40: never swings a weapon on the move.
    Cowers = 7,            ///< 0x80: at gunpoint, instead of putting its hands up.
};

/// A temperament, shared by every pedestrian whose model names it.
struct CPedStatRecord {
    int32_t index = 0;               ///< Its place in the table.
    std::array<char, 24> name = {};  ///< Zero-terminated.
    float unusedFigure = 20.0f;      ///< The line's first figure; kept, though nothing acts on it.
    float headingChangeRate = 15.0f; ///< Degrees per time step.
    int8_t fear = 50;                ///< Per cent.
    int8_t aggression = 50;          ///< Per cent. The player's rises as he is provoked.
    int8_t lawfulness = 50;          ///< Per cent. Where it is below the fear, gunfire causes blind panic.
    int8_t attractiveness = 50;      ///< A man notices a woman whose figure is above his own.
    float fightDamageFactor = 1.0f;  ///< Multiplies the damage of its punches.
    float damageFactor = 1.0f;       ///< Multiplies the damage that it takes.
    FlagSet<PedStatFlag, 16> flags;
};

inline constexpr int kNumPedStats = 42;

/// The temperaments that the game refers to by their place in the table.
namespace PedStatIndex {
enum Index : int32_t {
    Default = 15,   ///< For a model that names none that exists.
    BoatOwner = 18, ///< Taken by a ped whose vehicle the player has boarded.
    Skater = 39,    ///< Keeps to smooth ground, and falls on rough.
    Screamer = 41,  ///< Screams when it flees from somebody.
};
} // namespace PedStatIndex

using PedStatRecords = std::array<CPedStatRecord, kNumPedStats>;

class CPedStatTable {
public:
    /// Adopts a ready table, or reads the file.
    static void Init(PedStatRecords* table = nullptr);
    static void LoadFromFile();
    /// The default temperament for a name that none has.
    static int FindByName(const char* name);
    /// The default temperament for an index outside the table.
    static CPedStatRecord& Get(int index);
    static PedStatRecords& GetRecords();
};
