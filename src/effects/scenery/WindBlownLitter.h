#pragma once

#include <cstdint>

class CVehicle;
class SceneTexture;

/// Leaves and newspapers that lie about the camera, hop in the wind and behind passing vehicles, and are laid
/// out afresh where the camera goes.
class CWindBlownLitter {
public:
    static constexpr int kPieces = 32;
    static constexpr int kChainTexture = 2; ///< The second newspaper, which the plane chains use too.

    enum class PieceState : uint8_t { Free = 0, Resting = 1, Moving = 2 };

    static void Init();
    static void Update();
    static void Render();
    static void SetVisible(bool on);
    /// A passing vehicle sweeps the litter along.
    static void StirNearVehicle(const CVehicle& vehicle);

    /// Null before Init or when the texture is missing.
    static SceneTexture* GetTexture(int index);
    static int Count(PieceState state);
    static uint8_t EffectAlpha();
    /// The drawn alpha of a piece, 0 to 255, before the effect's own fade.
    static uint8_t PieceAlpha(int piece);
};
