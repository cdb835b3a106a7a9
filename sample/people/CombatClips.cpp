/*
 * Builds the clips for fist fights, flinches, hand weapons and guns, and adds them to an
 * AnimationSet by name. Poses are made by changing a few parts of a shared stance, which leaves
 * the stance itself as it was, and Blow, Reel and Fire lay them out in time. Upper and Only then
 * narrow a finished clip to the bones it may drive. The names are the keys by which the clips are
 * found, so their spelling and mixed case matter.
 */
#include "sample/people/AnimationSet.h"

namespace sample::people {
namespace {

// When things happen, in seconds. The weapon and fight tables go by these.
constexpr float kWindUpTime = 0.12f;
// The moment at which Blow reaches the strike pose.
constexpr float kBlowTime = 0.27f;
// Shared by each clip made with Blow, and by the start of a throw.
constexpr float kBlowLength = 0.7f;
// The middle of the steady aim in Fire, which lasts from 0.16 to 0.24 seconds.
constexpr float kAimedTime = 0.2f;
constexpr float kShotLength = 1.0f;

// The chest is turned to 32 here and to -38 in kDrawnBack, so a punch swings the shoulders through
// 70 degrees.
constexpr Pose kCross = kGuard.Hips(0, 0.1f, -0.09f).Chest(14, 0, 32).RightHand(-0.14f, 0.54f, 0.06f);
constexpr Pose kDrawnBack = kGuard.Chest(4, 0, -38).RightHand(0.1f, 0.1f, -0.06f);
constexpr Pose kAimPistol = kStand.Chest(2, 0, 12).RightHand(-0.06f, 0.55f, 0.03f).Grip();
constexpr Pose kAimTwoHanded = kStand.Chest(4).RightHand(-0.17f, 0.5f, 0.05f).Grip().LeftHand(-0.19f, 0.49f, 0.02f);
constexpr Pose kAimRifle =
    kStand.Chest(5, 0, -32).Head(6, 8).RightHand(-0.05f, 0.32f, -0.04f).Grip().LeftHand(-0.27f, 0.44f, -0.03f);

// Starts and ends in the rest pose, so that it joins an idle clip made from the same pose. In the
// tenth of a second after the strike the body goes back just a tenth of the way, which lets the
// blow be seen to land; the other nine tenths take until kBlowLength.
Clip Blow(const Pose& windUp, const Pose& strike, const Pose& rest = kGuard) {
    return Clip::Keyed({{0, rest},
                        {kWindUpTime, windUp},
                        {kBlowTime, strike},
                        {kBlowTime + 0.1f, Mix(strike, rest, 0.1f)},
                        {kBlowLength, rest}});
}

// Covers half the travel in the first 0.13 seconds and the rest by 0.6, so the body is thrown and
// then slows. With a travel of -0.3 it is at -0.15 when the struck pose is reached. The clip ends
// at the full travel and does not come back; a negative travel goes backwards.
Clip Reel(const Pose& struck, float travel, const Pose& rest = kStand) {
    return Clip::Keyed({{0, rest}, {0.13f, struck.At(0, travel * 0.5f, 0)}, {0.6f, rest.At(0, travel, 0)}});
}

void AddFistFight(AnimationSet& clips) {
    // Built on the cross, so it keeps the hips of that pose and changes the chest and the right
    // hand.
    const Pose hook = kCross.Chest(10, -6, 45).RightHand(-0.22f, 0.44f, 0.1f);
    const Pose kneeUp = kGuard.Chest(0).RightFoot(0.1f, 0.1f, 0.45f, 30);
    clips.Add("FIGHTIDLE", Clip::Sway(kGuard, kGuard.Hips(0.01f, 0, -0.1f).Chest(10, 0, -16), 0.75f));
    clips.Add("FIGHT2IDLE", Clip::Keyed({{0, kGuard}, {0.4f, kStand}}));
    const Clip shuffle =
        Clip::Keyed({{0, kGuard},
                     {0.2f, kGuard.At(0, 0.25f, 0).LeftFoot(0.14f, 0.38f, 0.04f).RightFoot(0.17f, -0.38f)},
                     {0.4f, kGuard.At(0, 0.5f, 0)}});
    clips.Add("FIGHTsh_F", shuffle);
    // Takes the same steps with the travel negated, so it ends at -0.5 where the forward shuffle
    // ends at 0.5.
    clips.Add("FIGHTsh_back", shuffle.Changed([](const Pose& pose) { return pose.At(-pose.place); }));
    // The legs are left to whatever plays underneath, unlike in the next clip, which has the same
    // blow for the whole body and rests in kStand.
    clips.Add("FIGHTppunch", Blow(kDrawnBack, kCross).Upper());
    clips.Add("punchR", Blow(kDrawnBack, kCross, kStand));
    clips.Add("r_hook", Blow(kDrawnBack.RightHand(0.28f, 0.15f, 0), hook));
    // Mirroring the hook swaps its legs as well. The legs of the cross are put back, or the feet
    // would change places between the guard and the strike.
    clips.Add("l_hook", Blow(kGuard.Chest(6, 0, 15).LeftHand(0.25f, 0.2f, 0), hook.Mirrored().LegsOf(kCross)));
    clips.Add("uppercut", Blow(kDrawnBack.Hips(0, 0, -0.2f).RightHand(0, 0.15f, -0.35f),
                               kCross.Chest(0, 0, 30).RightHand(-0.14f, 0.42f, 0.22f)));
    clips.Add("headbutt", Blow(kGuard.Chest(-14).Head(-20), kCross.Chest(35).Head(45).Hands(0, 0.35f, -0.1f)));
    clips.Add("frontkick", Blow(kneeUp, kGuard.Hips(0, 0.15f, -0.04f).Chest(-16).RightFoot(0.05f, 0.98f, 0.8f, -60)));
    // Turns the whole body, not just the chest: from -15 at the raised knee to 40 at the strike.
    clips.Add("roundhouse", Blow(kneeUp.Facing(-15), kGuard.Facing(40).Chest(-14, -25).RightFoot(0.55f, 0.68f, 1.0f)));
    clips.Add("KICK_floor", Blow(kStand.RightFoot(0.1f, -0.4f, 0.2f, 45).Chest(14).Head(30),
                                 kStand.RightFoot(0.06f, 0.62f, 0.2f, -15).Head(30).Hands(0.2f, 0, -0.45f), kStand));
}

void AddFlinches(AnimationSet& clips) {
    const Pose thrownBack = kStand.Hips(0, 0, -0.06f).Chest(-18).Head(-25).Hands(0.15f, 0.2f, -0.35f);
    const Pose doubled = kStand.Hips(0, 0, -0.12f).Chest(38).Head(35).Hands(-0.1f, 0.05f, -0.33f);
    // Keeps the hips and hands of thrownBack and replaces the chest and head.
    const Pose spun = thrownBack.Chest(-5, 15, -30).Head(-5, 20, -45);
    // No travel here, since the upper body alone is driven and the legs may be walking.
    clips.Add("SHOT_partial", Reel(thrownBack, 0).Upper());
    clips.AddPair("SHOT_leftP", "SHOT_rightP", Reel(spun, 0).Upper());
    clips.Add("HIT_front", Reel(thrownBack, -0.3f));
    clips.Add("HIT_wall", Reel(thrownBack.Hands(0.05f, 0.3f, 0.05f), -0.4f));
    // Struck from behind, the body folds and goes forwards while the arms stay flung back.
    clips.Add("HIT_back", Reel(doubled.ArmsOf(thrownBack), 0.3f));
    clips.Add("HIT_behind", Reel(doubled.ArmsOf(thrownBack), 0));
    clips.AddPair("HIT_L", "HIT_R", Reel(spun, 0));
    // The hits from a fist fight end in kGuard, so that the fight can go on from there.
    clips.AddPair("hit_l_hook", "hit_r_hook", Reel(spun.Mirrored(), -0.2f, kGuard));
    clips.Add("hit_uppercut", Reel(thrownBack.Head(-45), -0.35f, kGuard));
    clips.Add("hit_headbutt", Reel(thrownBack.Hands(-0.12f, 0.2f, 0.15f), -0.3f, kGuard));
    clips.Add("hit_frontkick", Reel(doubled, -0.5f, kGuard));
    clips.Add("hit_rhouse", Reel(spun.Facing(-30), -0.4f, kGuard));
}

void AddHandWeapons(AnimationSet& clips) {
    // The rest pose of the knife's idle clip and of its three blows, so that they follow each
    // other without a jump.
    const Pose knife = kGuard.RightHand(0, 0.25f, -0.3f).Grip();
    const Clip stab =
        Blow(kDrawnBack.RightHand(0.05f, 0, -0.3f).Grip(), kCross.RightHand(-0.1f, 0.52f, -0.15f).Grip(), knife);
    clips.Add("WEAPON_knifeidle", Clip::Sway(knife, knife.Hips(0, 0, -0.1f), 0.75f));
    clips.Add("WEAPON_knife_1", stab);
    // The strike pose is a kneeling one, so the body drops from the stance and rises again within
    // the blow.
    clips.Add("WEAPON_knife_2",
              Blow(kDrawnBack.RightHand(0.1f, 0.15f, 0.3f), kKneel.Chest(45).RightHand(-0.1f, 0.3f, -0.45f), knife));
    clips.Add("WEAPON_knife_3",
              Blow(kDrawnBack.RightHand(0.35f, 0.1f, 0.05f), kCross.RightHand(-0.3f, 0.42f, -0.05f), knife));
    clips.Add("knife_part", stab.Upper());

    // The rest pose of the three swings below.
    const Pose shouldered = kGuard.RightHand(-0.02f, 0.22f, -0.08f).Grip(30).LeftHand(-0.34f, 0.18f, -0.14f);
    const Pose swung = kCross.RightHand(-0.22f, 0.48f, -0.1f).Grip(-70).LeftHand(-0.12f, 0.52f, -0.14f);
    const Pose overhead = kGuard.Chest(-10).Hands(-0.17f, 0.15f, 0.35f).Grip(70);
    const Pose low = kCross.Chest(45).Hands(-0.17f, 0.35f, -0.38f).Grip(-100);
    const Clip swing = Blow(shouldered.Chest(0, 0, -50), swung, shouldered);
    clips.Add("WEAPON_bat_h", swing);
    clips.Add("WEAPON_bat_v", Blow(overhead, low, shouldered));
    clips.Add("WEAPON_golfclub", Blow(shouldered.Chest(15, 0, -55), low.Chest(30, 0, 25), shouldered));
    // Narrowed from the finished swing, so the strike still falls at kBlowTime.
    clips.Add("BAT_PART", swing.Upper());

    const Pose sawing = kHoldSaw.Chest(14).RightHand(-0.1f, 0.35f, -0.25f).Grip(15).LeftHand(-0.25f, 0.48f, -0.12f);
    // Not a Blow: the saw stays in the cut from 0.25 to 0.75 seconds, which takes in kBlowTime,
    // and the clip lasts 1.1 seconds.
    const Clip cut = Clip::Keyed(
        {{0, kHoldSaw}, {0.25f, sawing}, {0.5f, sawing.Chest(16, 0, 14)}, {0.75f, sawing}, {1.1f, kHoldSaw}});
    clips.Add("WEAPON_csaw", cut);
    // Applied to the poses between keys as well as to the keys, so the clip is low from its first
    // moment to its last.
    clips.Add("WEAPON_csawlo", cut.Changed([](const Pose& pose) { return pose.LegsOf(kSquat).Chest(45).Grip(-30); }));
    clips.Add("csaw_part", cut.Upper());

    // The start of the throw ends in this pose and the throw winds up through it.
    const Pose cocked = kDrawnBack.RightHand(0.2f, -0.1f, 0.22f).LeftHand(0, 0.45f, 0);
    clips.Add("WEAPON_start_throw", Clip::Keyed({{0, kStand}, {0.25f, cocked}, {kBlowLength, cocked}}).Upper());
    clips.Add("WEAPON_throw", Blow(cocked, kCross.RightHand(-0.05f, 0.48f, 0.25f), kStand));
    clips.Add("WEAPON_throwu",
              Blow(kStand.Chest(12).RightHand(0.08f, -0.3f, -0.45f), kCross.RightHand(0, 0.5f, -0.15f), kStand));
    // Reaches the first pose at 0.2 seconds and the second at 0.5, and is back in the first at
    // 0.8.
    clips.Add("bomber", Clip::Gesture(kStand.RightHand(-0.1f, 0.3f, -0.2f).Head(25),
                                      kStand.Hands(-0.16f, 0.3f, -0.2f).Head(25), kShotLength)
                            .Upper());
}

// The one figure, kick, sets the whole recoil. A kick of 0.1 tips the grip to 15 degrees, leans
// the chest back by 4, and moves the right hand back by 0.1 and up by 0.05. The gun is on its aim
// again at 0.42 and stays there until 0.7. The last key goes just 0.4 of the way back to the
// carry, so the clip does not end where it began.
Clip Fire(const Pose& carry, const Pose& aim, float kick) {
    Pose recoil = aim.Grip(kick * 150.0f);
    recoil.chest.pitch -= kick * 40.0f;
    recoil.rightArm.reach += CVector(0.0f, -kick, kick / 2.0f);
    return Clip::Keyed({{0, carry},
                        {kAimedTime - 0.04f, aim},
                        {kAimedTime + 0.04f, aim},
                        {0.3f, recoil},
                        {0.42f, aim},
                        {0.7f, aim},
                        {kShotLength, Mix(aim, carry, 0.4f)}});
}

// Keeps the coverage it is given, so it must get a whole-body clip; the kneeling legs would be
// left out of a narrowed one.
Clip Kneeling(const Clip& clip) {
    return clip.Changed([](const Pose& pose) { return pose.LegsOf(kKneel); });
}

void AddGuns(AnimationSet& clips) {
    struct Gun {
        std::string name;
        Pose carry;
        Pose aim;
        float kick; ///< How far a shot throws the hand back.
        // Becomes part of two clip names: "load" gives RIFLE_load and RIFLE_crouchload.
        std::string reload = "reload";
        // A gun held in one hand drives that arm alone, and leaves the chest and the other arm to
        // the clip underneath.
        Coverage standing = Coverage::UpperBody;
    };
    const Gun guns[] = {
        {"python", kStand, kAimTwoHanded, 0.1f},
        {"colt45", kStand, kAimPistol, 0.05f, "reload", Coverage::RightArm},
        {"shotgun", kHoldRifle, kAimRifle, 0.08f},
        {"buddy", kHoldRifle, kHoldRifle.Grip(), 0.08f},
        {"TEC", kStand, kAimPistol, 0.02f, "reload", Coverage::RightArm},
        {"UZI", kStand, kAimTwoHanded, 0.02f},
        {"RIFLE", kHoldRifle, kAimRifle, 0.02f, "load"},
        {"M60", kHoldRifle, kHoldRifle.Grip(), 0.025f},
        {"sniper", kHoldRifle, kAimRifle, 0.06f},
        {"FLAME", kHoldRifle, kHoldRifle.Grip(), 0.005f},
        {"rocket", kHoldLauncher, kHoldLauncher.Head(5, 10), 0.05f},
    };
    const Pose loading = kStand.Head(25).RightHand(-0.1f, 0.3f, -0.2f).Grip(35).LeftHand(-0.24f, 0.3f, -0.27f);
    // Each gun adds four clips, so the eleven rows make 44.
    for (const Gun& gun : guns) {
        const Clip fire = Fire(gun.carry, gun.aim, gun.kick);
        // The left hand drops away at 0.45 seconds and is back at the gun at 0.7, and the clip
        // begins and ends on the aim.
        const Clip reload = Clip::Keyed({{0, gun.aim},
                                         {0.2f, loading},
                                         {0.45f, loading.LeftHand(0, 0.08f, -0.45f)},
                                         {0.7f, loading},
                                         {1.0f, gun.aim}});
        clips.Add(gun.name + "_fire", fire.Only(gun.standing));
        clips.Add(gun.name + "_crouchfire", Kneeling(fire));
        clips.Add(gun.name + "_" + gun.reload, reload.Upper());
        clips.Add(gun.name + "_crouch" + gun.reload, Kneeling(reload));
    }
    clips.Add("colt45_cop", Fire(kStand, kAimTwoHanded, 0.05f).Upper());
    // Carry and aim are the same pose, so the gun is up from start to finish.
    clips.Add("RBLOCK_Cshoot", Kneeling(Fire(kAimTwoHanded, kAimTwoHanded, 0.05f)));
    // The body goes down in 0.3 seconds and the clip ends there, kneeling with the arms of the
    // rifle carry.
    clips.Add("WEAPON_crouch", Clip::Keyed({{0, kStand}, {0.3f, kKneel.ArmsOf(kHoldRifle)}}));
    clips.Add("ARRESTgun", Clip::Keyed({{0, kStand}, {0.5f, kAimTwoHanded.LegsOf(kGuard).Grip(-15)}}));
}

} // namespace

void AddCombatClips(AnimationSet& clips) {
    AddFistFight(clips);
    AddFlinches(clips);
    AddHandWeapons(clips);
    AddGuns(clips);
}

} // namespace sample::people
