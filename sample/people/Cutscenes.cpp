/*
 * Stages two cutscenes and adds the figures that are made for them. The clip functions lay out
 * each actor's part in seconds, MakeIntro and MakeMarket place those parts about a point on the
 * pavement and add camera keys and subtitles, and AddCutscenes hands the scenes to the bundle. The
 * parts of a scene have no link but the clock, so a change of timing in one has to be carried to
 * the others.
 */
#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/city/Palette.h"
#include "sample/city/Plan.h"
#include "sample/people/AnimationSet.h"
#include "sample/people/Figure.h"
#include "sample/people/People.h"
#include "sample/people/Skeleton.h"
#include "sample/writers/CutsceneWriter.h"
#include "sample/writers/PvrWriter.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/modelinfo/FixedModels.h"

#include <cmath>

namespace sample {
namespace {

using namespace people;

/// The game lifts a cutscene's objects by one unit, which leaves this much to put the soles on the ground.
constexpr float kActorHeight = -kSoleHeight - 1.0f;

// The length of both actors' clips. The last camera key in MakeIntro gives the same 8 seconds as a
// plain number and has to follow a change here.
constexpr float kIntroSeconds = 8.0f;

// The wave falls under the first subtitle and the pointing, from 4.6 to 6 seconds, under the
// second.
Clip Greeting() {
    const Pose wave = kStand.RightHand(0.25f, 0.15f, 0.3f).Head(-4, 5);
    const Pose point = kStand.Chest(0, 0, -20).Head(0, 0, -55).RightHand(0.48f, 0.27f, -0.05f);
    return Clip::Keyed({{0.0f, kStand},
                        {0.6f, kStand},
                        {1.1f, wave},
                        {1.5f, wave.RightHand(0.05f, 0.15f, 0.36f)},
                        {1.9f, wave},
                        {2.6f, kStand},
                        {4.0f, kStand},
                        {4.6f, point},
                        {6.0f, point},
                        {6.8f, kStand},
                        {kIntroSeconds, kStand}});
}

Clip Arriving() {
    constexpr float kWalkingSeconds = 2.625f;
    const Clip steps = MakeAnimations().Get("walk_player");
    // How far one round of the walk carries the body.
    const CVector stride = steps.poseAt(steps.duration).place;
    // Repeats the walk while the place moves on evenly. After one and a half rounds the pose is
    // that of the half round and the place is 1.5 strides on, so there is no jump back when the
    // round starts again.
    const auto walking = [=](float time) {
        const Pose pose = steps.poseAt(std::fmod(time, steps.duration));
        return pose.At(stride * (time / steps.duration));
    };
    // Lies as far ahead as 0.15 seconds of walking, so that he comes to rest going forwards.
    const Pose arrived = kStand.At(walking(kWalkingSeconds + 0.15f).place);
    // Times count from the end of the walk. The key at 0.4 has the same pose on both sides, which
    // makes its slope level; without it the speed of the last step would carry on into the long
    // wait. The head turns from 4.625 to 5.225 seconds of the scene, as the other actor points.
    const Clip waiting = Clip::Keyed({{0.0f, walking(kWalkingSeconds)},
                                      {0.3f, arrived},
                                      {0.4f, arrived},
                                      {2.0f, arrived},
                                      {2.6f, arrived.Head(0, 0, 50)}});
    // The wait begins with the very pose at which the walk stops, so the change does not show.
    // Past its last key it holds the turned head to the end.
    return {kIntroSeconds, [=](float time) {
                return time < kWalkingSeconds ? walking(time) : waiting.poseAt(time - kWalkingSeconds);
            }};
}

/// Characters that are loaded by name find their textures in the generic dictionary.
void AddActor(Bundle& bundle, Level& level, const char* name, const Look& look) {
    // The name ties the model, its material, the texture dictionary and the image file together,
    // so all of them get the same one.
    level.AddStreamedModel(name, WriteModel(MakeFigure(name, look)));
    level.AddGenericTextures(name, WriteTexDictionary({{name}}));
    bundle.AddFile(FormatString("Textures_PVR/generic/%s.pvr", name), WritePvr(PaintFigure(look)));
}

/// A newcomer is met on the pavement.
Cutscene MakeIntro() {
    Cutscene scene{"intro", city::OnPavement({city::kColumns[3] + 9.5f, city::kRows[3] + 22.0f})};
    // One faces 180 degrees and the other walks up from y -4.2 with heading 0, so they meet face
    // to face.
    scene.actors = {{"ansa", {Greeting().Placed({0.0f, 1.2f, kActorHeight}, 180.0f).Named("ansa")}},
                    {"mads", {Arriving().Placed({0.0f, -4.2f, kActorHeight}).Named("mads")}}};
    scene.camera = {{0.0f, {-5.0f, -4.0f, 2.6f}, {0.0f, -1.5f, 1.1f}},
                    {3.5f, {-3.2f, -0.6f, 1.7f}, {0.0f, 0.6f, 1.3f}, 60.0f},
                    {8.0f, {-2.8f, 0.2f, 1.6f}, {0.0f, 0.6f, 1.3f}, 60.0f}};
    // A start and a length, in milliseconds: the second line runs from 4.2 to 7 seconds.
    scene.subtitles = {{1000, 2600, "INTRO_A"}, {4200, 2800, "INTRO_B"}};
    return scene;
}

// The last key of the three actors and of the camera, so that they end together.
constexpr float kMarketSeconds = 7.0f;

/// The wharf gang's talker points the newcomer out, then puts his fists up.
Clip Picking() {
    const Pose point = kStand.Chest(0, 0, 10).Head(-5, 0, 5).RightHand(0.3f, 0.5f, 0.25f).Grip();
    const Pose shrug = kStand.Head(5, 0, -30).Hands(0.35f, 0.15f, -0.1f);
    return Clip::Keyed({{0.0f, kStand},
                        {0.6f, kStand},
                        {1.2f, point},
                        {2.8f, point},
                        {3.4f, kStand},
                        {4.0f, shrug},
                        {5.2f, shrug},
                        {5.8f, kGuard},
                        {kMarketSeconds, kGuard}});
}

/// His mate hangs back, and squares up when he is called.
Clip Backing() {
    // The fists go up one after another: the talker's at 5.8 seconds, the mate's at 6.0 and the
    // player's at 6.2.
    const Pose folded = kStand.Hands(-0.08f, 0.28f, 0.12f).Head(0, 0, 15);
    return Clip::Keyed(
        {{0.0f, folded}, {4.2f, folded}, {5.0f, kStand.Head(0, 0, 25)}, {6.0f, kGuard}, {kMarketSeconds, kGuard}});
}

/// The player looks from one to the other and gets ready.
Clip Bracing() {
    // The head swings from -10 to 15 between 4.4 and 5 seconds, as the mate starts to move.
    return Clip::Keyed({{0.0f, kStand},
                        {2.0f, kStand.Head(0, 0, -10)},
                        {4.4f, kStand.Head(0, 0, -10)},
                        {5.0f, kStand.Head(0, 0, 15)},
                        {6.2f, kGuard},
                        {kMarketSeconds, kGuard}});
}

/// Two of the wharf gang stop the player at the marker in the clock market.
Cutscene MakeMarket() {
    Cutscene scene{"market", city::OnPavement({1034.0f, -963.0f})};
    // The player faces 90 degrees, towards the gang on the negative x side, and they are turned
    // back towards him.
    scene.actors = {{"hero", {Bracing().Placed({0.0f, 0.0f, kActorHeight}, 90.0f).Named("mk_hero")}},
                    {"wharfgang_a", {Picking().Placed({-3.0f, 0.4f, kActorHeight}, 270.0f).Named("mk_talk")}},
                    {"wharfgang_b", {Backing().Placed({-4.2f, -1.6f, kActorHeight}, 290.0f).Named("mk_mate")}}};
    // The two keys 0.05 seconds apart act as a cut to the other side. It falls between the
    // subtitles, the first of which ends at 3.3 seconds.
    scene.camera = {{0.0f, {-2.4f, -7.5f, 2.4f}, {-2.2f, -0.4f, 1.2f}, 60.0f},
                    {3.4f, {-2.2f, -6.2f, 2.2f}, {-2.2f, -0.4f, 1.3f}, 60.0f},
                    {3.45f, {1.4f, -0.9f, 1.8f}, {-3.2f, 0.0f, 1.4f}, 55.0f},
                    {kMarketSeconds, {1.1f, -0.6f, 1.75f}, {-3.2f, 0.0f, 1.4f}, 50.0f}};
    scene.subtitles = {{500, 2800, "FT_C1"}, {3600, 2800, "FT_C2"}};
    return scene;
}

} // namespace

void AddCutscenes(Bundle& bundle, Level& level) {
    // Both ends count, so the last slot gets a definition too.
    for (int slot = FixedModel::FirstCutsceneSlot; slot <= FixedModel::LastCutsceneSlot; ++slot) {
        level.definitions.Add(PedDefinition{{slot, FormatString("actor%d", slot)}, "CIVMALE", "STAT_TOWNSMAN"});
    }
    // What is not named here keeps the default of Look.
    AddActor(bundle, level, "ansa",
             {.build = Build::Woman,
              .topColour = city::kVerdigris,
              .bottomColour = city::kSlate,
              .headwear = Headwear::LongHair});
    AddActor(bundle, level, "mads", {.top = Top::Jacket, .topColour = city::kOchre, .bottomColour = city::kIron});
    AddActor(bundle, level, "hero", PlayerLook());
    AddCutscene(bundle, MakeIntro());
    AddCutscene(bundle, MakeMarket());
}

} // namespace sample
