/*
 * Builds the clips of people who stay more or less where they are: talking, waiting, phoning,
 * sitting, rioting and the like. Shared poses are made from `kStand` by chained calls, and clips
 * are made from one or more poses with `Sway`, `Gesture`, `Keyed` or `Held`. The first three
 * groups add clips under fixed names, while the story gestures take their names from the animation
 * group table. Clips meant to follow one another share the pose at the join, so a change to such a
 * pose must reach both.
 */
#include "sample/people/AnimationSet.h"
#include "streaming/anim/AnimGroupTable.h"

namespace sample::people {
namespace {

// Each call gives a changed pose and leaves the one it is called on alone, so these constants can
// be the start of many others.
constexpr Pose kExplaining = kStand.RightHand(0.08f, 0.3f, -0.28f).LeftHand(0.05f, 0.15f, -0.45f).Head(4, 4);
constexpr Pose kPointing = kStand.Chest(2, 0, 15).RightHand(0, 0.55f, 0.08f);
constexpr Pose kFistUp = kStand.RightHand(0.08f, 0.2f, 0.42f).Head(-12);
constexpr Pose kAkimbo = kStand.Hands(0.02f, 0.04f, -0.4f);
constexpr Pose kOnPhone = kStand.RightHand(-0.08f, 0.11f, 0.08f).Head(4, 8);
constexpr Pose kReading = kStand.Hands(-0.12f, 0.3f, -0.2f).Head(28);
constexpr Pose kOnBench = kStand.Hips(0, -0.42f, -0.44f).Chest(-4).Feet(0.14f, 0.03f).Hands(-0.05f, 0.3f, -0.4f);

// The second pose is the mirror image, so the other hand takes its turn. The head is set after the
// mirroring and so replaces the mirrored one.
Clip Talk() {
    return Clip::Gesture(kExplaining, kExplaining.Mirrored().Head(-4), 2.5f).Upper();
}

Clip LookAround() {
    return Clip::Gesture(kStand.Chest(0, 0, 12).Head(0, 0, 60), kStand.Chest(0, 0, -12).Head(0, 0, -60), 3.0f).Upper();
}

void AddStreetLife(AnimationSet& clips) {
    const Pose winded = kStand.Hips(0, -0.1f, -0.1f).Chest(45).Head(25).Hands(-0.04f, -0.02f, -0.52f);
    // Serves both `DUCK_down` and `handsCOWER`, so a change here shows in both.
    const Pose cowering = kSquat.Chest(50).Head(55).Hands(-0.08f, 0.22f, 0.08f);
    const Pose surrender = kStand.Hands(0.2f, 0.1f, 0.34f);
    clips.Add("idle_hbhb", LookAround());
    clips.Add("roadcross", LookAround());
    clips.Add("idle_tired", Clip::Sway(winded, winded.Chest(39), 1.0f));
    clips.Add("idle_chat", Talk());
    clips.Add("idle_taxi", Clip::Gesture(kFistUp, kFistUp.RightHand(0.28f, 0.2f, 0.38f), 1.5f).Upper());
    clips.Add("XPRESSscratch",
              Clip::Gesture(kOnPhone.RightHand(-0.05f, 0.08f, 0.26f), kOnPhone.RightHand(-0.06f, 0.12f, 0.22f), 2.0f)
                  .Upper());
    // Ends facing the other way and doesn't turn back. The key at 90 degrees splits it into two
    // equal quarter turns of 0.3 seconds, with the left foot off the ground in the middle.
    clips.Add(
        "TURN_180",
        Clip::Keyed({{0, kStand}, {0.3f, kStand.Facing(90).LeftFoot(0.15f, 0, 0.08f)}, {0.6f, kStand.Facing(180)}}));
    clips.Add("DUCK_down", Clip::Keyed({{0, kStand}, {0.3f, cowering}}));
    clips.Add("DUCK_low", Clip::Keyed({{0, kStand}, {0.3f, kKneel.Chest(35)}}));
    clips.Add("handsup", Clip::Keyed({{0, kStand}, {0.4f, surrender}, {0.8f, surrender.Chest(-4)}}));
    // Moves between most of the way down and all of it, so the figure doesn't stand up in between.
    clips.Add("handsCOWER", Clip::Gesture(Mix(kStand, cowering, 0.7f), cowering, 1.5f));
    clips.Add("rude_sign",
              Clip::Gesture(kStand.RightHand(0, 0.35f, 0.15f), kStand.RightHand(0, 0.25f, 0.3f), 1.25f).Upper());
    // The hands go to the waist first, then the right one to the ear. The last pose is `kOnPhone`,
    // where `PHONE_talk` begins, and the reversed clip for `PHONE_out` starts from it too.
    const Clip answer = Clip::Keyed({{0, kStand}, {0.35f, kAkimbo}, {0.9f, kOnPhone}}).Upper();
    clips.Add("PHONE_in", answer);
    clips.Add("PHONE_out", answer.Reversed());
    clips.Add("PHONE_talk", Clip::Sway(kOnPhone, kOnPhone.Head(-3, 10, 10), 2.0f).Upper());
    // The chest leans forwards while the hips are 0.6 of the way to the bench, and comes upright
    // again as they arrive. `SEAT_idle` starts from the same `kOnBench`, and `SEAT_up` is the same
    // motion backwards.
    const Clip sitDown = Clip::Keyed({{0, kStand}, {0.5f, Mix(kStand, kOnBench, 0.6f).Chest(30)}, {1.0f, kOnBench}});
    clips.Add("SEAT_down", sitDown);
    clips.Add("SEAT_up", sitDown.Reversed());
    clips.Add("SEAT_idle", Clip::Sway(kOnBench, kOnBench.Head(0, 0, 25), 4.0f));
    clips.Add("ATM", Clip::Gesture(kReading.RightHand(-0.05f, 0.48f, -0.12f), kReading, 4.0f));
    clips.Add(
        "abseil",
        Clip::Held(
            kStand.Chest(-12).LeftHand(-0.18f, 0.2f, 0.35f).RightHand(-0.15f, 0.2f, -0.25f).Feet(0.1f, 0.4f, 0.3f)));

    const Pose firstAid = kKneel.Feet(0.14f, -0.35f, 0.06f, 70).Chest(58).Head(55).Hands(-0.18f, 0.2f, -0.46f);
    std::vector<PoseKey> compressions{{0, kStand}};
    // Each round puts in two keys, 0.3 seconds apart: over the patient at 58 degrees, then
    // pressing at 72. The rounds are 0.6 apart, so the keys stay in order of time: 0.6, 0.9, 1.2
    // and so on to 3.3. Closer rounds would break that order, and the last must end before the key
    // at 4.0.
    for (const float time : {0.6f, 1.2f, 1.8f, 2.4f, 3.0f}) {
        compressions.insert(compressions.end(), {{time, firstAid}, {time + 0.3f, firstAid.Chest(72)}});
    }
    compressions.push_back({4.0f, kStand});
    clips.Add("CPR", Clip::Keyed(compressions));
    const Pose basking = kOnBack.Hands(0.05f, 0, 0.25f);
    clips.Add("bather", Clip::Sway(basking, basking.Head(5, 0, -10), 4.0f));
    clips.Add("watchman", Clip::Sway(kAkimbo, kAkimbo.Head(0, 0, 35), 4.0f));
}

void AddFidgets(AnimationSet& clips) {
    const Pose watch = kStand.LeftHand(-0.18f, 0.28f, -0.12f).Head(28, 0, 10);
    // The hands go from overhead to wide apart as the chest bends back.
    clips.Add("stretch",
              Clip::Gesture(kStand.Hands(0.1f, 0.1f, 0.5f), kStand.Hands(0.35f, 0.05f, 0.4f).Chest(-12), 3.0f));
    clips.Add("time", Clip::Gesture(watch, watch.Head(32, 5, 10), 2.5f));
    clips.Add("shldr", Clip::Gesture(kStand.Chest(0, 6, 15).Head(0, 15), kStand.Chest(0, -6, -15).Head(0, -15), 2.5f));
    clips.Add("strleg",
              Clip::Gesture(kAkimbo.RightFoot(0.1f, -0.3f, 0.4f, 70), kAkimbo.RightFoot(0.1f, 0.25f, 0.1f), 2.5f));
    clips.Add("MPNote", Clip::Keyed({{0, kStand}, {0.6f, kReading}}).Upper());
    clips.Add("MPNoteloop", Clip::Sway(kReading, kReading.Head(32, 0, 8), 2.0f).Upper());
    clips.Add("IDLE_look", LookAround());
    clips.Add("IDLE_no", Clip::Gesture(kStand.Head(5, 0, 25), kStand.Head(5, 0, -25), 1.0f).Upper());
    clips.Add("IDLE_yes", Clip::Gesture(kStand.Head(20), kStand.Head(-5), 1.0f).Upper());
    // The same talk as `idle_chat`, but begun with the other hand, so that two who talk don't move
    // alike.
    clips.Add("IDLE_chat2", Talk().Mirrored());
    // Only the start for the cough and the giggle, which add their own chest and head.
    const Pose handAtMouth = kStand.RightHand(-0.16f, 0.2f, 0.06f);
    clips.Add("IDLE_cough", Clip::Gesture(handAtMouth.Chest(18).Head(25), handAtMouth, 1.25f).Upper());
    clips.Add("IDLE_giggle_female", Clip::Gesture(handAtMouth.Head(-10, 10), handAtMouth.Chest(8), 1.5f).Upper());
    clips.Add("IDLE_tough_chat", Clip::Gesture(kPointing, kAkimbo, 2.5f).Upper());
    clips.Add("IDLE_cell_talk", Clip::Gesture(kOnPhone, kOnPhone.Head(-5, 8, 15), 4.0f).Upper());
    clips.Add(
        "tourist1",
        Clip::Gesture(kStand.Hands(-0.13f, 0.22f, 0.16f), kStand.Hands(-0.13f, 0.22f, 0.16f).Chest(-6), 3.0f).Upper());
    clips.Add("tourist2", LookAround());
    clips.Add("tourist3", Clip::Gesture(kPointing, kPointing.RightHand(0.2f, 0.45f, 0.25f), 2.5f).Upper());
}

void AddCrowds(AnimationSet& clips) {
    // Kept here because both the shouting and one of the `strip_` clips use it.
    const Pose bothFists = kStand.Hands(0.1f, 0.2f, 0.42f).Head(-15);
    clips.Add("riot_angry", Clip::Sway(kGuard, kFistUp, 1.0f));
    clips.Add("riot_angry_b", Clip::Sway(kAkimbo, kPointing, 1.25f));
    clips.Add("riot_chant", Clip::Sway(kFistUp.RightHand(0.08f, 0.22f, 0.1f), kFistUp, 0.75f));
    clips.Add("riot_punches", Clip::Sway(kFistUp, kFistUp.Mirrored(), 1.0f));
    clips.Add("riot_shout", Clip::Sway(kStand.Hands(-0.12f, 0.2f, 0.1f), bothFists, 2.0f));
    clips.Add("riot_challenge", Clip::Gesture(kStand.Hands(0.35f, 0.25f, -0.2f), kGuard, 2.0f));
    clips.Add("riot_rude", Clip::Gesture(kFistUp, kPointing, 1.5f));

    // The hips and the chest go to one side, and the mirrored pose takes them to the other. Just
    // the arms come from the list below.
    const Pose step = kStand.Hips(0.09f, 0, -0.08f).Chest(0, -10, 15).Feet(0.18f, 0);
    char letter = 'A';
    // The place in this list gives the letter: the seven poses become `strip_A` to `strip_G`. A
    // pose put in the middle renames all that follow it, so add new ones at the end.
    for (const Pose& arms : {kAkimbo, kFistUp, bothFists, kGuard, kPointing, kExplaining, kOnPhone}) {
        clips.Add(std::string("strip_") + letter++, Clip::Sway(step.ArmsOf(arms), step.ArmsOf(arms).Mirrored(), 1.5f));
    }
}

/// The story characters' clips are named after what they do: "hedda_point".
void AddStoryGestures(AnimationSet& clips) {
    const Pose shrug = kStand.Hands(0.25f, 0.22f, -0.25f).Head(0, 12);
    // Made once, before the loops, and shared by every group that has a matching name.
    const std::pair<std::string_view, Clip> gestures[] = {
        {"_talk", Talk()},
        {"_point", Clip::Gesture(kPointing, kPointing.Head(0, 0, 20), 2.0f).Upper()},
        {"_shrug", Clip::Gesture(shrug, shrug.Head(5, -8), 1.5f).Upper()},
        {"_argue", Clip::Gesture(kPointing, shrug.Chest(10), 2.5f).Upper()},
        {"_slump", Clip::Keyed({{0, kStand}, {0.6f, kSquat}, {1.2f, kSitUp.Chest(50).Head(70)}})},
        {"_wait", Clip::Keyed({{0, kStand}, {0.8f, kAkimbo}}).Upper()},
    };
    for (const AnimGroupDesc& group : GetAnimGroupTable()) {
        for (const AnimDesc& anim : group.anims) {
            for (const auto& [suffix, clip] : gestures) {
                // Adds a clip only when the table has that very name: group "hedda" and suffix
                // "_point" match "hedda_point". The suffixes all differ, so an animation matches
                // at most one of them within its group, and a group without such names gets
                // nothing.
                if (anim.name == std::string(group.name).append(suffix)) {
                    clips.Add(anim.name, clip);
                }
            }
        }
    }
}

} // namespace

void AddGestures(AnimationSet& clips) {
    AddStreetLife(clips);
    AddFidgets(clips);
    AddCrowds(clips);
    AddStoryGestures(clips);
}

} // namespace sample::people
