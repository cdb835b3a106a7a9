#include "sample/people/Figure.h"

#include "sample/people/Skeleton.h"

namespace sample::people {
namespace {

constexpr int kLimbSides = 6;
constexpr RgbaColour kShoeLeather{48, 40, 36};

/// A ring round a joint that bends half with the bone above it.
TubeRing AroundJoint(Joint joint, float radius, float depth = -1.0f) {
    return {GetBindPosition(joint), radius, depth, BetweenBones(GetSkeleton()[joint].parent, joint)};
}

/// A ring that moves with one bone, that far above its joint.
TubeRing Above(Joint joint, float height, float radius, float depth = -1.0f) {
    return {GetBindPosition(joint) + CVector(0.0f, 0.0f, height), radius, depth, OnBone(joint)};
}

void AddTrunk(Mesh& mesh, const Outfit& outfit) {
    mesh.Use({kClothTexture, outfit.top})
        .AddTube({Above(kChest, 0.25f, 0.07f, 0.06f), Above(kChest, 0.19f, 0.2f, 0.11f),
                  AroundJoint(kChest, 0.175f, 0.125f), AroundJoint(kSpine, 0.155f, 0.11f),
                  Above(kPelvis, 0.0f, 0.17f, 0.115f)});
    mesh.Use({kClothTexture, outfit.trousers})
        .AddTube({Above(kPelvis, 0.0f, 0.165f, 0.11f), Above(kPelvis, -0.14f, 0.17f, 0.1f)});
}

void AddHead(Mesh& mesh, const Outfit& outfit) {
    const CVector centre = GetBindPosition(kHead) + CVector(0.0f, 0.015f, 0.08f);
    mesh.Use({kClothTexture, outfit.skin}).AddTube({Above(kHead, 0.0f, 0.045f), AroundJoint(kNeck, 0.05f)}, kLimbSides);
    mesh.Bind(OnBone(kHead)).AddEllipsoid(centre, {0.088f, 0.1f, 0.12f});
    mesh.AddBox(centre + CVector(-0.012f, 0.08f, -0.03f), centre + CVector(0.012f, 0.115f, 0.01f));
    mesh.Use({kClothTexture, outfit.hair}).AddEllipsoid(centre + CVector(0.0f, -0.022f, 0.035f), {0.095f, 0.1f, 0.1f});
}

void AddArm(Mesh& mesh, const Outfit& outfit, Side side) {
    const Joint shoulder = On(side, kLeftUpperArm);
    const Joint hand = On(side, kLeftHand);
    const Joint fingers = On(side, kLeftFingers);
    mesh.Use({kClothTexture, outfit.top})
        .AddTube({Above(shoulder, 0.04f, 0.035f), Above(shoulder, -0.03f, 0.06f),
                  AroundJoint(On(side, kLeftForearm), 0.048f), AroundJoint(hand, 0.036f)},
                 kLimbSides);
    mesh.Use({kClothTexture, outfit.skin})
        .AddTube({AroundJoint(hand, 0.022f, 0.03f), AroundJoint(fingers, 0.022f, 0.045f),
                  Above(fingers, -0.08f, 0.014f, 0.032f)},
                 kLimbSides);
}

void AddLeg(Mesh& mesh, const Outfit& outfit, Side side) {
    const Joint foot = On(side, kLeftFoot);
    mesh.Use({kClothTexture, outfit.trousers})
        .AddTube({AroundJoint(On(side, kLeftThigh), 0.085f, 0.1f), AroundJoint(On(side, kLeftCalf), 0.065f),
                  AroundJoint(foot, 0.048f)},
                 kLimbSides);
    const float x = GetBindPosition(foot).x - 0.05f;
    mesh.Use({kClothTexture, kShoeLeather})
        .Bind(OnBone(foot))
        .AddPrism({{x, -0.07f, kSoleHeight},
                   {x, 0.19f, kSoleHeight},
                   {x, 0.18f, kSoleHeight + 0.045f},
                   {x, 0.04f, kAnkleHeight + 0.015f},
                   {x, -0.06f, kAnkleHeight + 0.015f}},
                  {0.1f, 0.0f, 0.0f});
}

} // namespace

Model MakeFigure(const std::string& name, const Outfit& outfit) {
    Mesh mesh(PackedMeshKind::Skinned);
    AddTrunk(mesh, outfit);
    AddHead(mesh, outfit);
    for (const Side side : kSides) {
        AddArm(mesh, outfit, side);
        AddLeg(mesh, outfit, side);
    }
    return Model::Skinned(name, GetSkeleton(), std::move(mesh));
}

} // namespace sample::people
