/*
 * Builds the clips for walking, running, skating and standing about, and adds them to an
 * `AnimationSet` by name. A `Gait` holds the numbers of one way of moving. `MakeCycle` turns it
 * into a `Clip`, which is a duration and a function from time to `Pose`, with the legs from
 * `GetStep` and the arms from `GetSwing`. The other helpers wrap a finished clip: `MakeSidestep`
 * turns the legs aside, `Carrying` puts in the arms of a hold, and `MakeStart` leads from a
 * standing pose to the first frame of a cycle. `AddGaits` runs it all.
 */
#include "base/MathUtil.h"
#include "base/Matrix.h"
#include "sample/people/AnimationSet.h"

#include <algorithm>
#include <cmath>

namespace sample::people {
namespace {

/// The game sounds a footstep this long into each cycle, and again half a cycle later.
constexpr float kFirstStrikeSeconds = 1.0f / 15.0f;
// The same for every cycle, quick or slow. `MakeStart` divides by it, so it must not be zero.
constexpr float kStartSeconds = 0.25f;

constexpr CVector kForwards{0.0f, 1.0f, 0.0f};
constexpr CVector kBackwards{0.0f, -0.8f, 0.0f};
constexpr CVector kLeftwards{-0.8f, 0.0f, 0.0f};
constexpr float kSidestepYaw = 60.0f;

// The defaults are the plain walk. `kJog`, `kRun` and `kSprint` list their values by position, so
// a field put in or moved here shifts their numbers without an error wherever the types still fit.
struct Gait {
    float speed = 1.5f;    ///< Units a second.
    float seconds = 1.0f;  ///< For two steps.
    // Above 0.5 both feet are down for part of the cycle; below it there are moments with neither
    // down. At 0.28, a run has two such gaps of 0.22 of the cycle. Keep it above 0 and below 1,
    // since `GetStep` divides by it and by the rest.
    float contact = 0.55f; ///< The share of the cycle that a foot is on the ground.
    float lift = 0.07f;    ///< Of the swinging foot.
    float sink = 0.035f;   ///< Of the hips, on average.
    float bob = 0.024f;    ///< How much higher the hips are over the planted foot. Runners are lower there.
    float lean = 3.0f;     ///< Degrees.
    float swing = 0.19f;   ///< Of the hands, to and fro.
    float elbows = 0.0f;   ///< From 0, hanging arms, to 1, a runner's.
    float track = 0.085f;  ///< From the middle to either foot.
    float roll = 0.018f;   ///< Of the hips, from side to side.
};

constexpr Gait kWalk;
constexpr Gait kStroll{.speed = 1.25f, .seconds = 1.125f, .swing = 0.15f};
constexpr Gait kJog{2.8f, 0.75f, 0.36f, 0.2f, 0.05f, -0.025f, 7.0f, 0.13f, 1.0f, 0.08f, 0.01f};
constexpr Gait kRun{4.6f, 0.6875f, 0.28f, 0.33f, 0.06f, -0.035f, 12.0f, 0.2f, 1.0f, 0.07f, 0.008f};
constexpr Gait kSprint{7.0f, 0.5625f, 0.24f, 0.44f, 0.08f, -0.035f, 21.0f, 0.27f, 1.0f, 0.06f, 0.005f};

// Only the speed changes, not the time for two steps, so the stride does: a sprint at 6.0 instead
// of 7.0 covers 3.375 units a cycle instead of 3.9375.
constexpr Gait AtSpeed(Gait gait, float speed) {
    gait.speed = speed;
    return gait;
}

/// `phase` is 0 when the heel strikes. A planted foot goes back exactly as fast as the figure goes on.
Leg GetStep(const Gait& gait, float phase, float stride) {
    // How far the figure goes on while the foot is down, and so how far the foot must go back
    // under it. A walk has a stride of 1.5 and a contact of 0.55, which gives 0.825: the foot
    // lands 0.355 ahead and leaves the ground 0.47 behind.
    const float planted = stride * gait.contact;
    const float front = planted * 0.43f;
    constexpr float kHeelStrike = -14.0f;
    constexpr float kPushOff = 38.0f;
    constexpr float kHeelRise = 0.085f;
    if (phase < gait.contact) {
        const float share = phase / gait.contact;
        // The sole comes down flat within the first fifth of the contact. The heel begins to rise
        // only after half of it, slowly at first because of the square.
        const float landing = std::max(1.0f - share * 5.0f, 0.0f);
        const float leaving = std::pow(std::max(share * 2.0f - 1.0f, 0.0f), 2.0f);
        return {{gait.track, front - planted * share, kHeelRise * leaving}, kHeelStrike * landing + kPushOff * leaving};
    }
    const float share = (phase - gait.contact) / (1.0f - gait.contact);
    // The swing takes over exactly where the contact ends and gives back where it begins. At share
    // 0 the foot is at the back, at `kHeelRise` and `kPushOff`; at share 1 it is in front, on the
    // ground and at `kHeelStrike`. The other terms are zero at both ends, and must stay so or the
    // foot jumps.
    const float eased = (1.0f - std::cos(share * kPi)) / 2.0f;
    // A runner's foot trails behind first, and reaches ahead before it comes down.
    const float overshoot = -std::sin(share * kTwoPi) * gait.lift * 0.42f;
    const float height = kHeelRise * (1.0f - eased) + gait.lift * std::sin(std::pow(share, 0.8f) * kPi);
    // Tips the toes further down early in the swing, most at a third of it and not at all after
    // two thirds. It grows with the lift: 8.4 degrees for a walk, 52.8 for a sprint.
    const float trailing = std::sin(std::min(share * 1.5f, 1.0f) * kPi) * gait.lift * 120.0f;
    return {{gait.track, front - planted * (1.0f - eased) + overshoot, height},
            Lerp(kPushOff, kHeelStrike, eased) + trailing};
}

/// `ahead` runs from -1 to 1.
Arm GetSwing(const Gait& gait, float ahead) {
    const float forwards = gait.swing * ahead;
    // Both hands are worked out, and `elbows` blends between them. A bent arm also crosses towards
    // the middle as it comes forwards, and rises more with it than a hanging one.
    const CVector hanging{0.05f, 0.05f + forwards, -0.535f + 0.04f * std::max(ahead, 0.0f)};
    const CVector bent{0.03f - 0.06f * ahead, 0.11f + forwards, -0.29f + 0.45f * std::max(forwards, -0.1f)};
    return {Lerp(hanging, bent, gait.elbows)};
}

// The clip keeps `poseAt` after this function returns, so the lambda copies the gait and the
// direction. Everything follows from `time` alone, with no state from frame to frame.
Clip MakeCycle(const Gait& gait, const CVector& direction = kForwards) {
    const auto poseAt = [=](float time) {
        // Puts the left foot's strike at `kFirstStrikeSeconds`, and the right one's half a cycle
        // later. A walk of one second starts at phase 0.933 and is back there at its end, so it
        // loops. The added 1 is needed because `fmod` keeps the sign of a negative value.
        const float phase = std::fmod((time - kFirstStrikeSeconds) / gait.seconds + 1.0f, 1.0f);
        // Zero when the left foot is halfway through its contact, and half a turn when the right
        // one is. The hips thus lean over the foot that bears them, while the doubled angle makes
        // them bob once for each step.
        const float overFoot = (phase - gait.contact / 2.0f) * kTwoPi;
        const float leftAhead = std::cos((phase + 0.08f * gait.elbows) * kTwoPi);
        const float stride = gait.speed * gait.seconds * direction.Length();
        const bool backwards = direction.y < 0.0f;
        const auto stepAt = [&](float offset) {
            const float own = std::fmod(phase + offset, 1.0f);
            // Going backwards plays the step in reverse. At `own` 0 the foot comes down behind,
            // where it would push off, and it then moves to the front by `contact`. The contact
            // keeps its place in the cycle, so the strikes and the hips still fit.
            return GetStep(gait, backwards ? std::fmod(1.0f + gait.contact - own, 1.0f) : own, stride);
        };

        Pose pose = kStand.At(direction * (gait.speed * time))
                        .Hips(-gait.roll * std::cos(overFoot), 0, gait.bob * std::cos(2.0f * overFoot) - gait.sink)
                        .Chest(backwards ? 0.0f : gait.lean, 0, leftAhead * gait.swing * 40.0f)
                        .Head(gait.lean * 0.3f);
        pose.leftLeg = stepAt(0.0f);
        pose.rightLeg = stepAt(0.5f);
        // Each arm goes against the leg on its side. Backwards the signs swap, since a foot then
        // lands behind.
        pose.leftArm = GetSwing(gait, backwards ? leftAhead : -leftAhead);
        pose.rightArm = GetSwing(gait, backwards ? -leftAhead : leftAhead);
        return pose;
    };
    return {gait.seconds, poseAt};
}

/// The legs go leftwards while the chest and the head stay to the front.
Clip MakeSidestep(const Gait& gait) {
    return MakeCycle(gait, kLeftwards).Changed([](const Pose& pose) {
        Pose turned = pose.Facing(kSidestepYaw).Chest(4, 0, -kSidestepYaw * 0.8f).Head(0, 0, -kSidestepYaw);
        // The figure is turned 60 degrees but travels at 90, so the feet must step 30 degrees
        // aside of where it faces. A foot 0.3 ahead goes 0.15 to the left and 0.26 forwards.
        // `foot.x` counts outwards on either side, hence the opposite signs.
        const float rest = DegToRad(90.0f - kSidestepYaw);
        turned.leftLeg.foot.x += pose.leftLeg.foot.y * std::sin(rest);
        turned.rightLeg.foot.x -= pose.rightLeg.foot.y * std::sin(rest);
        turned.leftLeg.foot.y *= std::cos(rest);
        turned.rightLeg.foot.y *= std::cos(rest);
        // Drops the roll that `MakeCycle` gave the hips.
        turned.hips.x = 0.0f;
        return turned;
    });
}

Clip Carrying(const Clip& clip, const Pose& hold) {
    return clip.Changed([hold](const Pose& pose) {
        Pose carrying = pose.ArmsOf(hold);
        // The weapon stays to the front of a figure whose legs are turned aside.
        for (auto [arm, side] : {std::pair{&carrying.leftArm, -1.0f}, std::pair{&carrying.rightArm, 1.0f}}) {
            // Undoes the turn of the body for the reach. Sideways is mirrored between the arms, so
            // the angle changes sign with `side`. With no yaw, nothing changes.
            arm->reach = CMatrix::RotationZ(DegToRad(-pose.turn.yaw * side)).RotateVector(arm->reach);
        }
        return carrying;
    });
}

/// The first step, which ends where the cycle begins.
Clip MakeStart(const Clip& cycle, const Pose& idle = kStand) {
    // The place at the end of a cycle over its duration gives the speed, so any clip that moves on
    // evenly will do here.
    const CVector velocity = cycle.poseAt(cycle.duration).place / cycle.duration;
    const Pose first = cycle.poseAt(0.0f);
    const auto poseAt = [=](float time) {
        const float share = time / kStartSeconds;
        // The speed rises evenly from a third of the cycle's to all of it, so there is no jerk at
        // the join. A walk at 1.5 covers 0.25 units in the quarter second.
        return Mix(idle, first, share).At(velocity * (time * (1.0f + share) / 3.0f));
    };
    return {kStartSeconds, poseAt};
}

// The changes are relative to the chest and head of `rest`, so a hold with its own stoop keeps it.
Clip MakeIdle(const Pose& rest) {
    Pose breathing = rest.Chest(rest.chest.pitch - 2.0f, 1, 2).Head(rest.head.pitch - 1.5f, 0, 3);
    breathing.hips += CVector(0.012f, 0.0f, -0.004f);
    return Clip::Sway(rest, breathing, 3.0f);
}

void AddPlayerGaits(AnimationSet& clips) {
    const Clip walk = MakeCycle(kWalk);
    const Clip run = MakeCycle(kRun);
    const Clip sprint = MakeCycle(kSprint);
    clips.Add("walk_player", walk);
    clips.Add("run_player", run);
    clips.Add("run_1armed", run.Changed([](const Pose& pose) { return pose.RightHand(0.07f, 0.12f, -0.42f); }));
    clips.Add("sprint_civi", sprint);
    clips.Add("idle_stance", MakeIdle(kStand));
    clips.Add("walk_start", MakeStart(walk));

    const Pose braking = kStand.At(0, 0.55f, 0)
                             .Hips(0, 0, -0.12f)
                             .Chest(-4)
                             .LeftFoot(0.1f, 0.35f)
                             .RightFoot(0.12f, -0.25f, 0.05f, 25)
                             .Hands(0.1f, 0.15f, -0.4f);
    // Starts from the first frame of the run and slows down: 0.55 units in the first 0.2 seconds,
    // then 0.25 in the last 0.3.
    clips.AddPair("run_stop", "run_stopR",
                  Clip::Keyed({{0, run.poseAt(0)}, {0.2f, braking}, {0.5f, kStand.At(0, 0.8f, 0)}}));

    struct Burden {
        const char* name;
        const char* sprintName;
        Pose hold;
    };
    // The sprints have names of their own because they don't follow one pattern, unlike the
    // others, which are put together from `name`.
    for (const Burden& burden :
         {Burden{"rocket", "sprint_rocket", kHoldLauncher}, Burden{"armed", "playersprint_armed", kHoldRifle},
          Burden{"csaw", "sprint_csaw", kHoldSaw}, Burden{"aicsaw", "sprint_aicsaw", kHoldSaw}}) {
        const std::string name = burden.name;
        clips.Add("walk_" + name, Carrying(walk, burden.hold));
        clips.Add("run_" + name, Carrying(run, burden.hold));
        clips.Add(burden.sprintName, Carrying(MakeCycle(AtSpeed(kSprint, 6.0f)), burden.hold));
        clips.Add("idle_" + name, MakeIdle(burden.hold));
        // Starts from the hold rather than from `kStand`, so that the arms have the weapon from
        // the first frame.
        clips.Add("walk_start_" + name, MakeStart(Carrying(walk, burden.hold), burden.hold));
    }
}

void AddStrafing(AnimationSet& clips) {
    struct Way {
        std::string name;
        Clip walk;
        Clip run;
    };
    const Gait run = AtSpeed(kJog, 3.6f);
    // Right is the mirror image of left, so a change to `MakeSidestep` reaches both.
    const Way ways[] = {{"back", MakeCycle(kWalk, kBackwards), MakeCycle(run, kBackwards)},
                        {"left", MakeSidestep(kWalk), MakeSidestep(run)},
                        {"right", MakeSidestep(kWalk).Mirrored(), MakeSidestep(run).Mirrored()}};
    for (const Way& way : ways) {
        clips.Add("walk_" + way.name, way.walk);
        clips.Add("run_" + way.name, way.run);
        clips.Add("walk_start_" + way.name, MakeStart(way.walk));
        clips.Add("walk_rocket_" + way.name, Carrying(way.walk, kHoldLauncher));
        clips.Add("run_rocket_" + way.name, Carrying(way.run, kHoldLauncher));
        clips.Add("walkst_rocket_" + way.name, MakeStart(Carrying(way.walk, kHoldLauncher), kHoldLauncher));
    }
}

void AddTownGaits(AnimationSet& clips) {
    // Fields left out are those of the plain walk. The named ones must stand in the order of
    // `Gait`, or this doesn't compile.
    constexpr std::pair<const char*, Gait> kGaits[] = {
        {"walk_civi", kStroll},
        {"run_civi", AtSpeed(kRun, 4.0f)},
        {"sprint_panic", AtSpeed(kSprint, 5.8f)},
        {"walk_shuffle", {.speed = 0.7f, .seconds = 1.25f, .lift = 0.02f, .bob = 0.008f, .lean = 12, .swing = 0.05f}},
        {"walk_old", {.speed = 0.85f, .seconds = 1.25f, .lift = 0.04f, .bob = 0.01f, .lean = 17, .swing = 0.08f}},
        {"walk_gang1", {.speed = 1.2f, .seconds = 1.1875f, .lean = -3, .swing = 0.24f, .track = 0.12f, .roll = 0.035f}},
        {"walk_gang2", {.speed = 1.3f, .seconds = 1.125f, .lean = 8, .elbows = 0.3f, .track = 0.12f, .roll = 0.03f}},
        {"run_gang1", AtSpeed(kRun, 4.3f)},
        {"walk_fat", {.speed = 1.0f, .seconds = 1.125f, .bob = 0.015f, .lean = -3, .track = 0.13f, .roll = 0.04f}},
        {"walk_fatold", {.speed = 0.8f, .seconds = 1.25f, .bob = 0.01f, .lean = 8, .swing = 0.1f, .track = 0.13f}},
        {"run_fatold", kJog},
        {"jog_maleA", kJog},
        {"jog_maleB", AtSpeed(kJog, 2.5f)},
        {"woman_walknorm", {.speed = 1.2f, .lean = 1, .swing = 0.14f, .track = 0.06f, .roll = 0.026f}},
        {"woman_walkshop", {.speed = 1.0f, .seconds = 1.125f, .swing = 0.06f, .elbows = 0.4f, .track = 0.06f}},
        {"woman_walkbusy", {.speed = 1.55f, .seconds = 0.875f, .lean = 5, .elbows = 0.3f, .track = 0.06f}},
        {"woman_walksexy", {.speed = 1.1f, .seconds = 1.125f, .lean = -2, .track = 0.035f, .roll = 0.045f}},
        {"woman_walkold", {.speed = 0.75f, .seconds = 1.125f, .lift = 0.03f, .bob = 0.01f, .lean = 15, .swing = 0.06f}},
        {"woman_run", AtSpeed(kJog, 3.6f)},
        {"woman_runpanic", AtSpeed(kRun, 5.0f)},
    };
    for (const auto& [name, gait] : kGaits) {
        clips.Add(name, MakeCycle(gait));
    }
    clips.Add("woman_idlestance", MakeIdle(kStand.Hips(0.03f, 0, -0.008f).LeftFoot(0.08f, 0.08f).RightFoot(0.07f, 0)));
}

Clip MakeSkating(float speed, float seconds) {
    const Pose push = kStand.Hips(-0.08f, 0, -0.14f)
                          .Chest(25, 0, 12)
                          .RightFoot(0.4f, -0.3f, 0.04f)
                          .LeftHand(0.15f, -0.25f, -0.42f)
                          .RightHand(-0.1f, 0.3f, -0.35f);
    const Clip strokes = Clip::Sway(push, push.Mirrored(), seconds);
    // The strokes only sway in place. The way forwards is put in here, evenly, at 5.25 units a
    // cycle for `skate_run` and 6 for `skate_sprint`.
    return {seconds, [=](float time) { return strokes.poseAt(time).At(0, speed * time, 0); }};
}

} // namespace

void AddGaits(AnimationSet& clips) {
    AddPlayerGaits(clips);
    AddStrafing(clips);
    AddTownGaits(clips);
    clips.Add("skate_run", MakeSkating(3.5f, 1.5f));
    clips.Add("skate_sprint", MakeSkating(6.0f, 1.0f));
    clips.Add("skate_idle", MakeIdle(kStand.Feet(0.16f, 0).Hips(0, 0, -0.03f)));
}

} // namespace sample::people
