#pragma once

#include "world/collision/SurfaceKind.h"

#include <array>
#include <cstdint>
#include <string_view>

struct CCollisionContact;

/// Surfaces that grip alike.
enum class AdhesionGroup : uint8_t { Rubber = 0, Hard = 1, Road = 2, Loose = 3, Sand = 4, Wet = 5 };

/// How well two surfaces hold on to each other.
class CSurfaceGripTable {
public:
    static constexpr int kNumGroups = 6;

    /// Symmetric, indexed by two adhesion groups.
    using Table = std::array<std::array<float, kNumGroups>, kNumGroups>;

    static void LoadGripTable(const char* fileName);
    /// Reads the text of a surface file. False when it is cut short; the missing entries are then 0.
    static bool ParseGripTable(std::string_view text);

    static float SurfaceGrip(const CCollisionContact& contact);
    static float SurfaceGrip(SurfaceKind a, SurfaceKind b);
    static AdhesionGroup GripGroup(SurfaceKind kind);
    /// Factor on tyre grip in the present weather.
    static float WetGripFactor(SurfaceKind kind);
    static bool IsSoftGroundKind(SurfaceKind kind);

    static inline Table table = {};
};
