/*
 * Sets up, draws and fades a single entity in the scene. BeforeDraw hands the coronas of the
 * model's lights to the effect lists, then, for entities flagged for it, sways trees, starts
 * glows, trails and shadows, and serves street furniture. Draw later sends the render object to
 * the renderer unless its alpha is 0, and that alpha is what StepFade moves. Both drawing steps
 * also run while gShadowPassActive is set, so steps that must happen once per frame test it.
 */
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "base/Random.h"
#include "control/camera/Camera.h"
#include "effects/TimeCycle.h"
#include "effects/marks/GroundShadows.h"
#include "effects/marks/SwingTrails.h"
#include "effects/scenery/GlassShards.h"
#include "effects/sky/CoronaList.h"
#include "effects/sky/DynamicLights.h"
#include "effects/sky/WeatherCycle.h"
#include "effects/water/RotorWash.h"
#include "gameplay/pickups/PickupSystem.h"
#include "render/renderer/RenderVisibility.h"
#include "render/renderer/ShadowMap.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneMeshSet.h"
#include "streaming/ModelIndices.h"
#include "streaming/cutscene/Cutscene.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "traffic/TrafficLightControl.h"
#include "world/Entity.h"
#include "world/ModelTraits.h"
#include "world/objects/Object.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Alpha change for one StepFade call: an entity appears twice as fast as it disappears.
constexpr int kFadeInStep = 32;
constexpr int kFadeOutStep = 16;

/// Street furniture with work to do before it is drawn.
struct Furniture {
    ModelEntry model = ModelEntry::TrafficLight;
    bool hasLightHeads = false;
    bool hasShadow = false;
    CVector2D poleOffset; ///< Where the pole stands in the model.
};

// FindFurniture takes the first row that matches, so a second row for the same model would never
// be reached. TrafficSignal4 casts no pole shadow, which is why its offset is left empty.
constexpr std::array<Furniture, 8> kFurniture = {{
    {ModelEntry::TrafficLight, true, true, {2.957f, 0.147f}},
    {ModelEntry::TrafficSignal4, true, false, {}},
    {ModelEntry::TrafficSignal1, true, true, {4.819f, 1.315f}},
    {ModelEntry::TrafficSignal2, true, true, {7.503f, 0.0f}},
    {ModelEntry::LampPost1, false, true, {0.744f, 0.0f}},
    {ModelEntry::LampPost2, false, true, {0.043f, 0.0f}},
    {ModelEntry::LampPost3, false, true, {1.143f, 0.145f}},
    {ModelEntry::DoubleStreetLight, false, true, {0.0f, -0.048f}},
}};

constexpr float kPoleShadowHeight = 16.0f;
constexpr float kPoleShadowWidth = 0.4f;

const Furniture* FindFurniture(int modelIndex) {
    const auto row = std::ranges::find_if(kFurniture, [modelIndex](const Furniture& furniture) {
        return CModelIndices::Is(modelIndex, furniture.model);
    });
    // The pointer leads into the constant table, so it stays valid for the whole run; null means
    // that the model is not furniture.
    return row != kFurniture.end() ? &*row : nullptr;
}

void PrepareFurniture(CEntity& entity) {
    const Furniture* furniture = FindFurniture(entity.modelIndex);
    if (furniture == nullptr) {
        return;
    }
    if (furniture->hasLightHeads) {
        CTrafficLightControl::DrawLightHeads(entity);
    }
    // The offset is in model space, and the 0 added as its height puts the foot of the pole at the
    // model's origin level.
    if (furniture->hasShadow) {
        CGroundShadows::StorePoleShadow(entity, 0, {furniture->poleOffset, 0.0f}, kPoleShadowHeight, kPoleShadowWidth);
    }
}

// Takes channels already divided by the number of flicker steps. The largest product here is 15 *
// 15.9375, about 239, which still fits a byte. Alpha does not flicker.
RgbaColour ScaledColour(float scale, float red, float green, float blue) {
    return {SaturatingCast<uint8_t>(scale * red), SaturatingCast<uint8_t>(scale * green),
            SaturatingCast<uint8_t>(scale * blue), 255};
}

/// The exhaust flame flickers in sixteen steps.
void LightRocket(const CEntity& rocket) {
    constexpr float kRange = 8.0f;
    // The low four bits give 0 to 15. The single draw is shared by the light on the ground, the
    // point light and the corona, so that all three brighten together: at 15 the corona has size
    // 5.625, at 0 it has no size and everything is black.
    const auto flicker = static_cast<float>(Random_Next() & 15);
    const CVector& position = rocket.GetPosition();
    CGroundShadows::StoreLightShadow({.type = ShadowType::LightPool,
                                      .texture = CGroundShadows::GetTexture(ShadowTexture::Explosion),
                                      .position = position,
                                      .front = {kRange, 0.0f},
                                      .side = {0.0f, -kRange},
                                      .colour = ScaledColour(flicker, 12.5f, 10.0f, 7.5f),
                                      .depth = 20.0f});
    // This colour is in fractions where the ground light's is in bytes: 0.0625 against 12.5, a
    // factor of 200 in every channel, so both have the same tint. At flicker 15 red reaches
    // 0.9375.
    CDynamicLights::AddLight(LightType::Point, position, {}, kRange, CVector(0.0625f, 0.05f, 0.0375f) * flicker,
                             LightGlow::None, true);
    CCoronaList::RegisterCoronaFull({.owner = OwnerKeyOf(&rocket),
                                     .colour = ScaledColour(flicker, 15.9375f, 13.75f, 11.875f),
                                     .position = position,
                                     .size = flicker * 0.375f,
                                     .drawDistance = 80.0f,
                                     .nearBias = 1.5f,
                                     .reflection = true},
                                    CCoronaList::GetTexture(CoronaTexture::Star));
}

void LeaveTrail(const CEntity& thrown, uint8_t red, uint8_t green, uint8_t blue) {
    constexpr float kHalfWidth = 0.07f;
    // The two points lie on either side of the object along the camera's right axis, so the ribbon
    // between successive pairs turns its width to the viewer.
    const CVector across = gCamera.m_matrix.right * kHalfWidth;
    CSwingTrails::AddPoints(OwnerKeyOf(&thrown), red, green, blue, thrown.GetPosition() - across,
                            thrown.GetPosition() + across);
}

void CastBallShadow(const CEntity& ball) {
    constexpr float kCameraRange = 50.0f;
    constexpr float kRadius = 0.4f;
    // Squared distances spare the square root. A ball exactly 50 units away already goes without a
    // shadow.
    if (DistanceSquared(gCamera.GetPosition(), ball.GetPosition()) >= Square(kCameraRange)) {
        return;
    }
    // Without a time cycle the strength is 0. The same value goes into all four channels of the
    // shadow colour.
    const auto strength = SaturatingCast<uint8_t>(gTimeCycle != nullptr ? gTimeCycle->shadowStrength : 0);
    CGroundShadows::StoreLightShadow({.type = ShadowType::Dark,
                                      .texture = CGroundShadows::GetTexture(ShadowTexture::Ped),
                                      .position = ball.GetPosition(),
                                      .front = {kRadius, 0.0f},
                                      .side = {0.0f, -kRadius},
                                      .colour = {strength, strength, strength, strength},
                                      .depth = 20.0f});
}

/// The shadow pass runs the before-draw steps too, but the glass is drawn once, after both passes: registered in
/// each, a pane would lay its reflection on twice as thick.
void HandOverWindow(CObject& window) {
    // Panes with this flag have glass in their own model and are left to the ordinary drawing. The
    // others are hidden in both passes, while the registration waits for the main one.
    if (!CModelInfoStore::GetSimple(window.modelIndex)->flags.Test(SimpleModelFlag::ModelledWindowGlass)) {
        if (!gShadowPassActive) {
            CGlassShards::RegisterWindowForDraw(window);
        }
        window.flags.Clear(EntityFlag::Visible);
    }
}

/// The glows also spin the object.
void Glow(CObject& object, void (*glow)(CObject&)) {
    // The frame has to be updated after the glow, or the object would be drawn without this call's
    // turn.
    glow(object);
    object.UpdateRenderFrame();
}

bool IsBarrelOrBriefcase(int modelIndex) {
    return CModelIndices::IsAnyOf(modelIndex, {ModelEntry::Barrel1, ModelEntry::Barrel2, ModelEntry::Briefcase});
}

// The first branch that matches wins, so their order matters. A barrel that is a pickup gets its
// own glow, while one that is not stops in that branch and gets nothing. A Molotov or grenade
// lying as a pickup glows and leaves no trail, because the pickup test comes before theirs.
void PrepareObject(CObject& object) {
    const int model = object.modelIndex;
    const bool isPickup = object.objectFlags.Test(ObjectFlag::Pickup);
    if (CModelIndices::Is(model, ModelEntry::Package)) {
        Glow(object, CPickupSystem::GlowPackage);
    } else if (CModelIndices::Is(model, ModelEntry::Money)) {
        Glow(object, CPickupSystem::GlowMoneyObject);
    } else if (IsBarrelOrBriefcase(model)) {
        if (isPickup) {
            Glow(object, CPickupSystem::GlowBarrelObject);
        }
    } else if (model == FixedModel::Rocket) {
        LightRocket(object);
    } else if (IsWindowGlassModel(model)) {
        HandOverWindow(object);
    } else if (isPickup) {
        if (!gShadowPassActive) {
            Glow(object, CPickupSystem::PreRenderGlow);
        }
    } else if (model == FixedModel::Molotov) {
        LeaveTrail(object, 0, 100, 0);
    } else if (model == FixedModel::Grenade) {
        LeaveTrail(object, 100, 100, 100);
    } else if (CModelIndices::Is(model, ModelEntry::BeachBall)) {
        CastBallShadow(object);
    }
}

/// How far the top of a tree leans for each unit of its height. A gale blows in gusts that the seed staggers; a
/// lighter wind rocks each tree on a phase taken from where its record lies.
float TreeLean(uint32_t seed, uint32_t address, float wind) {
    // At or above kGale the gust table is used, below it the sine. kBreeze only chooses the width
    // of the sine's swing, so trees rock a little even with no wind at all.
    constexpr float kGale = 0.5f;
    constexpr float kBreeze = 0.2f;
    constexpr uint32_t kPhaseSteps = 4096;
    constexpr std::array<float, 16> kGusts = {1.0f, 0.5f, 0.2f, 0.7f, 0.4f, 1.0f, 0.5f, 0.3f,
                                              0.2f, 0.1f, 0.7f, 0.6f, 0.3f, 1.0f, 0.5f, 0.2f};
    if (wind >= kGale) {
        // The phase gains 8 for each unit of game time, so a gust lasts 512 units and the table
        // repeats after 8192. Wrapping at 32 bits does not break the cycle, since 2^32 is a
        // multiple of 16 * 4096.
        const uint32_t phase = seed + CFrameTimer::gameTime * 8;
        const uint32_t gust = phase / kPhaseSteps;
        const float blend = static_cast<float>(phase % kPhaseSteps) / kPhaseSteps;
        const float gustNow = kGusts[gust % kGusts.size()];
        // The last gust blends into the first, so the lean has no jump where the table starts
        // over.
        const float gustNext = kGusts[(gust + 1) % kGusts.size()];
        // The added 1 keeps a tree bent throughout a gale: the factor runs from 1.1 to 2. With
        // wind 1 and phase 6144, the gust is 1 and the blend 0.5, so 0.5 and 0.2 mix to 0.35 and
        // the lean is -0.015 * 1.35 = -0.02025.
        return wind * -0.015f * ((1.0f - blend) * gustNow + blend * gustNext + 1.0f);
    }
    const auto phase = static_cast<float>((CFrameTimer::gameTime + address) % kPhaseSteps);
    // 4096 steps times this factor is about 6.28, one full turn, so the swing closes smoothly when
    // the phase returns to 0. At phase 1024 the sine is about 1 and the lean is -0.008 in a
    // breeze.
    return std::sin(phase * 0.0015332032f) * (wind >= kBreeze ? -0.008f : -0.005f);
}

} // namespace

// BeforeDraw reads the flag of the same name and not this method. The models listed here are those
// that PrepareObject and PrepareFurniture act on, plus the trees, so a model added there belongs
// here too. Barrels and briefcases count even when they are not pickups.
bool CEntity::HasPreDrawEffects() const {
    const CObject* object = AsObject();
    return IsTreeModel(modelIndex) || FindFurniture(modelIndex) != nullptr || IsBarrelOrBriefcase(modelIndex) ||
           CModelIndices::IsAnyOf(modelIndex, {ModelEntry::Package, ModelEntry::Money, ModelEntry::BeachBall}) ||
           modelIndex == FixedModel::Grenade || modelIndex == FixedModel::Molotov || modelIndex == FixedModel::Rocket ||
           IsWindowGlassModel(modelIndex) || (object != nullptr && object->objectFlags.Test(ObjectFlag::Pickup));
}

void CEntity::BeforeDraw() {
    const CBaseModelInfo* info = GetModelInfo();
    // Comes before the flag test below, because a model can carry lights without needing any other
    // preparation.
    if (info != nullptr && info->numEffects != 0) {
        CCoronaList::DoLightsOfEntity(*this);
    }
    if (!flags.Test(EntityFlag::HasPreDrawEffects)) {
        return;
    }
    // This step only ever lowers the nearest distance, which is measured flat, so the camera's
    // height above the trees plays no part.
    if (IsBuilding() && flags.Test(EntityFlag::SwaysInWind)) {
        nearestSwayingBuildingDistance =
            std::min(nearestSwayingBuildingDistance, Distance2D(gCamera.GetPosition(), GetPosition()));
        SwayTree();
    }
    if (CObject* object = AsObject()) {
        PrepareObject(*object);
    }
    // An object passes through both preparations, a dummy only through this one, so a lamp post
    // gets its shadow in either form.
    if (IsObject() || IsDummy()) {
        PrepareFurniture(*this);
    }
}

void CEntity::SwayTree() {
    SceneFrame* frame = renderObject != nullptr ? renderObject->GetFrame() : nullptr;
    // While the game is paused the tree keeps its last lean. Without a frame there is nothing to
    // bend.
    if (CFrameTimer::IsPaused() || frame == nullptr) {
        return;
    }
    // Only the drawn matrix is sheared; the placement, and with it the collision, stays upright.
    CVector& trunk = frame->localMatrix.at;
    // Dropping the upper half of a 64-bit address loses nothing, for TreeLean uses only the
    // remainder by 4096.
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this));
    // The lean is assigned and not added, so it cannot build up from frame to frame. A lean of
    // -0.02 shifts a point 10 units up the trunk by -0.2 along both axes. The rotor wash has to
    // come afterwards, or this assignment would wipe it out.
    trunk.x = trunk.y = TreeLean(randomSeed, address, CWeatherCycle::wind);
    CRotorWash::GetPush(GetPosition(), trunk.x, trunk.y);
    // The matrix was written directly, so the frame has to be told that it changed.
    frame->MarkDirty();
}

void CEntity::Draw() {
    // Set before the early returns, so it changes even for an entity that ends up not drawn.
    gEntityTypeBeingDrawn = type;
    // Only what moves about casts a shadow into the shadow map.
    if (gShadowPassActive && (!IsPhysical() || IsObject())) {
        return;
    }
    if (renderObject == nullptr || CRenderVisibility::GetAlpha(renderObject) == 0) {
        return;
    }
    // A render object is either a group, which draws its own elements, or a single element, whose
    // callback is used so that a special way of drawing is kept.
    if (SceneElementGroup* group = GetElementGroup()) {
        group->Render();
    } else if (SceneElement* element = GetElement(); element != nullptr && element->IsRendered()) {
        element->renderCallback(element);
    }
}

void CEntity::StepFade() {
    if (renderObject == nullptr) {
        return;
    }
    // During a cutscene or in wide screen the entity jumps straight to opaque, even one that was
    // fading out.
    int alpha = SceneElement::kOpaque;
    if (!CutsceneActive && !gCamera.m_wideScreenOn) {
        const int step = flags.Test(EntityFlag::Fading) ? -kFadeOutStep : kFadeInStep;
        // The clamp catches the last, uneven step: fading out from 10 gives 0 and not -6. Draw
        // then skips the entity, but nothing is removed here.
        alpha = std::clamp(CRenderVisibility::GetAlpha(renderObject) + step, 0, SceneElement::kOpaque);
    }
    CRenderVisibility::SetAlpha(renderObject, alpha);
}
