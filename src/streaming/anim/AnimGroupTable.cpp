/*
 * Holds the fixed table that tells which animations make up each group, under which id and with
 * which flags. Every group has a list of rows giving an id, a clip name and a mask of AssocFlag
 * bits, and kGroups ties these lists to the group's two names. GetAnimGroupTable hands out a view
 * of it, and nothing here changes at run time. An id is a slot that many groups fill with their
 * own clip, so the pair of group and id picks an animation. Flags belong to the row and not to the
 * clip, so one clip can appear several times with different behaviour.
 */
#include "streaming/anim/AnimGroupTable.h"

#include "streaming/anim/AnimAssoc.h"

namespace {

using enum AnimId;

// Gives the raw bits of one flag as a constant. Or-ing masks yields an int, and a braced row takes
// an int into a narrower field only if it is a constant that fits, so the masks must stay
// constexpr.
constexpr uint16_t MaskOf(AssocFlag flag) {
    return AssocFlags{flag}.Raw();
}

// Used by a single row, RoadBlockShoot in kMan. Other rows leave it out; StartCopy gets a copy
// going by Start, or sets this flag itself when it syncs a movement cycle.
constexpr uint16_t kPlaying = MaskOf(AssocFlag::Playing);
// Does not exclude kAction: SeatIdle and most rows of kRiot and kStrip carry both, and so have
// this bit and kFadeAtEnd set together.
constexpr uint16_t kLoop = MaskOf(AssocFlag::Looping);
// Shows how flags follow the row: BIKE_fall_off has this bit under BikeFallOff, but not under
// KoTumbleLeft and KoTumbleRight, which play the same clip.
constexpr uint16_t kFree = MaskOf(AssocFlag::FreeWhenFaded);
// Comes into rows through kAction, except for TrainGetOut, which sets it without kPartial.
constexpr uint16_t kFadeAtEnd = MaskOf(AssocFlag::FadeOutAtEnd);
// Splits associations into two sets for blending. BlendAssoc fades out only those of the same kind
// as the new one, so a partial action leaves the stance or gait below it running. Adding or
// removing this bit on a row changes what that row replaces.
constexpr uint16_t kPartial = MaskOf(AssocFlag::Partial);
// Makes StartCopy take over the time of a cycle that is already on the target, so that a change
// from Walk to Run keeps the legs in step. It reaches the rows only through kGait.
constexpr uint16_t kCycle = MaskOf(AssocFlag::MovementCycle);
// Set on gaits and on actions that travel, such as the hits and falls that push a body along. A
// row without it, like HitLeft beside HitFront, uses the same set of other flags.
constexpr uint16_t kRootMotion = MaskOf(AssocFlag::RootMotion);
// Each row that has this also has kRootMotion. It marks the sideways gaits and the two roll-outs
// from a car.
constexpr uint16_t kSideways = MaskOf(AssocFlag::RootMotionX);
// Part of kGait and used nowhere else, so no idle, start or action row has it.
constexpr uint16_t kFootsteps = MaskOf(AssocFlag::Footsteps);
// Found on the story, tourist, gesture and note rows, and in kMan on ScratchHead alone.
constexpr uint16_t kScripted = MaskOf(AssocFlag::ScriptedWait);
// Given to partial rows that can play over a gait, such as the shot reactions and the RudeSign,
// and to the reload slot of some melee groups.
constexpr uint16_t kKeepsSteps = MaskOf(AssocFlag::KeepsFootsteps);
// Only kMan uses this. KoShotFront, KoShotLeft, KoShotBack and KoShotRight all play KO_shot_front,
// so their flags must agree on it; KoShotFace has its own clip and goes without.
constexpr uint16_t kFaceDown = MaskOf(AssocFlag::FaceDown);
// For poses held in or on a vehicle. Getting in, getting out and the door actions do not have it.
constexpr uint16_t kInVehicle = MaskOf(AssocFlag::InVehicle);

// Walk, Run and Sprint have these four flags in every group that lists them. If one of the three
// lost kCycle, blending to it would start its clip from the beginning instead of in step.
constexpr uint16_t kGait = kLoop | kCycle | kRootMotion | kFootsteps;
/// Plays on top of the stance and then gives way to it.
constexpr uint16_t kAction = kPartial | kFadeAtEnd;

// clang-format off
constexpr AnimDesc kMan[] = {
    {Walk, "walk_civi", kGait},
    {Run, "run_civi", kGait},
    {Sprint, "sprint_panic", kGait},
    {Idle, "idle_stance", kLoop},
    {WalkStart, "walk_start", kRootMotion},
    {RunStopLeft, "run_stop", kFree | kRootMotion},
    {RunStopRight, "run_stopR", kFree | kRootMotion},
    {IdleFidget, "idle_hbhb", kLoop | kPartial},
    {IdleLookAround, "idle_hbhb", kLoop | kPartial},
    {IdleTired, "idle_tired", kLoop},
    {IdleArmed, "idle_armed", kLoop | kPartial},
    {IdleChat, "idle_chat", kLoop | kPartial},
    {IdleTaxi, "idle_taxi", kAction},
    {KoShotFront, "KO_shot_front", kPartial | kRootMotion | kFaceDown},
    {KoShotLeft, "KO_shot_front", kPartial | kRootMotion | kFaceDown},
    {KoShotBack, "KO_shot_front", kPartial | kRootMotion | kFaceDown},
    {KoShotRight, "KO_shot_front", kPartial | kRootMotion | kFaceDown},
    {KoShotFace, "KO_shot_face", kPartial | kRootMotion},
    {KoShotStomach, "KO_shot_stom", kPartial | kRootMotion | kFaceDown},
    {KoShotLeftArm, "KO_shot_arml", kPartial | kFaceDown},
    {KoShotRightArm, "KO_shot_armR", kPartial | kFaceDown},
    {KoShotLeftLeg, "KO_shot_legl", kPartial | kRootMotion},
    {KoShotRightLeg, "KO_shot_legR", kPartial | kRootMotion},
    {KoTumbleLeft, "BIKE_fall_off", kPartial},
    {KoTumbleRight, "BIKE_fall_off", kPartial},
    {KoSkidFront, "KO_skid_front", kPartial},
    {KoSpinRight, "KO_spin_R", kPartial},
    {KoSkidBack, "KO_skid_back", kPartial | kFaceDown},
    {KoSpinLeft, "KO_spin_L", kPartial},
    {ShotFront, "SHOT_partial", kAction | kKeepsSteps},
    {ShotLeft, "SHOT_leftP", kAction | kKeepsSteps},
    {ShotBack, "SHOT_partial", kAction | kKeepsSteps},
    {ShotRight, "SHOT_rightP", kAction | kKeepsSteps},
    {HitFront, "HIT_front", kAction | kRootMotion},
    {HitLeft, "HIT_L", kAction},
    {HitBack, "HIT_back", kAction | kRootMotion},
    {HitRight, "HIT_R", kAction},
    {FloorHit, "FLOOR_hit", kFree | kPartial},
    {HitWall, "HIT_wall", kAction | kRootMotion},
    {FloorHitFaceDown, "FLOOR_hit_f", kFree | kPartial | kFaceDown},
    {HitBehind, "HIT_behind", kAction},
    {FightIdle, "FIGHTIDLE", kLoop},
    {FightToIdle, "FIGHT2IDLE", kAction},
    {FightStepForward, "FIGHTsh_F", kAction | kRootMotion},
    {FightShove, "FIGHTppunch", kFree | kPartial | kKeepsSteps},
    {LeftHook, "l_hook", kAction | kRootMotion},
    {RightHook, "r_hook", kAction | kRootMotion},
    {Uppercut, "uppercut", kAction | kRootMotion},
    {Headbutt, "headbutt", kAction | kRootMotion},
    {FrontKick, "frontkick", kAction | kRootMotion},
    {Roundhouse, "roundhouse", kAction | kRootMotion},
    {HitByLeftHook, "hit_l_hook", kAction | kRootMotion},
    {HitByRightHook, "hit_r_hook", kAction | kRootMotion},
    {HitByUppercut, "hit_uppercut", kAction | kRootMotion},
    {HitByHeadbutt, "hit_headbutt", kAction | kRootMotion},
    {HitByFrontKick, "hit_frontkick", kAction | kRootMotion},
    {HitByRoundhouse, "hit_rhouse", kAction | kRootMotion},
    {Bomber, "bomber", kAction},
    {Punch, "punchR", kAction},
    {PartialPunch, "FIGHTppunch", kAction},
    {KickFloor, "KICK_floor", kAction},
    {ThrowUnderarm, "WEAPON_throwu", kAction},
    {FightStepBack, "FIGHTsh_back", kAction | kRootMotion},
    {CarJackedRight, "car_jackedRHS", kFree | kPartial},
    {CarJackedLowRight, "car_LjackedRHS", kFree | kPartial},
    {CarJackedLeft, "car_jackedLHS", kFree | kPartial},
    {CarJackedLowLeft, "car_LjackedLHS", kFree | kPartial},
    {CarQuickJack, "CAR_Qjack", kAction},
    {CarQuickJacked, "CAR_Qjacked", kFree | kPartial},
    {CarAlignLeft, "CAR_align_LHS", kAction},
    {CarAlignHighLeft, "CAR_alignHI_LHS", kAction},
    {CarOpenLeft, "CAR_open_LHS", kAction},
    {CarDoorLockedLeft, "CAR_doorlocked_LHS", kAction},
    {CarPullOutLeft, "CAR_pullout_LHS", kAction},
    {CarPullOutLowLeft, "CAR_pulloutL_LHS", kAction},
    {CarGetInLeft, "CAR_getin_LHS", kAction},
    {CarGetInLowLeft, "CAR_getinL_LHS", kAction},
    {CarCloseDoorLeft, "CAR_closedoor_LHS", kAction},
    {CarCloseDoorLowLeft, "CAR_closedoorL_LHS", kAction},
    {CarRollDoor, "CAR_rolldoor", kAction},
    {CarRollDoorLow, "CAR_rolldoorLO", kAction},
    {CarJumpInLeft, "CAR_jumpin_LHS", kAction},
    {CarGetOutLeft, "CAR_getout_LHS", kAction},
    {CarGetOutLowLeft, "CAR_getoutL_LHS", kAction},
    {CarCloseOutsideLeft, "CAR_close_LHS", kAction},
    {CarAlignRight, "CAR_align_RHS", kAction},
    {CarAlignHighRight, "CAR_alignHI_RHS", kAction},
    {CarOpenRight, "CAR_open_RHS", kAction},
    {CarDoorLockedRight, "CAR_doorlocked_RHS", kAction},
    {CarPullOutRight, "CAR_pullout_RHS", kAction},
    {CarPullOutLowRight, "CAR_pulloutL_RHS", kAction},
    {CarGetInRight, "CAR_getin_RHS", kAction},
    {CarGetInLowRight, "CAR_getinL_RHS", kAction},
    {CarCloseDoorRight, "CAR_closedoor_RHS", kAction},
    {CarCloseDoorLowRight, "CAR_closedoorL_RHS", kAction},
    {CarShuffle, "CAR_shuffle_RHS", kAction},
    {CarShuffleLow, "CAR_Lshuffle_RHS", kAction},
    {CarSit, "CAR_sit", kFree},
    {CarSitLow, "CAR_Lsit", kFree},
    {CarSitPassenger, "CAR_sitp", kFree},
    {CarSitPassengerLow, "CAR_sitpLO", kFree},
    {DriveLeft, "DRIVE_L", kFree | kPartial | kInVehicle},
    {DriveRight, "Drive_R", kFree | kPartial | kInVehicle},
    {DriveLowLeft, "Drive_LO_l", kFree | kPartial | kInVehicle},
    {DriveLowRight, "Drive_LO_R", kFree | kPartial | kInVehicle},
    {DriveByLeft, "Driveby_L", kFree | kPartial | kInVehicle},
    {DriveByRight, "Driveby_R", kFree | kPartial | kInVehicle},
    {DriveByLowLeft, "DrivebyL_L", kFree | kPartial | kInVehicle},
    {DriveByLowRight, "DrivebyL_R", kFree | kPartial | kInVehicle},
    {CarLookBack, "CAR_LB", kFree | kPartial | kInVehicle},
    {BoatDrive, "DRIVE_BOAT", kFree | kInVehicle},
    {BoatDriveLeft, "DRIVE_BOAT_L", kFree | kPartial | kInVehicle},
    {BoatDriveRight, "DRIVE_BOAT_R", kFree | kPartial | kInVehicle},
    {BoatLookBack, "DRIVE_BOAT_back", kFree | kPartial | kInVehicle},
    {BikePickUpRight, "BIKE_pickupR", kAction},
    {BikePickUpLeft, "BIKE_pickupL", kAction},
    {BikePullUpRight, "BIKE_pullupR", kAction},
    {BikePullUpLeft, "BIKE_pullupL", kAction},
    {BikeElbowRight, "BIKE_elbowR", kAction},
    {BikeElbowLeft, "BIKE_elbowL", kAction},
    {BikeFallOff, "BIKE_fall_off", kFree | kPartial | kRootMotion},
    {BikeFallBack, "BIKE_fallR", kFree | kPartial | kRootMotion},
    {CarGetOutRight, "CAR_getout_RHS", kAction},
    {CarGetOutLowRight, "CAR_getoutL_RHS", kAction},
    {CarCloseOutsideRight, "CAR_close_RHS", kAction},
    {CarWindowTalk, "car_windowtalk", kLoop | kPartial},
    {TrainGetIn, "TRAIN_getin", kFree},
    {TrainGetOut, "TRAIN_getout", kFree | kFadeAtEnd},
    {CarCrawlOutLeft, "CAR_crawloutRHS", kAction},
    {CarCrawlOutRight, "CAR_crawloutRHS", kAction},
    {CarRollOutLeft, "CAR_rollout_LHS", kFree | kPartial | kRootMotion | kSideways | kFaceDown},
    {CarRollOutRight, "CAR_rollout_RHS", kFree | kPartial | kRootMotion | kSideways | kFaceDown},
    {GetUp, "Getup", kAction | kRootMotion},
    {GetUpLeft, "Getup", kAction | kRootMotion},
    {GetUpRight, "Getup", kAction | kRootMotion},
    {GetUpFront, "Getup_front", kAction | kRootMotion},
    {JumpLaunch, "JUMP_launch", kAction | kRootMotion},
    {JumpGlide, "JUMP_glide", kFree | kPartial},
    {JumpLand, "JUMP_land", kAction | kRootMotion},
    {FallFall, "FALL_fall", kFree},
    {FallGlide, "FALL_glide", kFree | kPartial},
    {FallLand, "FALL_land", kAction | kRootMotion},
    {FallCollapse, "FALL_collapse", kLoop | kFree | kPartial | kRootMotion},
    {FallBack, "FALL_back", kFree | kPartial},
    {FallFront, "FALL_front", kFree | kPartial | kFaceDown},
    {EvadeStep, "EV_step", kAction | kRootMotion},
    {EvadeDive, "EV_dive", kPartial | kRootMotion | kFaceDown},
    {CommandoRoll, "commando_roll", kRootMotion | kFaceDown},
    {ScratchHead, "XPRESSscratch", kAction | kScripted},
    {RoadCross, "roadcross", kLoop | kPartial},
    {TurnAround, "TURN_180", kAction},
    {ArrestGun, "ARRESTgun", kPartial | kRootMotion},
    {Drown, "DROWN", kPartial},
    {DuckDown, "DUCK_down", kFree | kPartial},
    {DuckLow, "DUCK_low", kFree | kPartial},
    {WeaponCrouch, "WEAPON_crouch", kFree | kPartial},
    {RoadBlockShoot, "RBLOCK_Cshoot", kPlaying},
    {HandsUp, "handsup", kPartial | kRootMotion},
    {HandsCower, "handsCOWER", kAction | kRootMotion},
    {RudeSign, "rude_sign", kAction | kFree | kKeepsSteps},
    {PhoneIn, "PHONE_in", kAction},
    {PhoneOut, "PHONE_out", kAction},
    {PhoneTalk, "PHONE_talk", kLoop | kFree | kPartial},
    {SeatDown, "SEAT_down", kAction | kFree},
    {SeatUp, "SEAT_up", kAction | kFree},
    {SeatIdle, "SEAT_idle", kAction | kLoop | kFree},
    {SeatDownSpare, "SEAT_down", kAction | kFree},
    {CashMachine, "ATM", kAction | kFree},
    {Abseil, "abseil", kFree | kPartial},
};
// The right-hand clips have no suffix and the left-hand ones end in L, so VAN_open belongs to
// VanOpenRight and VAN_openL to VanOpenLeft.
constexpr AnimDesc kVan[] = {
    {VanOpenLeft, "VAN_openL", kAction}, {VanGetInLeft, "VAN_getinL", kAction}, {VanCloseLeft, "VAN_closeL", kAction},
    {VanGetOutLeft, "VAN_getoutL", kAction}, {VanOpenRight, "VAN_open", kAction}, {VanGetInRight, "VAN_getin", kAction},
    {VanCloseRight, "VAN_close", kAction}, {VanGetOutRight, "VAN_getout", kAction},
};
// Opening and getting in have a clip for each side, but there is one way out, CoachOut, which uses
// the clip COACH_outL.
constexpr AnimDesc kCoach[] = {
    {CoachOpenLeft, "COACH_opnL", kAction}, {CoachOpenRight, "COACH_opnR", kAction},
    {CoachInLeft, "COACH_inL", kAction}, {CoachInRight, "COACH_inR", kAction}, {CoachOut, "COACH_outL", kAction},
};
// The four bike tables list the same ids in the same order with the same flags, and differ only in
// the letter after BIKE in the clip names. A row added, moved or reflagged here needs the same
// change in the other three. BikeRide and BikePassenger are not partial and act as the base pose;
// the leans, pushes and drive-by rows go on top.
constexpr AnimDesc kBikeStandard[] = {
    {BikeRide, "BIKEs_Ride", kFree}, {BikeStill, "BIKEs_Still", kFree | kPartial | kInVehicle},
    {BikeLeanLeft, "BIKEs_Left", kPartial | kInVehicle}, {BikeLeanRight, "BIKEs_Right", kPartial | kInVehicle},
    {BikeLeanBack, "BIKEs_Back", kPartial | kInVehicle}, {BikeLeanForward, "BIKEs_Fwd", kPartial | kInVehicle},
    {BikePushBack, "BIKEs_pushes", kLoop | kFree | kPartial | kInVehicle}, {BikeJumpOnRight, "BIKEs_jumponR", kAction},
    {BikeJumpOnLeft, "BIKEs_jumponL", kAction}, {BikeKick, "BIKEs_kick", kAction}, {BikeHit, "BIKEs_hit", kAction},
    {BikeGetOffRight, "BIKEs_getoffRHS", kAction}, {BikeGetOffLeft, "BIKEs_getoffLHS", kAction},
    {BikeGetOffBack, "BIKEs_getoffBACK", kAction | kRootMotion},
    {BikeDriveByLeft, "BIKEs_drivebyLHS", kFree | kPartial | kInVehicle},
    {BikeDriveByRight, "BIKEs_drivebyRHS", kFree | kPartial | kInVehicle},
    {BikeDriveByFront, "BIKEs_drivebyFT", kFree | kPartial | kInVehicle},
    {BikePassenger, "BIKEs_passenger", kFree | kInVehicle},
};
// Follows kBikeStandard row by row with the prefix BIKEv.
constexpr AnimDesc kBikeScooter[] = {
    {BikeRide, "BIKEv_Ride", kFree}, {BikeStill, "BIKEv_Still", kFree | kPartial | kInVehicle},
    {BikeLeanLeft, "BIKEv_Left", kPartial | kInVehicle}, {BikeLeanRight, "BIKEv_Right", kPartial | kInVehicle},
    {BikeLeanBack, "BIKEv_Back", kPartial | kInVehicle}, {BikeLeanForward, "BIKEv_Fwd", kPartial | kInVehicle},
    {BikePushBack, "BIKEv_pushes", kLoop | kFree | kPartial | kInVehicle}, {BikeJumpOnRight, "BIKEv_jumponR", kAction},
    {BikeJumpOnLeft, "BIKEv_jumponL", kAction}, {BikeKick, "BIKEv_kick", kAction}, {BikeHit, "BIKEv_hit", kAction},
    {BikeGetOffRight, "BIKEv_getoffRHS", kAction}, {BikeGetOffLeft, "BIKEv_getoffLHS", kAction},
    {BikeGetOffBack, "BIKEv_getoffBACK", kAction | kRootMotion},
    {BikeDriveByLeft, "BIKEv_drivebyLHS", kFree | kPartial | kInVehicle},
    {BikeDriveByRight, "BIKEv_drivebyRHS", kFree | kPartial | kInVehicle},
    {BikeDriveByFront, "BIKEv_drivebyFT", kFree | kPartial | kInVehicle},
    {BikePassenger, "BIKEv_passenger", kFree | kInVehicle},
};
// Follows kBikeStandard row by row with the prefix BIKEh. The right-hand jump comes before the
// left-hand one, as in the other bike tables.
constexpr AnimDesc kBikeCruiser[] = {
    {BikeRide, "BIKEh_Ride", kFree}, {BikeStill, "BIKEh_Still", kFree | kPartial | kInVehicle},
    {BikeLeanLeft, "BIKEh_Left", kPartial | kInVehicle}, {BikeLeanRight, "BIKEh_Right", kPartial | kInVehicle},
    {BikeLeanBack, "BIKEh_Back", kPartial | kInVehicle}, {BikeLeanForward, "BIKEh_Fwd", kPartial | kInVehicle},
    {BikePushBack, "BIKEh_pushes", kLoop | kFree | kPartial | kInVehicle}, {BikeJumpOnRight, "BIKEh_jumponR", kAction},
    {BikeJumpOnLeft, "BIKEh_jumponL", kAction}, {BikeKick, "BIKEh_kick", kAction}, {BikeHit, "BIKEh_hit", kAction},
    {BikeGetOffRight, "BIKEh_getoffRHS", kAction}, {BikeGetOffLeft, "BIKEh_getoffLHS", kAction},
    {BikeGetOffBack, "BIKEh_getoffBACK", kAction | kRootMotion},
    {BikeDriveByLeft, "BIKEh_drivebyLHS", kFree | kPartial | kInVehicle},
    {BikeDriveByRight, "BIKEh_drivebyRHS", kFree | kPartial | kInVehicle},
    {BikeDriveByFront, "BIKEh_drivebyFT", kFree | kPartial | kInVehicle},
    {BikePassenger, "BIKEh_passenger", kFree | kInVehicle},
};
// Follows kBikeStandard row by row with the prefix BIKEd. BikeGetOffBack is the one get-off row
// with kRootMotion, here as in the others.
constexpr AnimDesc kBikeDirt[] = {
    {BikeRide, "BIKEd_Ride", kFree}, {BikeStill, "BIKEd_Still", kFree | kPartial | kInVehicle},
    {BikeLeanLeft, "BIKEd_Left", kPartial | kInVehicle}, {BikeLeanRight, "BIKEd_Right", kPartial | kInVehicle},
    {BikeLeanBack, "BIKEd_Back", kPartial | kInVehicle}, {BikeLeanForward, "BIKEd_Fwd", kPartial | kInVehicle},
    {BikePushBack, "BIKEd_pushes", kLoop | kFree | kPartial | kInVehicle}, {BikeJumpOnRight, "BIKEd_jumponR", kAction},
    {BikeJumpOnLeft, "BIKEd_jumponL", kAction}, {BikeKick, "BIKEd_kick", kAction}, {BikeHit, "BIKEd_hit", kAction},
    {BikeGetOffRight, "BIKEd_getoffRHS", kAction}, {BikeGetOffLeft, "BIKEd_getoffLHS", kAction},
    {BikeGetOffBack, "BIKEd_getoffBACK", kAction | kRootMotion},
    {BikeDriveByLeft, "BIKEd_drivebyLHS", kFree | kPartial | kInVehicle},
    {BikeDriveByRight, "BIKEd_drivebyRHS", kFree | kPartial | kInVehicle},
    {BikeDriveByFront, "BIKEd_drivebyFT", kFree | kPartial | kInVehicle},
    {BikePassenger, "BIKEd_passenger", kFree | kInVehicle},
};
// The weapon ids are slots whose names need not fit the clip: here the crouch-fire slot holds a
// kick to the floor and the reload slot a partial punch. All three clips also appear in kMan,
// whose group shares the second name "ped". There is no row for WeaponCrouchReload or
// WeaponSpecial.
constexpr AnimDesc kUnarmed[] = {
    {WeaponFire, "punchR", kAction}, {WeaponCrouchFire, "KICK_floor", kAction},
    {WeaponReload, "FIGHTppunch", kAction | kKeepsSteps},
};
// One clip, r_hook, fills three slots; only the WeaponSpecial row adds kRootMotion. The
// WeaponCrouchReload slot holds a looping fight stance without kPartial, so blending to it
// replaces the current stance instead of lying on top.
constexpr AnimDesc kScrewdriver[] = {
    {WeaponFire, "r_hook", kAction}, {WeaponCrouchFire, "r_hook", kAction},
    {WeaponReload, "FIGHTppunch", kAction | kKeepsSteps}, {WeaponCrouchReload, "FIGHTIDLE", kLoop},
    {WeaponSpecial, "r_hook", kAction | kRootMotion},
};
// Uses the slots as kScrewdriver does, with a clip of its own in each: three attacks, a partial
// attack that keeps footsteps, and a looping stance that is not partial.
constexpr AnimDesc kKnife[] = {
    {WeaponFire, "WEAPON_knife_1", kAction}, {WeaponCrouchFire, "WEAPON_knife_2", kAction},
    {WeaponReload, "knife_part", kAction | kKeepsSteps}, {WeaponCrouchReload, "WEAPON_knifeidle", kLoop},
    {WeaponSpecial, "WEAPON_knife_3", kAction | kRootMotion},
};
// WEAPON_bat_h is both the first attack and the looping, non-partial WeaponCrouchReload row, so
// the same motion acts once as an action and once as a stance. Unlike the knife's, the reload row
// does not have kKeepsSteps.
constexpr AnimDesc kBaseballBat[] = {
    {WeaponFire, "WEAPON_bat_h", kAction}, {WeaponCrouchFire, "WEAPON_bat_v", kAction},
    {WeaponReload, "BAT_PART", kAction}, {WeaponCrouchReload, "WEAPON_bat_h", kLoop},
    {WeaponSpecial, "WEAPON_golfclub", kAction},
};
// The same clips as kBaseballBat with two swapped: WEAPON_golfclub moves to WeaponCrouchFire and
// WEAPON_bat_v to WeaponSpecial. Both groups therefore name "baseball" as their second string in
// kGroups.
constexpr AnimDesc kGolfClub[] = {
    {WeaponFire, "WEAPON_bat_h", kAction}, {WeaponCrouchFire, "WEAPON_golfclub", kAction},
    {WeaponReload, "BAT_PART", kAction}, {WeaponCrouchReload, "WEAPON_bat_h", kLoop},
    {WeaponSpecial, "WEAPON_bat_v", kAction},
};
// Covers the attacks only. The gaits and the idle for carrying it are in kPedChainsaw and
// kPlayerChainsaw.
constexpr AnimDesc kChainsaw[] = {
    {WeaponFire, "WEAPON_csaw", kAction}, {WeaponCrouchFire, "WEAPON_csawlo", kAction},
    {WeaponReload, "csaw_part", kAction | kKeepsSteps},
};
// From here on the reload slots of the firearms hold real reloads, and these are plain actions
// without kKeepsSteps.
constexpr AnimDesc kPython[] = {
    {WeaponFire, "python_fire", kAction}, {WeaponCrouchFire, "python_crouchfire", kAction},
    {WeaponReload, "python_reload", kAction}, {WeaponCrouchReload, "python_crouchreload", kAction},
};
// Has the four slots of kPython and one more, WeaponSpecial.
constexpr AnimDesc kColt45[] = {
    {WeaponFire, "colt45_fire", kAction}, {WeaponCrouchFire, "colt45_crouchfire", kAction},
    {WeaponReload, "colt45_reload", kAction}, {WeaponCrouchReload, "colt45_crouchreload", kAction},
    {WeaponSpecial, "colt45_cop", kAction},
};
// Has no reload rows, so code that blends to WeaponReload must not count on finding one in this
// group.
constexpr AnimDesc kShotgun[] = {
    {WeaponFire, "shotgun_fire", kAction}, {WeaponCrouchFire, "shotgun_crouchfire", kAction},
};
// Has a reload, but none for crouching.
constexpr AnimDesc kStubbyShotgun[] = {
    {WeaponFire, "buddy_fire", kAction}, {WeaponCrouchFire, "buddy_crouchfire", kAction},
    {WeaponReload, "buddy_reload", kAction},
};
// Fills the standing and the crouching slots with separate clips, as kUzi and kRifle do.
constexpr AnimDesc kTec[] = {
    {WeaponFire, "TEC_fire", kAction}, {WeaponCrouchFire, "TEC_crouchfire", kAction},
    {WeaponReload, "TEC_reload", kAction}, {WeaponCrouchReload, "TEC_crouchreload", kAction},
};
// Same ids and flags as kTec.
constexpr AnimDesc kUzi[] = {
    {WeaponFire, "UZI_fire", kAction}, {WeaponCrouchFire, "UZI_crouchfire", kAction},
    {WeaponReload, "UZI_reload", kAction}, {WeaponCrouchReload, "UZI_crouchreload", kAction},
};
// Same ids and flags as kTec, but the clips say load where the others say reload.
constexpr AnimDesc kRifle[] = {
    {WeaponFire, "RIFLE_fire", kAction}, {WeaponCrouchFire, "RIFLE_crouchfire", kAction},
    {WeaponReload, "RIFLE_load", kAction}, {WeaponCrouchReload, "RIFLE_crouchload", kAction},
};
// The standing and the crouching slot share M60_fire. The second row is still needed, because a
// lookup goes by id and would otherwise find nothing for WeaponCrouchFire.
constexpr AnimDesc kM60[] = {
    {WeaponFire, "M60_fire", kAction}, {WeaponCrouchFire, "M60_fire", kAction}, {WeaponReload, "M60_reload", kAction},
};
// Repeats its firing clip for crouching in the same way as kM60.
constexpr AnimDesc kSniper[] = {
    {WeaponFire, "sniper_fire", kAction}, {WeaponCrouchFire, "sniper_fire", kAction},
    {WeaponReload, "sniper_reload", kAction},
};
// WeaponReload holds the start of the throw and WeaponFire the throw itself. WEAPON_throwu is also
// named in kMan, under ThrowUnderarm.
constexpr AnimDesc kGrenade[] = {
    {WeaponFire, "WEAPON_throw", kAction}, {WeaponCrouchFire, "WEAPON_throwu", kAction},
    {WeaponReload, "WEAPON_start_throw", kAction},
};
// Only the firing slot is filled; there is no crouching or reload row.
constexpr AnimDesc kFlame[] = {{WeaponFire, "FLAME_fire", kAction}};
// Shares the firing clip between both stances, like kM60.
constexpr AnimDesc kRocketLauncher[] = {
    {WeaponFire, "rocket_fire", kAction}, {WeaponCrouchFire, "rocket_fire", kAction},
    {WeaponReload, "rocket_reload", kAction},
};
// A group of one, under an id that no weapon table uses.
constexpr AnimDesc kMedic[] = {{FirstAid, "CPR", kAction}};
// Uses the id Pose, which kStoryPose uses too, so the group has to be given to tell the two clips
// apart.
constexpr AnimDesc kSunbathe[] = {{Pose, "bather", kLoop | kPartial}};
// These add kFree to kAction, which the ordinary weapon and door actions do not.
constexpr AnimDesc kPlayerIdles[] = {
    {PlayerIdleStretch, "stretch", kAction | kFree}, {PlayerIdleWatch, "time", kAction | kFree},
    {PlayerIdleShoulder, "shldr", kAction | kFree}, {PlayerIdleLeg, "strleg", kAction | kFree},
};
// Five rows loop; RiotChallenge and RiotRude do not and play through once.
constexpr AnimDesc kRiot[] = {
    {RiotAngry, "riot_angry", kAction | kLoop}, {RiotFurious, "riot_angry_b", kAction | kLoop},
    {RiotChant, "riot_chant", kAction | kLoop}, {RiotPunches, "riot_punches", kAction | kLoop},
    {RiotShout, "riot_shout", kAction | kLoop}, {RiotChallenge, "riot_challenge", kAction},
    {RiotRude, "riot_rude", kAction},
};
// StripE and StripG are the two rows that do not loop.
constexpr AnimDesc kStrip[] = {
    {StripA, "strip_A", kAction | kLoop}, {StripB, "strip_B", kAction | kLoop}, {StripC, "strip_C", kAction | kLoop},
    {StripD, "strip_D", kAction | kLoop}, {StripE, "strip_E", kAction}, {StripF, "strip_F", kAction | kLoop},
    {StripG, "strip_G", kAction},
};
// Same id and flags as kSunbathe with another clip.
constexpr AnimDesc kStoryPose[] = {{Pose, "watchman", kLoop | kPartial}};
// The player's tables have WalkStart besides the three gaits and Idle. WalkStart moves the root
// but is not part of the movement cycle, so StartCopy starts it instead of syncing it. IDLE_STANCE
// is written idle_stance in kMan under the same second name, so a lookup that heeded case would
// take them for two clips.
constexpr AnimDesc kPlayer[] = {
    {Walk, "walk_player", kGait}, {Run, "run_player", kGait}, {Sprint, "SPRINT_civi", kGait},
    {Idle, "IDLE_STANCE", kLoop}, {WalkStart, "walk_start", kRootMotion},
};
// Shares no clip with kPlayer; even the idle and the walk start have rocket versions.
constexpr AnimDesc kPlayerRocket[] = {
    {Walk, "walk_rocket", kGait}, {Run, "run_rocket", kGait}, {Sprint, "sprint_rocket", kGait},
    {Idle, "idle_rocket", kLoop}, {WalkStart, "walk_start_rocket", kRootMotion},
};
// Differs from kPlayer only in Run, which is run_1armed.
constexpr AnimDesc kPlayerOneHanded[] = {
    {Walk, "walk_player", kGait}, {Run, "run_1armed", kGait}, {Sprint, "SPRINT_civi", kGait},
    {Idle, "IDLE_STANCE", kLoop}, {WalkStart, "walk_start", kRootMotion},
};
// Here idle_armed is the stance itself and so is not partial. In kMan the same clip under
// IdleArmed is partial and lies over the ordinary idle.
constexpr AnimDesc kPlayerTwoHanded[] = {
    {Walk, "walk_armed", kGait}, {Run, "run_armed", kGait}, {Sprint, "playersprint_armed", kGait},
    {Idle, "idle_armed", kLoop}, {WalkStart, "walk_start_armed", kRootMotion},
};
// Row for row the same as kPlayerOneHanded, kept as a table of its own so that the two can differ.
// A change to one does not reach the other.
constexpr AnimDesc kPlayerBat[] = {
    {Walk, "walk_player", kGait}, {Run, "run_1armed", kGait}, {Sprint, "SPRINT_civi", kGait},
    {Idle, "IDLE_STANCE", kLoop}, {WalkStart, "walk_start", kRootMotion},
};
// Run and Sprint play the same clip, so sprinting looks like running in this group. The idle is
// shared with kPlayerChainsaw.
constexpr AnimDesc kPedChainsaw[] = {
    {Walk, "walk_aicsaw", kGait}, {Run, "run_aicsaw", kGait}, {Sprint, "run_aicsaw", kGait}, {Idle, "IDLE_csaw", kLoop},
    {WalkStart, "walk_start_aicsaw", kRootMotion},
};
// Unlike kPedChainsaw it has a sprint clip of its own, and its walk and run differ as well.
constexpr AnimDesc kPlayerChainsaw[] = {
    {Walk, "walk_csaw", kGait}, {Run, "run_csaw", kGait}, {Sprint, "sprint_csaw", kGait}, {Idle, "IDLE_csaw", kLoop},
    {WalkStart, "walk_start_csaw", kRootMotion},
};
// From here to kSkate the tables have no WalkStart row, so code must not expect one from these
// groups. Only the walk is special here; run, sprint and idle are the common ones.
constexpr AnimDesc kShuffle[] = {
    {Walk, "WALK_shuffle", kGait}, {Run, "RUN_civi", kGait}, {Sprint, "SPRINT_civi", kGait},
    {Idle, "IDLE_STANCE", kLoop},
};
// Takes run, sprint and idle from the common clips and changes the walk alone.
constexpr AnimDesc kOldMan[] = {
    {Walk, "walk_old", kGait}, {Run, "run_civi", kGait}, {Sprint, "sprint_civi", kGait}, {Idle, "idle_stance", kLoop},
};
// Has its own walk and run, with the common sprint and idle.
constexpr AnimDesc kGang1[] = {
    {Walk, "walk_gang1", kGait}, {Run, "run_gang1", kGait}, {Sprint, "sprint_civi", kGait},
    {Idle, "idle_stance", kLoop},
};
// Has its own walk but borrows run_gang1 from the table above, so a change to that clip shows in
// both groups.
constexpr AnimDesc kGang2[] = {
    {Walk, "walk_gang2", kGait}, {Run, "run_gang1", kGait}, {Sprint, "sprint_civi", kGait},
    {Idle, "idle_stance", kLoop},
};
// Sprints with woman_runpanic, the clip that most of the women's tables use as well.
constexpr AnimDesc kFatMan[] = {
    {Walk, "walk_fat", kGait}, {Run, "run_civi", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "idle_stance", kLoop},
};
// Same sprint and idle as kFatMan, with an older walk and run.
constexpr AnimDesc kOldFatMan[] = {
    {Walk, "walk_fatold", kGait}, {Run, "run_fatold", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "idle_stance", kLoop},
};
// The Walk slot holds a jogging clip, so whatever plays Walk for this group makes it jog.
constexpr AnimDesc kJogger[] = {
    {Walk, "JOG_maleA", kGait}, {Run, "run_civi", kGait}, {Sprint, "sprint_civi", kGait}, {Idle, "idle_stance", kLoop},
};
// The pattern for the women's tables below: they keep this run and idle and change the walk, and
// kShopping changes the sprint too.
constexpr AnimDesc kWoman[] = {
    {Walk, "woman_walknorm", kGait}, {Run, "woman_run", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "woman_idlestance", kLoop},
};
// Sprint repeats woman_run, where kWoman has woman_runpanic.
constexpr AnimDesc kShopping[] = {
    {Walk, "woman_walkshop", kGait}, {Run, "woman_run", kGait}, {Sprint, "woman_run", kGait},
    {Idle, "woman_idlestance", kLoop},
};
// Differs from kWoman in the walk only.
constexpr AnimDesc kBusyWoman[] = {
    {Walk, "woman_walkbusy", kGait}, {Run, "woman_run", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "woman_idlestance", kLoop},
};
// Differs from kWoman in the walk only.
constexpr AnimDesc kSexyWoman[] = {
    {Walk, "woman_walksexy", kGait}, {Run, "woman_run", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "woman_idlestance", kLoop},
};
// Differs from kWoman in the walk only, and takes that from kFatMan: both name walk_fat.
constexpr AnimDesc kFatWoman[] = {
    {Walk, "walk_fat", kGait}, {Run, "woman_run", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "woman_idlestance", kLoop},
};
// Differs from kWoman in the walk only.
constexpr AnimDesc kOldWoman[] = {
    {Walk, "woman_walkold", kGait}, {Run, "woman_run", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "woman_idlestance", kLoop},
};
// Puts a jogging clip in the Walk slot as kJogger does, though a different one, and keeps the rest
// of kWoman.
constexpr AnimDesc kJogWoman[] = {
    {Walk, "JOG_maleB", kGait}, {Run, "woman_run", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "woman_idlestance", kLoop},
};
// Even Walk is a run here: it plays run_fatold, which kOldFatMan has under Run. Run and Sprint
// both play woman_runpanic.
constexpr AnimDesc kPanicChunky[] = {
    {Walk, "run_fatold", kGait}, {Run, "woman_runpanic", kGait}, {Sprint, "woman_runpanic", kGait},
    {Idle, "idle_stance", kLoop},
};
// Each gait slot holds a faster clip than its id says: Walk plays skate_run, and Run and Sprint
// both play skate_sprint. This is the one gait table whose group does not name "ped" as its second
// string.
constexpr AnimDesc kSkate[] = {
    {Walk, "skate_run", kGait}, {Run, "skate_sprint", kGait}, {Sprint, "skate_sprint", kGait},
    {Idle, "skate_idle", kLoop},
};
// Sprint falls back on run_back. The idle is that of kPlayer, so stopping looks the same whichever
// way the player moved.
constexpr AnimDesc kPlayerBack[] = {
    {Walk, "walk_back", kGait}, {Run, "run_back", kGait}, {Sprint, "run_back", kGait}, {Idle, "IDLE_STANCE", kLoop},
    {WalkStart, "walk_start_back", kRootMotion},
};
// Adds kSideways to the gaits and to WalkStart, but not to Idle, which does not travel. Sprint
// falls back on the run clip, as in kPlayerBack.
constexpr AnimDesc kPlayerLeft[] = {
    {Walk, "walk_left", kGait | kSideways}, {Run, "run_left", kGait | kSideways},
    {Sprint, "run_left", kGait | kSideways}, {Idle, "IDLE_STANCE", kLoop},
    {WalkStart, "walk_start_left", kRootMotion | kSideways},
};
// Mirrors kPlayerLeft: same ids and flags with the right-hand clips, so flag changes belong in
// both.
constexpr AnimDesc kPlayerRight[] = {
    {Walk, "walk_right", kGait | kSideways}, {Run, "run_right", kGait | kSideways},
    {Sprint, "run_right", kGait | kSideways}, {Idle, "IDLE_STANCE", kLoop},
    {WalkStart, "walk_start_right", kRootMotion | kSideways},
};
// The rocket counterpart of kPlayerBack, with idle_rocket as its idle. The walk start is spelt
// walkst here, not walk_start as in kPlayerRocket.
constexpr AnimDesc kRocketBack[] = {
    {Walk, "walk_rocket_back", kGait}, {Run, "run_rocket_back", kGait}, {Sprint, "run_rocket_back", kGait},
    {Idle, "idle_rocket", kLoop}, {WalkStart, "walkst_rocket_back", kRootMotion},
};
// Same ids and flags as kPlayerLeft with the rocket clips.
constexpr AnimDesc kRocketLeft[] = {
    {Walk, "walk_rocket_left", kGait | kSideways}, {Run, "run_rocket_left", kGait | kSideways},
    {Sprint, "run_rocket_left", kGait | kSideways}, {Idle, "idle_rocket", kLoop},
    {WalkStart, "walkst_rocket_left", kRootMotion | kSideways},
};
// Mirrors kRocketLeft; the two should keep the same flags.
constexpr AnimDesc kRocketRight[] = {
    {Walk, "walk_rocket_right", kGait | kSideways}, {Run, "run_rocket_right", kGait | kSideways},
    {Sprint, "run_rocket_right", kGait | kSideways}, {Idle, "idle_rocket", kLoop},
    {WalkStart, "walkst_rocket_right", kRootMotion | kSideways},
};
// Neither row has kFadeAtEnd, so both are meant to be replaced from outside. As both are partial,
// BlendAssoc to NoteLoop fades NoteStart out while the loop comes in.
constexpr AnimDesc kNote[] = {
    {NoteStart, "MPNote", kPartial | kScripted}, {NoteLoop, "MPNoteloop", kLoop | kPartial | kScripted},
};
// All rows are scripted actions with the same flags. IDLE_chat2 is not the idle_chat that kMan
// plays under IdleChat.
constexpr AnimDesc kGestures[] = {
    {GestureLook, "IDLE_look", kAction | kScripted}, {GestureNo, "IDLE_no", kAction | kScripted},
    {GestureYes, "IDLE_yes", kAction | kScripted}, {GestureChat, "IDLE_chat2", kAction | kScripted},
    {GestureCough, "IDLE_cough", kAction | kScripted}, {GestureGiggle, "IDLE_giggle_female", kAction | kScripted},
    {GestureToughChat, "IDLE_tough_chat", kAction | kScripted},
    {GesturePhoneTalk, "IDLE_cell_talk", kAction | kScripted},
};
// The story tables share one run of ids, counted from FirstStoryAnim across the groups, so that no
// two of them use the same id. That matters because BlendAssoc tells associations on a target
// apart by id alone.
constexpr AnimDesc kStoryA[] = {{FirstStoryAnim, "ansa_talk", kAction | kScripted}};
// Has an id by name instead of an offset. It is partial without kFadeAtEnd, unlike the talking and
// pointing rows.
constexpr AnimDesc kStoryB[] = {{HeldStoryAnim, "bodil_slump", kFree | kPartial | kScripted}};
// Offsets are written by hand and go on from table to table: 2 and 3 here, then 4 in kStoryD.
// Inserting a row means moving every later offset up by one.
constexpr AnimDesc kStoryC[] = {
    {FirstStoryAnim + 2, "corvin_talk", kAction | kScripted}, {FirstStoryAnim + 3, "corvin_point", kAction | kScripted},
};
constexpr AnimDesc kStoryD[] = {{FirstStoryAnim + 4, "dagny_talk", kAction | kScripted}};
// Takes offsets 5 and 6.
constexpr AnimDesc kStoryE[] = {
    {FirstStoryAnim + 5, "eskil_talk", kAction | kScripted}, {FirstStoryAnim + 6, "eskil_point", kAction | kScripted},
};
constexpr AnimDesc kStoryF[] = {
    {FirstStoryAnim + 7, "frida_talk", kAction | kScripted}, {FirstStoryAnim + 8, "frida_point", kAction | kScripted},
};
constexpr AnimDesc kStoryG[] = {{FirstStoryAnim + 9, "gorm_talk", kAction | kScripted}};
// The longest of the offset tables, with 10 to 13; kStoryI goes on at 14.
constexpr AnimDesc kStoryH[] = {
    {FirstStoryAnim + 10, "hedda_talk", kAction | kScripted}, {FirstStoryAnim + 11, "hedda_point", kAction | kScripted},
    {FirstStoryAnim + 12, "hedda_shrug", kAction | kScripted},
    {FirstStoryAnim + 13, "hedda_argue", kAction | kScripted},
};
// Takes offsets 14 to 16.
constexpr AnimDesc kStoryI[] = {
    {FirstStoryAnim + 14, "ivar_talk", kAction | kScripted}, {FirstStoryAnim + 15, "ivar_point", kAction | kScripted},
    {FirstStoryAnim + 16, "ivar_shrug", kAction | kScripted},
};
constexpr AnimDesc kStoryJ[] = {{FirstStoryAnim + 17, "jorun_talk", kAction | kScripted}};
constexpr AnimDesc kStoryK[] = {
    {FirstStoryAnim + 18, "ketil_talk", kAction | kScripted}, {FirstStoryAnim + 19, "ketil_point", kAction | kScripted},
};
// The last row, at offset 22, is a wait and so has no kFadeAtEnd, while the two before it are
// ordinary actions.
constexpr AnimDesc kStoryL[] = {
    {FirstStoryAnim + 20, "liv_talk", kAction | kScripted}, {FirstStoryAnim + 21, "liv_point", kAction | kScripted},
    {FirstStoryAnim + 22, "liv_wait", kPartial | kScripted},
};
constexpr AnimDesc kStoryM[] = {
    {FirstStoryAnim + 23, "mads_talk", kAction | kScripted}, {FirstStoryAnim + 24, "mads_point", kAction | kScripted},
};
constexpr AnimDesc kStoryN[] = {
    {FirstStoryAnim + 25, "nanna_talk", kAction | kScripted}, {FirstStoryAnim + 26, "nanna_point", kAction | kScripted},
};
constexpr AnimDesc kStoryO[] = {{FirstStoryAnim + 27, "orm_talk", kAction | kScripted}};
constexpr AnimDesc kStoryP[] = {{FirstStoryAnim + 28, "petra_talk", kAction | kScripted}};
constexpr AnimDesc kStoryQ[] = {
    {FirstStoryAnim + 29, "quill_talk", kAction | kScripted}, {FirstStoryAnim + 30, "quill_point", kAction | kScripted},
};
// Ends the counted offsets with 31 to 33. The table after it uses LastStoryAnim by name.
constexpr AnimDesc kStoryR[] = {
    {FirstStoryAnim + 31, "runa_talk", kAction | kScripted}, {FirstStoryAnim + 32, "runa_point", kAction | kScripted},
    {FirstStoryAnim + 33, "runa_shrug", kAction | kScripted},
};
// The end of the run goes by its enum name, so a row added to the run must also leave this id the
// last.
constexpr AnimDesc kStoryS[] = {{LastStoryAnim, "sten_talk", kAction | kScripted}};
// The clip numbers run against the order of the rows: tourist3 comes first and tourist1 last.
constexpr AnimDesc kTourist[] = {
    {TouristPoint, "tourist3", kAction | kScripted}, {TouristLook, "tourist2", kAction | kScripted},
    {TouristPhoto, "tourist1", kAction | kScripted},
};
// Has an id of its own outside the counted run, as kStoryU does, so the offsets above do not
// affect it.
constexpr AnimDesc kStoryT[] = {{StoryTAnim, "tove_talk", kAction | kScripted}};
constexpr AnimDesc kStoryU[] = {{StoryUAnim, "ulf_talk", kAction | kScripted}};

// A row holds two names and its list, but no group id, so its position is all that identifies it.
// Insert, remove or move a row only together with the matching AnimGroupId. One row too many fails
// to compile, but one too few leaves an empty last row without an error. The first name is unique;
// the second may repeat, as with "ped", or "baseball" for both bat and golf club.
constexpr AnimGroupDesc kGroups[kNumAnimGroups] = {
    {"man", "ped", kMan},
    {"van", "van", kVan},
    {"coach", "coach", kCoach},
    {"bikes", "bikes", kBikeStandard},
    {"bikev", "bikev", kBikeScooter},
    {"bikeh", "bikeh", kBikeCruiser},
    {"biked", "biked", kBikeDirt},
    {"unarmed", "ped", kUnarmed},
    {"screwdrv", "ped", kScrewdriver},
    {"knife", "knife", kKnife},
    {"baseball", "baseball", kBaseballBat},
    {"golfclub", "baseball", kGolfClub},
    {"chainsaw", "chainsaw", kChainsaw},
    {"python", "python", kPython},
    {"colt45", "colt45", kColt45},
    {"shotgun", "shotgun", kShotgun},
    {"buddy", "buddy", kStubbyShotgun},
    {"tec", "tec", kTec},
    {"uzi", "uzi", kUzi},
    {"rifle", "rifle", kRifle},
    {"m60", "m60", kM60},
    {"sniper", "sniper", kSniper},
    {"grenade", "grenade", kGrenade},
    {"flame", "flame", kFlame},
    {"rocketla", "rocketla", kRocketLauncher},
    {"medic", "medic", kMedic},
    {"sunbathe", "sunbathe", kSunbathe},
    {"playidles", "playidles", kPlayerIdles},
    {"riot", "riot", kRiot},
    {"strip", "strip", kStrip},
    {"watchman", "watchman", kStoryPose},
    {"player", "ped", kPlayer},
    {"playerrocket", "ped", kPlayerRocket},
    {"player1armed", "ped", kPlayerOneHanded},
    {"player2armed", "ped", kPlayerTwoHanded},
    {"playerBBBat", "ped", kPlayerBat},
    {"aicsaw2", "ped", kPedChainsaw},
    {"playercsaw", "ped", kPlayerChainsaw},
    {"shuffle", "ped", kShuffle},
    {"oldman", "ped", kOldMan},
    {"gang1", "ped", kGang1},
    {"gang2", "ped", kGang2},
    {"fatman", "ped", kFatMan},
    {"oldfatman", "ped", kOldFatMan},
    {"jogger", "ped", kJogger},
    {"woman", "ped", kWoman},
    {"shopping", "ped", kShopping},
    {"busywoman", "ped", kBusyWoman},
    {"sexywoman", "ped", kSexyWoman},
    {"fatwoman", "ped", kFatWoman},
    {"oldwoman", "ped", kOldWoman},
    {"jogwoman", "ped", kJogWoman},
    {"panicchunky", "ped", kPanicChunky},
    {"skate", "skate", kSkate},
    {"playerback", "ped", kPlayerBack},
    {"playerleft", "ped", kPlayerLeft},
    {"playerright", "ped", kPlayerRight},
    {"rocketback", "ped", kRocketBack},
    {"rocketleft", "ped", kRocketLeft},
    {"rocketright", "ped", kRocketRight},
    {"MPNote", "MPNote", kNote},
    {"CS_MISC", "CS_MISC", kGestures},
    {"ansa", "ansa", kStoryA},
    {"bodil", "bodil", kStoryB},
    {"corvin", "corvin", kStoryC},
    {"dagny", "dagny", kStoryD},
    {"eskil", "eskil", kStoryE},
    {"frida", "frida", kStoryF},
    {"gorm", "gorm", kStoryG},
    {"hedda", "hedda", kStoryH},
    {"ivar", "ivar", kStoryI},
    {"jorun", "jorun", kStoryJ},
    {"ketil", "ketil", kStoryK},
    {"liv", "liv", kStoryL},
    {"mads", "mads", kStoryM},
    {"nanna", "nanna", kStoryN},
    {"orm", "orm", kStoryO},
    {"petra", "petra", kStoryP},
    {"quill", "quill", kStoryQ},
    {"runa", "runa", kStoryR},
    {"sten", "sten", kStoryS},
    {"TOURIST", "TOURIST", kTourist},
    {"tove", "tove", kStoryT},
    {"ulf", "ulf", kStoryU},
};
// clang-format on

} // namespace

// The size is part of the return type, so a caller gets exactly one row for each group, and a
// table of another size would not convert.
std::span<const AnimGroupDesc, kNumAnimGroups> GetAnimGroupTable() {
    // The table has static storage, so the view and the lists it leads to stay valid for the whole
    // run.
    return kGroups;
}
