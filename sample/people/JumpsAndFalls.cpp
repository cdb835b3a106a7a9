/*
 * Builds the clips for jumping, falling, being knocked down, getting up and diving. Most are lists
 * of timed poses that `Clip::Keyed` joins, and `MovedOn` carries a pose along the ground.
 * `FallOnBack`, `FallOnFace` and `Land` hold the timing that many clips share, and their callers
 * give the first blow or the pose in the air. Clips that follow one another meet in the same pose:
 * falls end in `kOnBack` or `kOnFace`, where `Getup` and `Getup_front` begin.
 */
#include "sample/people/AnimationSet.h"

namespace sample::people {
namespace {

// The end of `JUMP_launch` and the start of `JUMP_glide`, so the two join without a jump in the
// limbs.
constexpr Pose kLeap = kStand.Chest(10)
                           .LeftFoot(0.1f, 0.3f, 0.3f, 10)
                           .RightFoot(0.1f, -0.42f, 0.25f, 55)
                           .LeftHand(0.2f, -0.2f, -0.35f)
                           .RightHand(0.1f, 0.32f, -0.08f);
constexpr Pose kFlail =
    kStand.Chest(8).Head(20).Hands(0.42f, 0.12f, 0.12f).LeftFoot(0.16f, 0.2f, 0.25f).RightFoot(0.16f, -0.2f, 0.1f, 30);
constexpr Pose kKnockedBack = kStand.Hips(0, 0, -0.12f).Turn(-22).Chest(-12).Head(-20).Hands(0.25f, 0.35f, 0.05f);
constexpr Pose kKnockedOn = kStand.Hips(0, 0, -0.15f).Turn(20).Chest(12).Hands(0.2f, 0.3f, -0.2f);
constexpr Pose kDive =
    kStand.At(0, 0, -0.35f).Turn(75).Head(-30).Hands(0.08f, 0.25f, 0.45f).Feet(0.14f, -0.1f, 0.1f, 50);
constexpr Pose kTucked = kStand.Chest(60).Head(80).Hands(0, 0.25f, -0.25f).Feet(0.12f, 0.2f, 0.6f, 30);

// Adds to the place and so keeps what the pose has: `kDive` lies at a height of -0.35 and still
// does after `MovedOn(kDive, 1.8f)`. Mind the order of the arguments: ahead comes first here,
// while `At` takes right first.
constexpr Pose MovedOn(Pose pose, float ahead, float right = 0.0f) {
    pose.place += CVector(right, ahead, 0.0f);
    return pose;
}

/// Only clips that the game plays with root motion may `travel`.
Clip FallOnBack(const Pose& struck, float travel = 0.0f) {
    // `travel` counts forwards, so a figure thrown back needs a negative one. With -0.7 it is at
    // -0.175 when struck, -0.595 when it sits down, and at -0.7 from 0.72 seconds on, so that it
    // doesn't slide once its back is down. Left at 0, it falls on the spot.
    return Clip::Keyed({{0, kStand},
                        {0.18f, MovedOn(struck, travel * 0.25f)},
                        {0.5f, MovedOn(kSitUp.At(0, 0, -0.78f).Turn(-45).ArmsOf(kKnockedBack), travel * 0.85f)},
                        {0.72f, MovedOn(kOnBack.Feet(0.18f, 0.2f, 0.1f), travel)},
                        {1.0f, MovedOn(kOnBack, travel)}});
}

Clip FallOnFace(const Pose& struck, float travel = 0.0f) {
    // Also at rest before the end: with 0.6 it goes to 0.12, 0.39 and 0.6, and only the head and
    // limbs settle in the last fifth.
    return Clip::Keyed({{0, kStand},
                        {0.2f, MovedOn(struck, travel * 0.2f)},
                        {0.55f, MovedOn(kAllFours.Turn(50), travel * 0.65f)},
                        {0.8f, MovedOn(kOnFace.Head(-20, 0, 30), travel)},
                        {1.0f, MovedOn(kOnFace, travel)}});
}

Clip Land(const Pose& airborne, float depth, float travel, float seconds) {
    // The feet come under the body first. Then `depth` sets how far the knees give, from 0 for
    // `kStand` to 1 for `kSquat`. Most of the way is covered early: `JUMP_land` goes 0.35 of its
    // 0.5 units in the first 0.105 seconds.
    return Clip::Keyed({{0, airborne.Feet(0.12f, 0.05f)},
                        {seconds * 0.35f, Mix(kStand, kSquat, depth).At(0, travel * 0.7f, 0)},
                        {seconds, kStand.At(0, travel, 0)}});
}

void AddJumps(AnimationSet& clips) {
    const Pose gather = kStand.At(0, 0.3f, 0)
                            .Hips(0, 0, -0.2f)
                            .Chest(24)
                            .Hands(0.08f, -0.25f, -0.42f)
                            .LeftFoot(0.1f, -0.15f, 0.05f, 20)
                            .RightFoot(0.1f, 0.1f);
    clips.Add("JUMP_launch", Clip::Keyed({{0, kStand}, {0.12f, gather}, {0.25f, kLeap.At(0, 0.65f, 0)}}));
    // Links the clips in the air: `JUMP_glide` ends in it, and `JUMP_land` and `FALL_glide` start
    // from it. `FALL_glide` then ends in `kFlail`, where `FALL_fall` and both landings from a fall
    // begin.
    const Pose reaching =
        kLeap.LeftFoot(0.1f, 0.35f, 0.14f, -10).RightFoot(0.1f, -0.1f, 0.28f, 35).Hands(0.3f, 0.2f, -0.2f);
    clips.Add("JUMP_glide", Clip::Keyed({{0, kLeap}, {0.5f, reaching}}));
    clips.Add("JUMP_land", Land(reaching, 0.5f, 0.5f, 0.3f));
    clips.Add("FALL_fall", Clip::Sway(kFlail, kFlail.Mirrored().Hands(0.35f, 0.1f, 0.32f), 0.75f));
    clips.Add("FALL_glide", Clip::Keyed({{0, reaching}, {0.5f, kFlail}}));
    clips.Add("FALL_land", Land(kFlail, 0.8f, 0.1f, 0.45f));
    // A depth above 1 asks for a bend beyond `kSquat`, and the clip takes twice as long as
    // `FALL_land`.
    clips.Add("FALL_collapse", Land(kFlail, 1.25f, 0.15f, 0.9f));
    clips.Add("FALL_back", Clip::Keyed({{0, kKnockedBack}, {0.5f, kOnBack.ArmsOf(kKnockedBack)}}));
    clips.Add("FALL_front", Clip::Keyed({{0, kKnockedOn}, {0.5f, kOnFace}}));
}

void AddKnockouts(AnimationSet& clips) {
    const Pose clutching = kStand.Hips(0, -0.08f, -0.15f).Chest(40).Head(45).Hands(-0.12f, 0.02f, -0.3f);
    // The shots push the figure along, forwards onto its face or backwards onto its back. Those
    // without a `travel`, such as the skids and the spins, must fall on the spot.
    clips.Add("KO_shot_front", FallOnFace(kKnockedOn.Chest(-15).Head(-15), 0.6f));
    clips.Add("KO_shot_face", FallOnBack(kKnockedBack.Hands(-0.1f, 0.2f, 0.15f), -0.7f));
    clips.Add("KO_shot_stom", FallOnFace(clutching, 0.4f));
    clips.AddPair("KO_shot_armL", "KO_shot_armR",
                  FallOnFace(kKnockedOn.Chest(5, -10, 40).RightHand(-0.3f, 0.1f, -0.1f)));
    clips.AddPair("KO_shot_legL", "KO_shot_legR", FallOnBack(clutching.LeftFoot(0.1f, -0.1f, 0.25f, 30), -0.4f));
    clips.Add("KO_skid_front", FallOnBack(kKnockedBack));
    clips.Add("KO_skid_back", FallOnFace(kKnockedOn));
    clips.AddPair("KO_spin_L", "KO_spin_R", FallOnBack(kKnockedBack.Turn(-15, -20, 55)));
    clips.Add("BIKE_fall_off", FallOnBack(kKnockedBack.Feet(0.3f, 0.3f, 0.3f)));
    clips.Add("BIKE_fallR", FallOnBack(kKnockedBack.Turn(-15, 35)));
    clips.Add("FLOOR_hit", Clip::Sway(kOnBack, kOnBack.Chest(22).Head(35).Feet(0.16f, 0.15f, 0.2f), 0.4f));
    clips.Add("FLOOR_hit_f",
              Clip::Sway(kOnFace, kOnFace.Chest(-16).Head(-30, 0, 40).Feet(0.16f, -0.2f, 0.1f, 70), 0.4f));
    // Flails from side to side every half second, then takes a whole second to turn face down and
    // sink by 0.75.
    clips.Add("DROWN", Clip::Keyed({{0, kFlail},
                                    {0.5f, kFlail.Mirrored().Hands(0.2f, 0.2f, 0.45f)},
                                    {1.0f, kFlail},
                                    {2.0f, kOnFace.At(0, 0, -0.75f)}}));
}

void AddRecoveries(AnimationSet& clips) {
    // The figure ends 0.4 ahead of where it lay, as its hips come up over its feet. `Getup_front`
    // moves back by only 0.05.
    clips.Add("Getup", Clip::Keyed({{0, kOnBack},
                                    {0.4f, kSitUp},
                                    {0.85f, kSquat.At(0, 0.4f, 0).Hips(0, -0.1f, -0.58f)},
                                    {1.4f, kStand.At(0, 0.4f, 0)}}));
    clips.Add("Getup_front", Clip::Keyed({{0, kOnFace},
                                          {0.45f, MovedOn(kAllFours, -0.1f)},
                                          {0.9f, kKneel.At(0, -0.15f, 0).Chest(35).Hands(0, 0.25f, -0.35f)},
                                          {1.4f, kStand.At(0, -0.05f, 0)}}));
    clips.Add("EV_step", Clip::Keyed({{0, kStand},
                                      {0.25f, kKnockedBack.At(0, -0.5f, 0).Turn(-6).RightFoot(0.14f, -0.3f)},
                                      {0.7f, kStand.At(0, -0.9f, 0)}}));
    // Quickest in the air: 1.5 units in 0.3 seconds, against the last 0.2 in a quarter of a second
    // as it slides to a stop.
    clips.Add("EV_dive", Clip::Keyed({{0, kStand},
                                      {0.15f, kSquat.At(0, 0.3f, 0)},
                                      {0.45f, MovedOn(kDive, 1.8f)},
                                      {0.75f, MovedOn(kOnFace, 2.8f)},
                                      {1.0f, MovedOn(kOnFace, 3.0f)}}));
    // The pitch goes on rising, through 100 and 270 to 360. Ending at 0 would look the same when
    // it is done, but the blend from 270 would then have to roll back.
    clips.Add("commando_roll", Clip::Keyed({{0, kSquat.Hips(0, 0, -0.45f)},
                                            {0.25f, kTucked.At(0, 0.7f, -0.45f).Turn(100)},
                                            {0.55f, kTucked.At(0, 1.5f, -0.8f).Turn(270)},
                                            {0.9f, kKneel.At(0, 2.1f, 0).Turn(360)}}));
    // Out to the left, by 1.0, 1.9 and then 2.2 units. The key at 0.3 uses `At`, which puts its
    // own height in place of the one in `kDive`.
    clips.AddPair("CAR_rollout_LHS", "CAR_rollout_RHS",
                  Clip::Keyed({{0, kTucked.At(0, 0, -0.3f)},
                               {0.3f, kDive.At(-1.0f, 0.2f, -0.7f).Turn(85, 0, 20)},
                               {0.7f, MovedOn(kOnFace.ArmsOf(kTucked), 0.5f, -1.9f)},
                               {1.2f, MovedOn(kOnFace, 0.6f, -2.2f)}}));
}

} // namespace

void AddJumpsAndFalls(AnimationSet& clips) {
    AddJumps(clips);
    AddKnockouts(clips);
    AddRecoveries(clips);
}

} // namespace sample::people
