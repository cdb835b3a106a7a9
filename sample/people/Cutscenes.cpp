#include "base/StringUtil.h"
#include "sample/Level.h"
#include "sample/city/Palette.h"
#include "sample/city/Plan.h"
#include "sample/people/Clip.h"
#include "sample/people/Figure.h"
#include "sample/people/People.h"
#include "sample/writers/CutsceneWriter.h"
#include "streaming/modelinfo/FixedModels.h"

namespace sample {
namespace {

using namespace people;

/// The game lifts a cutscene's objects by one unit, which leaves this much to put the soles on the ground.
constexpr float kActorHeight = -kSoleHeight - 1.0f;

Clip Greeting() {
    const Pose wave = Standing().Arm(Side::Right, 75, 0, 105, -65).Hand(Side::Right, 0.0f).Head(-4, 0, 5);
    const Pose point = Standing().Torso(0, -20).Head(0, -40).Arm(Side::Right, 80, 0, 10, -60);
    Clip clip(Standing());
    clip.Hold(0.6f).Ease(1.1f, wave).Ease(1.5f, wave.Arm(Side::Right, 75, 0, 70, -65)).Ease(1.9f, wave);
    return clip.Ease(2.6f, Standing()).Hold(4.0f).Ease(4.6f, point).Hold(6.0f).Close(6.8f).Hold(8.0f);
}

Clip Arriving() {
    const Clip steps = MakeGait(kWalk);
    Clip clip = steps;
    return clip.Then(steps).Then(steps).Then(Clip(Standing()).Hold(1.4f).Ease(2.0f, Standing().Head(0, 50)).Hold(4.7f),
                                             0.3f);
}

/// A newcomer is met on the pavement.
Cutscene MakeIntro() {
    Cutscene scene{"intro", city::OnPavement({city::kColumns[3] + 9.5f, city::kRows[3] + 22.0f})};
    scene.actors = {{"ansa", {Greeting().Place({0.0f, 1.2f, kActorHeight}, 180.0f).Named("ansa")}},
                    {"mads", {Arriving().Place({0.0f, -4.2f, kActorHeight}).Named("mads")}}};
    scene.camera = {{0.0f, {-5.0f, -4.0f, 2.6f}, {0.0f, -1.5f, 1.1f}},
                    {3.5f, {-3.2f, -0.6f, 1.7f}, {0.0f, 0.6f, 1.3f}, 60.0f},
                    {8.0f, {-2.8f, 0.2f, 1.6f}, {0.0f, 0.6f, 1.3f}, 60.0f}};
    scene.subtitles = {{1000, 2600, "INTRO_A"}, {4200, 2800, "INTRO_B"}};
    return scene;
}

} // namespace

void AddCutscenes(Bundle& bundle, Level& level) {
    for (int slot = FixedModel::FirstCutsceneSlot; slot <= FixedModel::LastCutsceneSlot; ++slot) {
        level.definitions.Add(PedDefinition{{slot, FormatString("actor%d", slot)}, "CIVMALE", "STAT_TOWNSMAN"});
    }
    level.AddStreamedModel("ansa", WriteModel(MakeFigure("ansa", {city::kVerdigris, city::kSlate})));
    level.AddStreamedModel("mads", WriteModel(MakeFigure("mads", {city::kOchre, city::kIron})));
    AddCutscene(bundle, MakeIntro());
}

} // namespace sample
