#pragma once

#include "world/objects/Object.h"

#include <cstddef>

struct SceneMatrix;

/// An actor or a prop of a cutscene. It moves by its own animation or follows a part of another entity, never by
/// physics.
class CCutsceneObject final : public CObject {
public:
    enum class FollowKind : uint8_t { None, Bone, NodeFrame, RootFrame };

    CCutsceneObject();

    bool UpdatesDuringCutscene() const override { return true; }
    void SetModelIndex(int index) override;
    void UpdateControl() override;
    void BeforeDraw() override;
    bool PrepareLighting() override;
    void RestoreLighting(bool prepared) override;

    /// `node` is an index among the parent's animation nodes. The object stops where it is when that part goes.
    void Follow(CEntity* entity, FollowKind kind, size_t node = 0);
    bool IsFollowing() const { return followKind != FollowKind::None; }

    CVector startPosition{0.0f, 0.0f, 0.0f, 1.0f};
    CVector animOffset{0.0f, 0.0f, 0.0f, 1.0f}; ///< How far its animation has moved it since the start.

private:
    const SceneMatrix* FindFollowedMatrix() const;
    bool MoveToFollowedPart();
    void MoveByAnimation();

    // The part is looked up anew each time, since the parent's instance can be destroyed or replaced.
    WatchedPtr<CEntity> parent;
    FollowKind followKind = FollowKind::None;
    size_t followedNode = 0;
};
