#pragma once

#include "base/Rect2D.h"
#include "world/EntityFlags.h"
#include "world/Placeable.h"
#include "world/PointerWatch.h"

#include <cstdint>

class CBaseModelInfo;
class CCollisionModel;
class CObject;
class CPed;
class CPhysical;
class CVehicle;
class SceneElement;
class SceneElementGroup;
class SceneObject;

constexpr int32_t kNoAudioEntity = -5;
constexpr uint8_t kEveryLevel = 0;
constexpr uint8_t kEveryArea = 13;

/// The base of everything that stands in the world.
class CEntity : public CPlaceable {
public:
    CEntity();
    CEntity(const CEntity&) = delete;
    virtual ~CEntity();

    // Kind. The casts give null for an entity of another kind.
    bool IsBuilding() const { return type == EntityType::Building; }
    bool IsVehicle() const { return type == EntityType::Vehicle; }
    bool IsPed() const { return type == EntityType::Ped; }
    bool IsObject() const { return type == EntityType::Object; }
    bool IsDummy() const { return type == EntityType::Dummy; }
    bool IsPhysical() const { return IsVehicle() || IsPed() || IsObject() || type == EntityType::Extra; }
    CPhysical* AsPhysical();
    const CPhysical* AsPhysical() const;
    CVehicle* AsVehicle();
    const CVehicle* AsVehicle() const;
    CPed* AsPed();
    const CPed* AsPed() const;
    CObject* AsObject();
    const CObject* AsObject() const;

    bool IsCollidable() const { return flags.Test(EntityFlag::Collidable); }
    /// Resting or held by the script: either way it belongs off the moving list.
    bool IsStatic() const { return flags.Test(EntityFlag::AtRest) || flags.Test(EntityFlag::WaitingForArea); }
    /// Whether the entity is in its pool and in the world; false for null.
    static bool IsLiveEntity(const CEntity* entity);

    // Sectors. Everyone else goes through CWorldGrid::AddEntity and RemoveEntity.
    /// False, with nothing linked, when the list pools are exhausted.
    virtual bool LinkIntoSectors();
    virtual void UnlinkFromSectors();

    // Model and render object.
    virtual void SetModelIndex(int index);
    virtual void SetModelIndexNoInstance(int index);
    virtual void CreateInstance();
    virtual void DestroyInstance();
    /// Takes over a render object and gives its frame the entity's placement.
    void AttachRenderObject(SceneObject* object);
    /// Gives up the render object without destroying it.
    void DetachRenderObject();
    /// Null when the entity has no model.
    CBaseModelInfo* GetModelInfo() const;
    /// The empty collision model when the model has none.
    const CCollisionModel& GetColModel() const;
    /// The render object, or null when it is missing or of the other kind.
    SceneElement* GetElement() const;
    SceneElementGroup* GetElementGroup() const;
    /// Hands the placement to the render frame and marks it dirty. Every mover calls it.
    void UpdateRenderFrame();
    void UpdateBoneMatrices();

    // Bounds.
    virtual CRect2D Bounds2D() const;
    CVector GetBoundCentre() const;
    float GetBoundRadius() const;
    bool BoundingSpheresOverlap(const CEntity& other) const;
    bool BoundingSphereNearPoint(const CVector& point, float margin) const;
    /// Height of the origin above the bottom of the model.
    float HeightAboveBase() const;
    bool IsOnScreen() const;
    bool IsVisibleAndOnScreen() const;

    // The steps of a frame.
    virtual bool UpdatesDuringCutscene() const { return false; }
    virtual void AdvanceAnimation();
    virtual void UpdateControl() {}
    virtual void MoveAndCollide() {}
    virtual void DampAndShift() {}
    virtual void Teleport(CVector /*position*/) {}
    virtual void ScheduleRemoval() {}

    // Drawing.
    virtual void BeforeDraw();
    virtual void Draw();
    /// Sets the lights for this entity; RestoreLighting gets the result after the draw.
    virtual bool PrepareLighting() { return false; }
    virtual void RestoreLighting(bool /*prepared*/) {}
    void StepFade();
    bool HasPreDrawEffects() const;
    void SwayTree();

    /// Turns a building with a big model into one that is seen from afar and never collides.
    void SetupLevelListBuilding();

    /// Nulls every WatchedPtr that points here.
    void ClearWatchedPointers();

    /// From the camera to the nearest tree drawn, in world units. The wind's sound reads it and puts it back.
    static inline float nearestSwayingBuildingDistance = 999999.9f;

    EntityType type = EntityType::None;            ///< Set once, by the kind's constructor.
    EntityStatus status = EntityStatus::Abandoned; ///< Control status.
    uint16_t scanCode = 0;                         ///< The last world query that visited it.
    uint16_t randomSeed = 0;                       ///< Drawn at construction; staggers work and effects.
    int16_t modelIndex = -1;                       ///< Model number, -1 for none.
    EntityFlags flags = {EntityFlag::Visible};     ///< A new entity is only visible.
    SceneObject* renderObject = nullptr;           ///< Element or group; null while the model is not instanced.
    int32_t audioHandle = kNoAudioEntity;          ///< The audio entity of a vehicle or ped.
    uint8_t level = kEveryLevel;                   ///< The level it belongs to, 1 to 4.
    uint8_t areaCode = 0;                          ///< The interior it shows in; 0 is outdoors.

protected:
    /// Copies even what only one entity can own. It serves `CPools::FreeObjectSlot` alone, which sorts that out.
    CEntity& operator=(const CEntity&) = default;

private:
    friend class CPointerWatch;
    friend class CPools;

    void AddPointerWatch(CPointerWatch& watch) const;
    void RemovePointerWatch(CPointerWatch& watch) const;

    mutable CPointerWatch* m_firstWatch = nullptr; ///< The watched pointers that point here.
};
