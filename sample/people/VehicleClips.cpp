/*
 * Builds the clips for people getting into, driving and leaving cars, vans, coaches, trains, boats
 * and bikes, and puts them by name into an AnimationSet. A pose is made by altering parts of a
 * base pose such as kStand, and a clip is mostly a list of poses with their times in seconds.
 * AddVehicleClips runs the groups in turn, with AddCabin called for two shapes of car and AddBike
 * for four riding postures. Many clips begin or end on the same shared pose, so that one can
 * follow another without a jump; changing such a pose or a seat offset therefore moves several
 * clips at once.
 */
#include "sample/people/AnimationSet.h"

// While somebody gets in or out, the game keeps their origin where they stand at the door, so the seat is a fixed
// offset away. It reads that offset from the end of the clip for getting in. Seated clips have the seat at the origin.
// Everything is told for the left side and mirrored for the right.

namespace sample::people {
namespace {

// A setter gives back an altered copy, so the constants can be derived from one another. Chest
// takes the whole angle and not a change to it: kRidingLow leans at -32, not at -16 - 32 = -48.
// What it does not set, such as the head and hands, it keeps from kRiding.
constexpr Pose kRiding = kStand.Chest(-16).Head(-2).Feet(0.14f, 0.72f, 0.68f, -25).Hands(-0.06f, 0.33f, -0.38f);
constexpr Pose kRidingLow = kRiding.Chest(-32).Feet(0.14f, 0.8f, 0.78f, -35);
constexpr Pose kSteering = kStand.Hands(-0.04f, 0.52f, -0.12f);
constexpr Pose kAtHandle = kStand.Chest(12, 0, -25).Head(15, 0, -35).RightHand(0.22f, 0.25f, -0.4f);
constexpr CVector kToOtherSeat{0.84f, 0.0f, 0.0f};

// What the shared builders need to know about a car. Both poses have the seat at their origin. A
// builder shifts them by `seat` for clips that start or end at the door, and leaves them unshifted
// for somebody who is already seated.
struct Cabin {
    Pose passenger;
    Pose driver;
    CVector seat; ///< From the standing place.
};

// The driver is the passenger with the arms of kSteering, so a change to the riding pose reaches
// both. The low car differs in the lean, the feet and a seat that lies 0.12 lower.
constexpr Cabin kSaloon{kRiding, kRiding.ArmsOf(kSteering), {0.6f, 0.25f, -0.48f}};
constexpr Cabin kLowCar{kRidingLow, kRidingLow.ArmsOf(kSteering), {0.6f, 0.25f, -0.6f}};

// Goes from standing at the door, through one leg inside and sitting on the edge, to the driver's
// pose on the seat. The inner times are shares of `seconds`: at 0.8 they fall at 0.28 and 0.544.
// AddCabin also plays it backwards for getting out, so both ends must stay clean resting poses.
Clip GetIn(const Cabin& cabin, float seconds) {
    const Pose legIn = kStand.At(0.15f, 0.15f, 0)
                           .Hips(0.05f, 0, -0.2f)
                           .Chest(28, 8)
                           .Head(20)
                           .RightFoot(0.35f, 0.45f, 0.32f)
                           .LeftFoot(0.15f, 0)
                           .RightHand(0.2f, 0.35f, -0.1f)
                           .LeftHand(0.1f, 0.42f, -0.1f);
    // The edge of the seat is 0.14 nearer the door and 0.03 higher than the seat itself: for the
    // saloon (0.46, 0.25, -0.45).
    const Pose onEdge =
        cabin.driver.At(cabin.seat - CVector(0.14f, 0.0f, -0.03f)).Chest(22, 10).Head(22).LeftFoot(0.45f, 0.35f, 0.45f);
    // The last key must be the driver exactly at cabin.seat, because the game takes the seat's
    // offset from it. CloseFromInside and DraggedOut start from the same pose.
    return Clip::Keyed(
        {{0, kStand}, {seconds * 0.35f, legIn}, {seconds * 0.68f, onEdge}, {seconds, cabin.driver.At(cabin.seat)}});
}

// Starts and ends in the place where GetIn stops, still measured from the door, so the body stays
// on the seat while the left hand reaches out and draws the door in.
Clip CloseFromInside(const Cabin& cabin) {
    const Pose seated = cabin.driver.At(cabin.seat);
    return Clip::Keyed({{0, seated},
                        {0.2f, seated.Chest(5, -22).Head(0, 0, 40).LeftHand(0.46f, 0.28f, -0.15f)},
                        {0.63f, seated.LeftHand(0.14f, 0.3f, -0.25f)},
                        {0.8f, seated}});
}

// The victim is turned, hauled halfway off the seat and dropped on the ground. Only the first
// three keys depend on the cabin; the landing places are fixed from the door, with a negative x
// that leads away from the car. The last two keys are equal, which keeps the body lying still from
// 1.8 to 2.1 seconds.
Clip DraggedOut(const Cabin& cabin) {
    const Pose seated = cabin.driver.At(cabin.seat);
    const Pose hauled = seated.At(cabin.seat * 0.5f).Turn(0, -25, -30).Chest(25, -20).Hands(0.1f, 0.3f, 0.1f);
    return Clip::Keyed({{0, seated},
                        {0.5f, seated.Chest(0, -15).Head(0, 0, 60).Hands(0.05f, 0.25f, 0.1f)},
                        {1.0f, hauled},
                        {1.4f, kSitUp.At(-0.5f, -0.2f, -0.7f).Facing(-75)},
                        {1.8f, kOnBack.At(-0.9f, -0.3f, -0.91f).Facing(-90)},
                        {2.1f, kOnBack.At(-0.9f, -0.3f, -0.91f).Facing(-90)}});
}

// The equal keys at 0.45 and 0.7 hold the grip before the heave. CAR_Qjack takes poses from this
// clip at 0.5 and 1.25, so a change to these times changes that clip too.
Clip PullOut() {
    const Pose grabbing = kStand.At(0.15f, 0.1f, 0).Facing(-70).LegsOf(kGuard).Chest(38).Hands(-0.08f, 0.52f, -0.1f);
    const Pose heaving =
        kStand.At(-0.1f, -0.1f, 0).Facing(-20).LegsOf(kGuard).Chest(5, 0, 45).Hands(-0.05f, 0.35f, -0.2f);
    return Clip::Keyed({{0, kStand}, {0.45f, grabbing}, {0.7f, grabbing}, {1.25f, heaving}, {1.7f, kStand}});
}

/// The door swings between 0.41 and 0.89 seconds when it opens, and between 0.35 and 0.5 when it is pushed shut.
void AddDoorHandling(AnimationSet& clips) {
    // The end of the pull on the handle. Opening goes from kAtHandle to this pose and closing goes
    // back from it, with keys placed to fit the swing of the door: the hand leaves the handle's
    // place at 0.45 and is done at 0.85.
    const Pose pulled = kStand.Hips(-0.08f, -0.08f, -0.02f).Chest(0, 0, 10).RightHand(-0.2f, 0.42f, -0.28f);
    const Clip open =
        Clip::Keyed({{0, kStand}, {0.35f, kAtHandle}, {0.45f, kAtHandle}, {0.85f, pulled}, {1.0f, kStand}});
    clips.AddPair("CAR_align_LHS", "CAR_align_RHS", Clip::Sway(kStand, kStand.LeftFoot(0.12f, 0.08f, 0.06f), 0.25f));
    clips.AddPair("CAR_alignHI_LHS", "CAR_alignHI_RHS", Clip::Sway(kStand, kStand.RightFoot(0.2f, 0.2f, 0.3f), 0.35f));
    clips.AddPair("CAR_open_LHS", "CAR_open_RHS", open);
    clips.AddPair("CAR_doorlocked_LHS", "CAR_doorlocked_RHS",
                  Clip::Gesture(kAtHandle, kAtHandle.Hips(-0.08f, 0, -0.03f).Chest(0, -8, -25), 1.0f));
    clips.AddPair("CAR_close_LHS", "CAR_close_RHS",
                  Clip::Keyed({{0, kStand}, {0.3f, pulled}, {0.5f, kAtHandle}, {0.7f, kStand}}));
    clips.AddPair("CAR_pullout_LHS", "CAR_pullout_RHS", PullOut());
    clips.AddPair("CAR_pulloutL_LHS", "CAR_pulloutL_RHS", PullOut());

    const Clip getIn = GetIn(kSaloon, 0.8f);
    const Clip pull = PullOut();
    // Opening the door, throwing the driver out and getting in, all in one clip. It borrows single
    // poses from the separate clips: 0.5 is within the grip of PullOut, 1.25 is its heave, and 0.3
    // is just after the leg goes in at 0.28. The last key is the end of GetIn, so it stops on the
    // saloon's seat.
    clips.Add("CAR_Qjack", Clip::Keyed({{0, kStand},
                                        {0.4f, kAtHandle},
                                        {0.8f, pulled},
                                        {1.1f, pull.poseAt(0.5f)},
                                        {1.5f, pull.poseAt(1.25f)},
                                        {1.9f, getIn.poseAt(0.3f)},
                                        {2.4f, getIn.poseAt(getIn.duration)}}));
    clips.Add("CAR_Qjacked", DraggedOut(kSaloon));
    // Skips the door: a crouch, a slide with the legs first, then the same seated end as the
    // saloon's GetIn.
    clips.Add("CAR_jumpin_LHS", Clip::Keyed({{0, kStand},
                                             {0.2f, kSquat.RightHand(0.35f, 0.2f, -0.1f)},
                                             {0.5f, kRidingLow.At(0.3f, 0.15f, 0.25f).RightHand(0.2f, 0, -0.5f)},
                                             {0.9f, kSaloon.driver.At(kSaloon.seat)}}));
    clips.Add("CAR_crawloutRHS", Clip::Keyed({{0, kOnFace.At(-0.7f, 0, -0.85f).Facing(-90)},
                                              {0.9f, kAllFours.At(-0.2f, 0, -0.6f).Facing(-90)},
                                              {1.5f, kSquat.Facing(-45)},
                                              {2.0f, kStand}}));
}

/// `low` is the letter that marks the names of a low car's clips.
void AddCabin(AnimationSet& clips, const Cabin& cabin, const std::string& low) {
    // The stem carries its own underscore where the name has one. With "L" the first call gives
    // CAR_getinL_LHS, but the jacked stem has none and gives car_LjackedLHS.
    const auto addSides = [&](const std::string& stem, const Clip& left) {
        clips.AddPair(stem + "LHS", stem + "RHS", left);
    };
    addSides("CAR_getin" + low + "_", GetIn(cabin, 0.8f));
    // Getting out is getting in played backwards, slowed from 0.8 to 1 second, so it starts on the
    // seat and ends standing at the door.
    addSides("CAR_getout" + low + "_", GetIn(cabin, 1.0f).Reversed());
    addSides("CAR_closedoor" + low + "_", CloseFromInside(cabin));
    addSides("car_" + low + "jacked", DraggedOut(cabin));
    // Halfway between the seats and lifted by 0.06 to slide across: for the saloon (1.02, 0.25,
    // -0.42).
    const Pose sliding = cabin.driver.At(cabin.seat + kToOtherSeat / 2.0f + CVector(0.0f, 0.0f, 0.06f)).Chest(10, 12);
    // Told from the left seat to the right one like the rest, then mirrored as a whole, since the
    // name asks for somebody who starts on the right.
    clips.Add("CAR_" + low + "shuffle_RHS", Clip::Keyed({{0, cabin.driver.At(cabin.seat)},
                                                         {0.3f, sliding},
                                                         {0.6f, cabin.driver.At(cabin.seat + kToOtherSeat)}})
                                                .Mirrored());
    // Held without the seat's offset, unlike the clips above, because a seated person's origin is
    // already at the seat.
    clips.Add("CAR_" + low + "sit", Clip::Held(cabin.driver));
    const Pose leaningOut = cabin.driver.Chest(-5, -14, 35).Head(0, 0, 80).LeftHand(0.55f, 0.05f, 0.02f);
    clips.AddPair("Driveby" + low + "_L", "Driveby" + low + "_R", Clip::Held(leaningOut).Upper());
}

// The wheel turned to the left: from the level hands of kSteering at -0.12, the left goes down to
// -0.25 and the right up to 0. The mirrored clip gives the right turn.
Clip Steer(const Pose& driver) {
    return Clip::Held(driver.LeftHand(-0.05f, 0.48f, -0.25f).RightHand(-0.12f, 0.53f, 0).Head(0, -4, 12)).Upper();
}

// Reaches for the door with the same chest and left hand as CloseFromInside, but around the seat
// as origin, for somebody who is already driving.
Clip PullDoorShut(const Cabin& cabin) {
    const Pose reaching = cabin.driver.Chest(5, -22).LeftHand(0.46f, 0.28f, -0.15f);
    return Clip::Keyed({{0, cabin.driver}, {0.6f, reaching}, {1.0f, cabin.driver}}).Upper();
}

void AddDriving(AnimationSet& clips) {
    clips.Add("CAR_sitp", Clip::Held(kSaloon.passenger));
    clips.Add("CAR_sitpLO", Clip::Held(kLowCar.passenger));
    clips.AddPair("DRIVE_L", "DRIVE_R", Steer(kSaloon.driver));
    clips.AddPair("DRIVE_LO_L", "DRIVE_LO_R", Steer(kLowCar.driver));
    clips.Add("CAR_rolldoor", PullDoorShut(kSaloon));
    clips.Add("CAR_rolldoorLO", PullDoorShut(kLowCar));
    // Looks back over the right shoulder: the chest gives 45 degrees of the turn and the head has
    // 125. The right arm moves back, while the left hand keeps its place from the driver's pose.
    clips.Add("CAR_LB",
              Clip::Held(kSaloon.driver.Chest(-8, 8, -45).Head(0, 0, -125).RightHand(0.35f, -0.1f, -0.15f)).Upper());
    const Pose atWindow = kStand.Hips(0, -0.15f, -0.05f).Chest(55).Head(5).Hands(-0.05f, 0.35f, -0.15f);
    clips.Add("car_windowtalk", Clip::Sway(atWindow, atWindow.Head(12, 8), 2.0f));

    // A boat is steered standing up, so this starts from kStand and not from a cabin's driver. The
    // boat clips below all derive from it.
    const Pose helm = kStand.Feet(0.18f, 0).Hips(0, 0, -0.03f).Chest(6).Hands(-0.03f, 0.4f, -0.25f);
    clips.Add("DRIVE_BOAT", Clip::Held(helm));
    clips.AddPair("DRIVE_BOAT_L", "DRIVE_BOAT_R", Clip::Held(helm.Chest(6, -8, 12).LeftHand(0, 0.35f, -0.35f)).Upper());
    clips.Add("DRIVE_BOAT_back", Clip::Held(helm.Chest(0, 0, -45).Head(0, 0, -125)).Upper());
}

// Climbs to the place stored in `aboard`, which must be set with At beforehand. For the coach at
// (0, 1, 0.4) the keys lie at (0, 0.3, 0) and (0, 0.75, 0.3). The first has no height, as one foot
// is still on the ground.
Clip ClimbAboard(const Pose& aboard, float seconds) {
    const Pose stepping = kStand.At(aboard.place.x / 2.0f, aboard.place.y * 0.3f, 0)
                              .Chest(30)
                              .RightFoot(0.1f, 0.4f, 0.4f)
                              .LeftFoot(0.1f, -0.25f, 0.05f, 30)
                              .Hands(0.15f, 0.4f, -0.1f);
    // Mirroring swaps the legs, so that the other foot takes the second step. At comes after it
    // and sets the place anew.
    const Pose inside = stepping.Mirrored().At(aboard.place * 0.75f).Chest(40);
    return Clip::Keyed({{0, kStand}, {seconds * 0.35f, stepping}, {seconds * 0.7f, inside}, {seconds, aboard}});
}

void AddLargeVehicles(AnimationSet& clips) {
    const Pose reaching = kStand.Chest(10).RightHand(-0.1f, 0.5f, -0.15f);
    const Pose aside = kStand.Chest(0, 0, 25).RightHand(-0.35f, 0.25f, -0.2f);
    // The hand reaches forward and sweeps the door aside. The closing clip below uses the same two
    // poses in the opposite order.
    const Clip open = Clip::Keyed({{0, kStand}, {0.35f, reaching}, {0.6f, aside}, {0.9f, kStand}});
    const Clip intoVan = ClimbAboard(kRiding.At(0, 1.2f, -0.2f), 1.0f);
    clips.AddPair("VAN_openL", "VAN_open", open);
    clips.AddPair("VAN_getinL", "VAN_getin", intoVan);
    clips.AddPair("VAN_closeL", "VAN_close",
                  Clip::Keyed({{0, kStand}, {0.5f, aside}, {0.8f, reaching}, {1.0f, kStand}}));
    clips.AddPair("VAN_getoutL", "VAN_getout", intoVan.Reversed());

    const Clip intoCoach = ClimbAboard(kStand.At(0, 1.0f, 0.4f), 1.0f);
    clips.AddPair("COACH_opnL", "COACH_opnR", Clip::Sway(kStand, reaching, 1.0f));
    clips.AddPair("COACH_inL", "COACH_inR", intoCoach);
    clips.Add("COACH_outL", intoCoach.Reversed());
    clips.Add("TRAIN_getin", ClimbAboard(kStand.At(0, 1.2f, 0), 1.0f));
    // Not the way in reversed: the person leaves the train walking forward as well, and a little
    // farther, 1.5 against 1.2. Both stay level, with a height of 0.
    clips.Add("TRAIN_getout", ClimbAboard(kStand.At(0, 1.5f, 0), 1.0f));
}

// Derives a whole set of clips from one riding pose, so a new kind of bike needs only a prefix and
// a posture. The rider's origin is the seat, except in the clips for getting on and off, which
// shift it.
void AddBike(AnimationSet& clips, const std::string& prefix, const Pose& rider) {
    // Kept because Chest sets the whole angle. A rider at 35 leans back to 15 and forward to 57,
    // and keeps 35 when leaning to a side.
    const float lean = rider.chest.pitch;
    const Pose footDown = rider.LeftFoot(0.36f, 0.1f, 0.15f);
    // Takes half a second from the riding pose into the lean and ends there, without coming back.
    const auto leanInto = [&](const Pose& pose) { return Clip::Keyed({{0, rider}, {0.5f, pose}}); };
    clips.Add(prefix + "Ride", Clip::Held(rider));
    clips.Add(prefix + "Still", Clip::Held(footDown));
    clips.AddPair(prefix + "Left", prefix + "Right", leanInto(rider.Chest(lean, -14, 8)));
    clips.Add(prefix + "Back", leanInto(rider.Chest(lean - 20.0f).Hands(0.08f, 0.53f, -0.15f)));
    clips.Add(prefix + "Fwd", leanInto(rider.Chest(lean + 22.0f).Hands(0.1f, 0.3f, -0.18f)));
    clips.Add(prefix + "pushes", Clip::Sway(rider.Feet(0.34f, -0.1f, 0.15f), rider.Feet(0.34f, 0.3f, 0.2f), 1.0f));
    clips.Add(prefix + "passenger", Clip::Held(rider.Chest(10).Hands(-0.02f, 0.35f, -0.3f)));
    clips.Add(prefix + "hit",
              Clip::Keyed({{0, rider}, {0.3f, rider.Chest(-25).Hands(0.3f, 0.2f, 0.1f)}, {0.9f, kOnBack}}));
    clips.AddPair(prefix + "drivebyLHS", prefix + "drivebyRHS",
                  Clip::Held(rider.Head(0, 0, 80).LeftHand(0.55f, 0.05f, 0)).Upper());
    clips.Add(prefix + "drivebyFT", Clip::Held(rider.RightHand(-0.05f, 0.55f, 0.05f).Grip()).Upper());

    // The arms are already those of the rider, so the hands hold the bars while the right leg
    // swings back and over.
    const Pose legOver = kStand.At(0.25f, 0, 0).Chest(35).ArmsOf(rider).RightFoot(0.5f, -0.4f, 0.75f, 40);
    // Ends in the pose of the Still clip, 0.55 to the side of the standing place. Reversed, it
    // serves for getting off.
    const Clip mount = Clip::Keyed({{0, kStand}, {0.4f, legOver}, {0.8f, footDown.At(0.55f, 0, -0.2f)}});
    // A bike's clips are named for the way the rider moves: one who gets on from the left moves to the right.
    clips.AddPair(prefix + "jumponR", prefix + "jumponL", mount);
    clips.AddPair(prefix + "getoffRHS", prefix + "getoffLHS", mount.Reversed());
    clips.Add(prefix + "getoffBACK",
              Clip::Keyed({{0, rider}, {0.35f, kSquat.At(0, -0.5f, 0.4f)}, {0.9f, kStand.At(0, -1.1f, 0)}}));
    clips.Add(prefix + "kick", Clip::Keyed({{0, kStand.Facing(180)},
                                            {0.4f, kRidingLow.At(0, -0.7f, 0.2f).Facing(160)},
                                            {1.0f, rider.At(0, -1.3f, -0.2f)}}));
}

void AddBikes(AnimationSet& clips) {
    const Pose astride = kStand.Hands(0.08f, 0.45f, -0.25f);
    // The arms are the same for the four postures; the lean and the feet tell them apart. The lean
    // also sets the range of the Back and Fwd clips.
    AddBike(clips, "BIKEs_", astride.Chest(35).Feet(0.25f, -0.05f, 0.42f, 20));
    AddBike(clips, "BIKEv_", astride.Chest(5).Feet(0.14f, 0.42f, 0.45f));
    AddBike(clips, "BIKEh_", astride.Chest(-5).Feet(0.28f, 0.58f, 0.5f, -20));
    AddBike(clips, "BIKEd_", astride.Chest(18).Feet(0.23f, 0.12f, 0.36f));
    const Clip lift = Clip::Sway(kStand, kSquat.Chest(45, 15).Hands(0.05f, 0.25f, -0.48f), 1.0f);
    clips.AddPair("BIKE_pickupL", "BIKE_pickupR", lift);
    clips.AddPair("BIKE_pullupL", "BIKE_pullupR", lift);
    clips.AddPair("BIKE_elbowL", "BIKE_elbowR",
                  Clip::Sway(kStand, kGuard.Chest(5, 15, -45).RightHand(0.3f, 0.1f, 0.05f), 0.8f));
}

} // namespace

void AddVehicleClips(AnimationSet& clips) {
    AddDoorHandling(clips);
    AddCabin(clips, kSaloon, "");
    AddCabin(clips, kLowCar, "L");
    AddDriving(clips);
    AddLargeVehicles(clips);
    AddBikes(clips);
}

} // namespace sample::people
