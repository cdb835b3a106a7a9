#pragma once

#include "base/FlagSet.h"
#include "streaming/anim/AnimIds.h"

#include <cstdint>

class CAnimAssoc;
class CElementGroupAnimData;
class SceneElementGroup;
class cRelocBlobWriter;
struct CAnimation;
struct CAnimNodeState;

/// Bit numbers, with the mask of each.
enum class AssocFlag : uint8_t {
    Playing = 0,       ///< 0x1: the clock advances.
    Looping = 1,       ///< 0x2: the clock wraps at the duration.
    FreeWhenFaded = 2, ///< 0x4: freed once it has faded out.
    FadeOutAtEnd = 3,  ///< 0x8: at its end it fades out in a quarter of a second and is freed.
    Partial = 4,       ///< 0x10: plays on top of the others, which lose its weight on the nodes that it moves.
    MovementCycle = 5, ///< 0x20: keeps in step with the other movement cycles.
    RootMotion = 6,    ///< 0x40: the root's travel moves the owner instead of the pose.
    RootMotionX = 7,   ///< 0x80: sideways travel too, where the root motion is planar.

    // Only the pedestrians read these.
    Footsteps = 8,       ///< 0x100: a gait in which the feet strike the ground.
    ScriptedWait = 9,    ///< 0x200: a gesture that a scripted wait may cut off.
    KeepsFootsteps = 10, ///< 0x400: leaves the legs to the gait, so it does not silence the steps.
    BlocksMovement = 11, ///< 0x800: the player cannot move while it plays.
    FaceDown = 12,       ///< 0x1000: ends lying on the front.
    InVehicle = 13,      ///< 0x2000: a driver's or rider's pose, dropped on leaving the vehicle.
};

using AssocFlags = FlagSet<AssocFlag, 16>;
using AssocCallback = void (*)(CAnimAssoc* assoc, void* data);

enum class AssocCallbackKind : int32_t { None = 0, Finish = 1, Delete = 2 };

/// One animation playing on one element group, or the template from which such associations are copied.
///
/// A callback may start and delete any association, its own included, and may destroy the element group.
class CAnimAssoc {
public:
    static constexpr auto kNoAnimId = static_cast<AnimId>(-1);

    CAnimAssoc() = default;
    /// A fresh association of the template's animation: at full weight, on no list, and not yet given a time.
    explicit CAnimAssoc(const CAnimAssoc& source);
    CAnimAssoc& operator=(const CAnimAssoc&) = delete;
    ~CAnimAssoc();

    /// Unlinks and frees the association without calling its callback. Null is allowed.
    static void Delete(CAnimAssoc* assoc);

    /// Binds each track to the node of the group that it names. The group must have animation data.
    void Init(SceneElementGroup* group, const CAnimation* boundAnimation);
    /// Frees the node states and leaves the list.
    void Unlink();

    /// A time past the end wraps or stops there.
    void SetCurrentTime(float time);
    /// Takes the same fraction of its own duration as `other` has reached of its.
    void SyncTime(const CAnimAssoc* other);
    void Start(float time = 0.0f);

    /// For a template that goes into a relocatable image with its animation: adds its node states and its pointers,
    /// and leaves out what only a playing copy has.
    void AddTemplateToImage(cRelocBlobWriter& writer);

    /// Called once: when the clock reaches the end, or when the association is freed after fading out before that.
    void SetFinishCallback(AssocCallback function, void* data);
    /// Called only when the association is freed after fading out.
    void SetDeleteCallback(AssocCallback function, void* data);
    void ClearCallback() { callbackKind = AssocCallbackKind::None; }
    /// Calls the callback, if one is set, and clears it.
    void FireCallback();

    /// Sets a negative blend delta, and has the association freed when its weight is gone.
    void FadeOut(float delta) {
        blendDelta = delta;
        flags.Set(AssocFlag::FreeWhenFaded);
    }

    bool IsPlaying() const { return flags.Test(AssocFlag::Playing); }
    bool IsLooping() const { return flags.Test(AssocFlag::Looping); }
    bool IsPartial() const { return flags.Test(AssocFlag::Partial); }
    bool IsOnList() const { return list != nullptr; }
    /// False as well once the animation's file has been removed: the clock then runs on, but nothing is posed.
    bool HasTracks() const;
    /// Seconds at speed 1.
    float GetDuration() const;

    CAnimAssoc* GetNext() const { return next; }
    /// Null for an index without a node.
    CAnimNodeState* GetNodeState(int index) const;

    AssocFlags flags;
    float timeStep = 0.0f;    ///< Seconds of animation time added by the last update.
    float blendAmount = 1.0f; ///< Weight, 0 to 1.
    float blendDelta = 0.0f;  ///< Change of the weight per second.
    float currentTime = 0.0f; ///< Seconds; change it through SetCurrentTime.
    float speed = 1.0f;       ///< Seconds of animation time per second.
    AnimId animId = kNoAnimId;
    AnimGroupId groupId = AnimGroupId::Man; ///< The group of its template.
    const CAnimation* animation = nullptr;  ///< Null only in a template that could not be bound.

    AssocCallbackKind callbackKind = AssocCallbackKind::None;
    AssocCallback callback = nullptr;
    void* callbackData = nullptr;

private:
    friend class CElementGroupAnimData;

    void AllocNodeStates(int count);

    CAnimAssoc* next = nullptr;            ///< Kept on leaving the list, so that a walk can go on from here.
    CElementGroupAnimData* list = nullptr; ///< The list that it is on.
    CAnimNodeState* nodeStates = nullptr;  ///< Owned; in the order of the group's nodes.
    int32_t numNodes = 0;
    uint32_t boundRevision = 0; ///< The animation's revision when the tracks were bound.
};
