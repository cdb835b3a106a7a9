#pragma once

#include <cstdint>

/// What a collision primitive is made of. Files may hold larger values, which behave like `Default`.
enum class SurfaceKind : uint8_t {
    Default = 0,
    Road = 1,
    Grass = 2,
    Gravel = 3,
    Mud = 4,
    Pavement = 5,
    VehicleBody = 6,
    Glass = 7,
    Mesh = 8,
    Shutter = 9,
    VehiclePanel = 10,
    SteelPlate = 11,
    Railing = 12,
    MetalPost = 13,
    MetalFitting = 14,
    IronBeam = 15,
    WireFence = 16,
    Flesh = 17,
    Sand = 18,
    Water = 19, ///< Shallow enough to stand in.
    Crate = 20,
    ThinWood = 21,
    Timber = 22,
    Rubber = 23,
    Plastic = 24,
    Foliage = 25,
    SteepSlope = 26,
    HollowMetal = 27,
    Tin = 28,
    TyreTread = 29,
    Cardboard = 30,
    Lattice = 31,
    SheetMetal = 32,
    Beach = 33,
    DustyConcrete = 34,
};

constexpr int kNumSurfaceKinds = 35;

/// Surfaces with gaps that bullets pass through.
constexpr bool IsShootThrough(SurfaceKind kind) {
    return kind == SurfaceKind::Mesh || kind == SurfaceKind::Railing || kind == SurfaceKind::WireFence ||
           kind == SurfaceKind::Lattice;
}

constexpr bool IsSeeThrough(SurfaceKind kind) {
    return kind == SurfaceKind::Glass || IsShootThrough(kind);
}
