#pragma once

#include "base/Matrix.h"
#include "base/RgbaColour.h"
#include "base/Vector.h"
#include "effects/OwnerKey.h"

#include <array>
#include <cstdint>

class SceneElement;
class SceneElementGroup;
class SceneMaterial;

/// A marker's type is also the slot of its model.
enum class MarkerType : uint16_t { Arrow = 1, RaceArrow = 2, Cylinder = 5, Free = 257 };

/// One marker model in the world, kept alive by being placed every frame.
struct CWorldMarker {
    CMatrix placement;                 ///< Attached to the local matrix of the model's frame.
    SceneElement* element = nullptr;   ///< The marker's own clone; null for a free record.
    SceneMaterial* material = nullptr; ///< Of the clone; takes the colour.
    MarkerType type = MarkerType::Free;
    bool inUse = false;       ///< Placed in the current frame.
    bool needsGround = false; ///< A cylinder still to be set on the ground.
    OwnerKey id = 0;          ///< The caller's; 0 for none.
    RgbaColour colour{255, 255, 255, 255};
    uint16_t pulsePeriodMs = 1024; ///< A power of two; 0 and 1 do not pulse.
    int16_t rotationRate = 5;      ///< Degrees per time step about the vertical.
    uint32_t startTime = 0;        ///< Game milliseconds of the set-up.
    float pulseFraction = 0.25f;
    float baseSize = 1.0f;    ///< Before the pulse.
    float currentSize = 1.0f; ///< After the pulse.
    float distance = 0.0f;    ///< From the player's focus, on the ground plane, at the last placing.
    float heightScale = 1.0f; ///< Of the model's vertical axis.
    bool fading = false;      ///< Fades out on its own, without being placed.
};

/// The markers of places and targets, and the effects drawn with them.
class CWorldMarkers {
public:
    static constexpr int kNumMarkers = 32;
    static constexpr int kNumModelSlots = 6;
    using ModelTable = std::array<SceneElementGroup*, kNumModelSlots>;

    static void Init();
    static void Shutdown();
    /// Null loads the models from their files; a table of a snapshot is used as it is.
    static void LoadModels(ModelTable* table);
    static void ReleaseModels();
    static void RenderAll();
    static void RenderMarkers();
    /// The cylinder of an area that the script tests. Its size is the larger of `xExtent` and `-yDifference`.
    static void PlaceScriptMarker(OwnerKey id, const CVector& position, float xExtent, float yDifference);

    /// One marker for this frame. `position` may be moved (arrows bob); `target` is a point or null. Null when no
    /// record is free, the type is unknown or its model is missing.
    static CWorldMarker* Place(OwnerKey id, MarkerType type, CVector& position, RgbaColour colour,
                               uint16_t pulsePeriodMs, float size, float pulseFraction, float height,
                               float rotationRate, const CVector* target, bool updatePosition, bool fade);
    /// Three nested markers under one id, for this frame; returns the first.
    static CWorldMarker* PlaceTriple(OwnerKey id, MarkerType type, const CVector& position, RgbaColour colour,
                                     uint16_t pulsePeriodMs, float size, float pulseFraction);
    /// Places the first marker of `oldId` again under `newId`, so that it can fade out on its own.
    static CWorldMarker* Replace(OwnerKey oldId, OwnerKey newId, bool updatePosition, bool fade);

    static const CWorldMarker& GetMarker(int index);
    static int CountInUse();
};
