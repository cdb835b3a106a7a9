// A carriage: placed on its track from its train's distance, with sliding doors, lights and the
// name of the next station for the passenger.
#include "vehicles/Train.h"

#include "audio/SoundFrontEnd.h"
#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/MathUtil.h"
#include "control/Pad.h"
#include "control/camera/Camera.h"
#include "effects/OwnerKey.h"
#include "effects/sky/CoronaList.h"
#include "frontend/hud/HudRenderer.h"
#include "frontend/menus/Options.h"
#include "frontend/text/Text.h"
#include "frontend/text/TextPrinter.h"
#include "peds/Ped.h"
#include "peds/player/PlayerInfo.h"
#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/ElementGroupModelInfo.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "vehicles/HandlingTable.h"
#include "vehicles/path/PathFile.h"
#include "vehicles/path/PathMotion.h"
#include "world/collision/CollisionModel.h"

#include <cmath>

namespace {

// Moves one carriage along its closed track from the distance and speed that the train system
// holds for its train. Each step finds the rear point, places the body between it and a front
// point one length on, and derives from the speed whether the carriage is moving or stopped. The
// door cycle, the choice of model and the waking of entities ahead read the state set by that
// placement, so they come after it. The station message for the player's carriage and the lights
// work from the same track and matrix.
constexpr float kCarriageLength = 20.0f; ///< From the rear point to the front point on the track.
constexpr float kMass = 100000000.0f;
constexpr float kAirResistance = 0.9994f;
constexpr float kElasticity = 0.05f;
constexpr float kDoorSlide = 0.8f;
constexpr uint32_t kDoorMoveMs = 1000;
constexpr float kStoppedSpeed = 0.001f;
// Compared with a squared length, which saves the square root.
constexpr float kFarSquared = 62500.0f; ///< 250 units.
constexpr uint32_t kFarStepEvery = 16;
constexpr float kRumbleSpeed = 0.0001f;
constexpr float kRumbleHeight = 15.0f;

// The station message.
constexpr float kStationReach = 15.0f;
constexpr float kNoStation = 99999.9f;
constexpr float kNextWindow = 300.0f;
constexpr float kCurrentWindow = 30.0f;

// The lights.
constexpr int kLeftHeadKey = 10;
constexpr int kRightHeadKey = 11;
constexpr int kLeftTailKey = 12;
constexpr int kRightTailKey = 13;
constexpr float kLightDistance = 80.0f;
constexpr float kLightNearBias = 1.5f;
constexpr float kFlareDistance = 35.0f;
constexpr uint8_t kNoFlare = 0;
constexpr uint8_t kLampFlare = 2; ///< The second flare set, seen when a lamp points at the camera.

// Null when there is no train system or when its track is absent. TrainDistance and TrainSpeed use
// the system without a test, so call them only after this has returned a track.
const TrainTrack* TrackOf(const CTrain& carriage) {
    const TrainSystem* system = CTrain::GetSystem();
    if (system == nullptr) {
        return nullptr;
    }
    return carriage.onTrackB ? system->trackB.get() : system->trackA.get();
}

float TrainDistance(const CTrain& carriage) {
    const TrainSystem& system = *CTrain::GetSystem();
    const auto train = static_cast<size_t>(carriage.trainIndex);
    return carriage.onTrackB ? system.distanceB.at(train) : system.distanceA.at(train);
}

float TrainSpeed(const CTrain& carriage) {
    const TrainSystem& system = *CTrain::GetSystem();
    const auto train = static_cast<size_t>(carriage.trainIndex);
    return carriage.onTrackB ? system.speedB.at(train) : system.speedA.at(train);
}

/// Where the track lies at a distance, walking on from `segment`.
struct TrackWalk {
    const TrainTrack& track;

    float SegmentStart(int segment) const { return track.points[static_cast<size_t>(segment)].distanceFromStart; }
    // The last stretch has no following point and ends at the loop's length, where the track meets
    // point 0 again.
    float SegmentEnd(int segment) const {
        return segment + 1 < track.pointCount ? track.points[static_cast<size_t>(segment + 1)].distanceFromStart
                                              : track.loopLength;
    }
    bool Holds(int segment, float distance) const {
        return distance >= SegmentStart(segment) && distance <= SegmentEnd(segment);
    }
    /// At most one lap: a distance off the loop keeps the stretch it started from.
    int Find(float distance, int segment) const {
        for (int step = 0; step < track.pointCount && !Holds(segment, distance); ++step) {
            segment = segment + 1 < track.pointCount ? segment + 1 : 0;
        }
        return segment;
    }
    CVector PointAt(int segment, float distance) const {
        const CVector& from = track.points[static_cast<size_t>(segment)].position;
        const int next = segment + 1 < track.pointCount ? segment + 1 : 0;
        const CVector& to = track.points[static_cast<size_t>(next)].position;
        float span = SegmentEnd(segment) - SegmentStart(segment);
        // When the end distance is smaller than the start, the stretch is taken to run across the
        // end of the loop, and one lap is added.
        if (span < 0.0f) {
            span += track.loopLength;
        }
        const float fraction = span > 0.0f ? (distance - SegmentStart(segment)) / span : 0.0f;
        return from + (to - from) * fraction;
    }
};

// Sets the printer state it depends on, since the printer is shared. Spanish gets narrower
// letters.
void PrintStationMessage(const TextChar* prefix, const TextChar* name) {
    std::u16string text(prefix);
    text += u' ';
    text += name;
    CTextPrinter::SetJustifyOff();
    CTextPrinter::SetPropOn();
    CTextPrinter::SetBackgroundOff();
    CTextPrinter::SetScale(gOptions.language == GameLanguage::Spanish ? 0.36f : 0.45f, 0.7392f);
    CTextPrinter::SetWrapX(480.0f);
    CTextPrinter::SetRightJustifyOn();
    CTextPrinter::SetRightJustifyWrap(0.0f);
    CTextPrinter::SetBackgroundOnlyTextOff();
    CTextPrinter::SetDropShadowPosition(2);
    CTextPrinter::SetDropColour({0, 0, 0, 255});
    CTextPrinter::SetFontStyle(FontStyle::Heading);
    CTextPrinter::SetColour({220, 220, 220, 255});
    CTextPrinter::PrintStringFromBottom(text.c_str(), 470.0f, 268.0f);
}

void ShowStationMessage(const CTrain& carriage, const TrainTrack& track, float rear) {
    const std::span<const TrainStation> stations = CTrain::StationsOf(carriage.onTrackB);
    // Stations are looked up from the start of the current stretch, not from the exact place of
    // the carriage. The answer therefore changes only when the carriage enters another stretch.
    const float d = track.points[static_cast<size_t>(carriage.trackSegment)].distanceFromStart;
    int next = -1;
    float nearest = kNoStation;
    float reference = 0.0f;
    for (size_t k = 0; k < stations.size(); ++k) {
        float c = stations[k].distance + kStationReach;
        // Once the first station is behind, it is counted about one lap further on, so that it can
        // follow the last one. With it at 100 and the last track point at 1990, it is looked for
        // at 100 + 1 + 1990 = 2091.
        if (k == 0 && d > stations[0].distance) {
            c = stations[0].distance + 1.0f + track.points.back().distanceFromStart;
        }
        const float ahead = c - d;
        if (ahead > 0.0f && ahead < nearest) {
            nearest = ahead;
            next = static_cast<int>(k);
            reference = c;
        }
    }
    // No station ahead, or no stations at all, means no message; the lines below need a valid
    // index.
    if (next < 0) {
        return;
    }
    const float previous = stations[next == 0 ? stations.size() - 1 : static_cast<size_t>(next - 1)].distance;
    const float v = rear + kStationReach;
    // Halfway between the previous station and the coming one. With stations at 100 and 900 the
    // reference is 915 and the middle 507.5.
    const float middle = (previous + reference) / 2.0f;
    const TextChar* name = CText::LookupGlobal(stations[static_cast<size_t>(next)].nameKey);
    // In that example the next station is announced while v is between 207.5 and 507.5, and the
    // current one between 885 and 915, which is the rear point between 870 and 900. Outside both
    // windows nothing is printed.
    if (v > middle - kNextWindow && v < middle) {
        PrintStationMessage(CText::LookupGlobal("TRA_NEX"), name);
    } else if (v > reference - kCurrentWindow && v < reference) {
        PrintStationMessage(CText::LookupGlobal("TRA_CUR"), name);
    }
}

bool ZoneNameShowing() {
    return CHudRenderer::zone.state != HudNameState::Off;
}

// One cycle per stop: closed, opening, open, closing. PlaceOnTrack must run first in the step, as
// it sets isStopped and, while the train moves, enables the doors again. Opening is not broken off
// when the train leaves early; the doors open fully and then begin to close.
void StepDoors(CTrain& carriage) {
    if (!carriage.doorsEnabled) {
        return;
    }
    const uint32_t now = CFrameTimer::gameTime;
    switch (carriage.doorState) {
    case eTrainDoorState::Closed:
        if (carriage.isStopped) {
            carriage.doorEndTime = now + kDoorMoveMs;
            carriage.doorState = eTrainDoorState::Opening;
            CSoundFrontEnd::AddEntityEvent(carriage.audioHandle, eSoundEvent::TrainDoorsOpen);
        }
        break;
    case eTrainDoorState::Opening:
        if (now < carriage.doorEndTime) {
            // The comparison above keeps this unsigned subtraction from wrapping. The factor 0.001
            // belongs to a kDoorMoveMs of 1000, so the two change together: 250 ms before the end
            // the doors are 0.75 open here and 0.25 open when closing.
            carriage.OpenDoors(1.0f - static_cast<float>(carriage.doorEndTime - now) * 0.001f);
        } else {
            carriage.OpenDoors(1.0f);
            carriage.doorState = eTrainDoorState::Open;
        }
        break;
    case eTrainDoorState::Open:
        if (!carriage.isStopped) {
            carriage.doorEndTime = now + kDoorMoveMs;
            carriage.doorState = eTrainDoorState::Closing;
            CSoundFrontEnd::AddEntityEvent(carriage.audioHandle, eSoundEvent::TrainDoorsClose);
        }
        break;
    case eTrainDoorState::Closing:
        if (now < carriage.doorEndTime) {
            carriage.OpenDoors(static_cast<float>(carriage.doorEndTime - now) * 0.001f);
        } else {
            carriage.OpenDoors(0.0f);
            carriage.doorState = eTrainDoorState::Closed;
            // The finished cycle switches itself off; the next step with the train moving switches
            // it on for the next stop.
            carriage.doorsEnabled = false;
        }
        break;
    }
}

void KeepModel(CTrain& carriage) {
    // A far carriage gives up its instance but still moves along the track, so it is in the right
    // place when the model comes back.
    if (carriage.isFar) {
        if (carriage.renderObject != nullptr) {
            carriage.DestroyInstance();
        }
        return;
    }
    KeepFixedModel(carriage, FixedModel::Train);
}

void PushAhead(CTrain& carriage) {
    // Only a moving carriage with head lights does this, since it is the one that meets things
    // first.
    if (!carriage.hasHeadLights || carriage.status != EntityStatus::TrainMoving) {
        return;
    }
    const CCollisionModel* model = CModelInfoStore::Get(carriage.modelIndex)->GetColModel();
    const float front = model != nullptr ? model->boundingBox.max.y : 0.0f;
    // Where the nose will be one step from now: the body's front edge plus this step's movement.
    // With a front of 10, a movement of 0.5 and a time step of 1, that is 10.5 ahead of the
    // centre. Without a collision model the front is 0 and the point starts from the centre.
    const CVector w =
        carriage.GetPosition() + carriage.GetForward() * front + carriage.moveSpeed * CFrameTimer::timeStep;
    MarkEntitiesAhead(carriage, w.XY(), true);
}

// Expects trackSegment to hold the rear distance already, as UpdateControl arranges, because the
// rear point is read from it without a search.
void PlaceOnTrack(CTrain& carriage, const TrainTrack& track, float rear) {
    const TrackWalk walk{track};
    const CVector rearPoint = walk.PointAt(carriage.trackSegment, rear);
    float front = rear + kCarriageLength;
    // One subtraction is enough, since the rear lies within the loop: on a loop of 2000 a rear at
    // 1990 puts the front at 10.
    if (front > track.loopLength) {
        front -= track.loopLength;
    }
    const int frontSegment = walk.Find(front, carriage.trackSegment);
    const CVector frontPoint = walk.PointAt(frontSegment, front);
    carriage.matrix = PlacementBetween(rearPoint, frontPoint);
    const float speed = TrainSpeed(carriage);
    // Taken from the matrix just built, so that the movement follows the new heading. Speeds are
    // stored per second and used per sixtieth of a second.
    carriage.moveSpeed = carriage.GetForward() * (speed / 60.0f);
    carriage.turnSpeed = {};
    carriage.currentSpeed = speed / 60.0f;
    if (speed > kStoppedSpeed) {
        carriage.status = EntityStatus::TrainMoving;
        carriage.doorsEnabled = true;
        carriage.isStopped = false;
    } else {
        carriage.status = EntityStatus::TrainStopped;
        carriage.isStopped = true;
    }
    // Measured on the ground plane, ignoring height. UpdateControl reads it in the next frame to
    // decide whether to skip, and KeepModel in this one.
    carriage.isFar = (frontPoint - gCamera.GetPosition()).LengthSquared2D() >= kFarSquared;
}

void RegisterLight(OwnerKey key, const CVector& point, RgbaColour colour, float size, uint8_t flare) {
    CCoronaList::RegisterCorona({.owner = key,
                                 .colour = colour,
                                 .position = point,
                                 .flareType = flare,
                                 .size = size,
                                 .drawDistance = kLightDistance,
                                 .nearBias = kLightNearBias,
                                 .reflection = true,
                                 .trail = true},
                                CoronaTexture::Round);
}

} // namespace

CTrain::CTrain(int model, eVehicleCreationType creation) : CVehicle(eVehicleType::Train, creation) {
    doors[0] = {};
    doors[1] = {};
    doors[0].posMin = 0.0f;
    doors[0].posMax = kDoorSlide;
    doors[1].posMin = 0.0f;
    // Negative, so the second door slides the opposite way from the first for the same ratio.
    doors[1].posMax = -kDoorSlide;
    handling = HandlingOfModel(model);
    // Inside a constructor this reaches CTrain's own SetModelIndex, so the part frames are filled
    // here too.
    SetModelIndex(model);
    mass = kMass;
    turnMass = kMass;
    airResistance = kAirResistance;
    elasticity = kElasticity;
    doorsEnabled = true;
    isStopped = false;
    onTrackB = false;
    maxPassengers = kNumSeats;
    doorEndTime = CFrameTimer::gameTime;
    doorState = eTrainDoorState::Closed;
    status = EntityStatus::TrainMoving;
    flags.Set(EntityFlag::Collidable);
}

void CTrain::SetModelIndex(int index) {
    CVehicle::SetModelIndex(index);
    // Cleared first, so that a part absent from the new model doesn't keep a pointer to a frame of
    // the old one.
    partFrames.fill(nullptr);
    FillFrameArrayById(GetElementGroup(), partFrames);
}

// The order matters: the stretch is found before the message and the placement that read it, and
// the doors, the model and the push follow the placement.
void CTrain::UpdateControl() {
    const TrainTrack* track = TrackOf(*this);
    if (IsTransportFrozen() || track == nullptr || track->pointCount == 0) {
        return;
    }
    // A far carriage moves in one frame of 16, and adding its index keeps neighbours from sharing
    // that frame. As isFar is refreshed only in the frames that run, a carriage coming near can
    // react up to 15 frames late.
    if (isFar && (CFrameTimer::frameCounter + carriageIndex) % kFarStepEvery != 0) {
        return;
    }
    // Each carriage trails its train's distance by its own offset. Behind the start of the loop it
    // is brought round: distance 10 and offset 40 on a loop of 2000 give 1970.
    float rear = TrainDistance(*this) - trackOffset;
    if (rear < 0.0f) {
        rear += track->loopLength;
    }
    trackSegment = static_cast<int16_t>(TrackWalk{*track}.Find(rear, trackSegment));
    // Only for the carriage the player is riding in, and it waits while the zone name is on
    // screen.
    if (GetCurrentPlayerTrain() == this && !ZoneNameShowing()) {
        ShowStationMessage(*this, *track, rear);
    }
    PlaceOnTrack(*this, *track, rear);
    // An offset of exactly one length means that the front point lies at the train's own distance.
    // Carriages with other offsets skip this, so that the train doesn't start the rumble once for
    // every carriage.
    if (trackOffset == kCarriageLength && currentSpeed > kRumbleSpeed &&
        std::fabs(gCamera.GetPosition().z - GetPosition().z) < kRumbleHeight) {
        CPad::StartTrainRumble(0, GetPosition().x, GetPosition().y);
    }
    StepDoors(*this);
    FinishPlacedStep(*this);
    KeepModel(*this);
    PushAhead(*this);
}

void CTrain::OpenDoors(float ratio) {
    // The door records move with or without a model, so that doors drawn later stand where the cycle has them.
    for (int side = 0; side < 2; ++side) {
        CTrainDoor& door = doors[static_cast<size_t>(side)];
        door.Open(ratio);
        SceneFrame* frame = partFrames[side == 0 ? TrainPart::LeftDoor : TrainPart::RightDoor];
        // The instance can be missing while partFrames still holds its old entries, so it is
        // tested before a frame is used.
        if (renderObject == nullptr || frame == nullptr) {
            continue;
        }
        SceneMatrix& local = frame->localMatrix;
        const CVector place = local.position;
        // The rest of the matrix is reset; the door keeps its x and z from the model and takes
        // only y from the door record. Without the dirty mark the new local matrix might not reach
        // the drawn frame.
        local = SceneMatrix::Identity();
        local.position = {place.x, door.position, place.z};
        frame->MarkDirty();
    }
}

// The door the ped came through decides the seat if it is a valid entry position and free;
// otherwise the first free seat is taken. In a full carriage the ped is not added and the count
// stays as it was. The caller isn't told.
void CTrain::AddPassenger(CPed* ped) {
    const int chosen = static_cast<int>(ped->doorId);
    int seat = -1;
    if (chosen >= TrainPosition::LeftEntry && chosen <= TrainPosition::RightEntry &&
        passengers[static_cast<size_t>(chosen)] == nullptr) {
        seat = chosen;
    } else {
        for (int k = 0; k < kNumSeats; ++k) {
            if (passengers[static_cast<size_t>(k)] == nullptr) {
                seat = k;
                break;
            }
        }
    }
    if (seat < 0) {
        return;
    }
    passengers[static_cast<size_t>(seat)] = ped;
    ++numPassengers;
}

void CTrain::BeforeDraw() {
    const CVehicleModelInfo& info = GetVehicleInfo();
    if (hasHeadLights) {
        const CVector toCarriage = (GetPosition() - gCamera.GetPosition()).NormalisedOr({});
        // The cosine between the heading and the line from the camera, negative when the carriage
        // comes towards it. Straight on, at -1, the grey is 51 + 102 = 153 and the size 2; from
        // the side they fall to 51 and 1.
        const float u = DotProduct(GetForward(), toCarriage);
        if (u < 0.0f) {
            const CVector light = info.positions[TrainPosition::FrontLight];
            const auto grey = SaturatingCast<uint8_t>(51.0f - 102.0f * u);
            const bool close = (GetPosition() - gCamera.GetPosition()).Length() < kFlareDistance;
            const uint8_t flare = close && u < -0.9f ? kLampFlare : kNoFlare;
            RegisterLight(OwnerKeyOf(this, kRightHeadKey), matrix.TransformPoint(light), {grey, grey, grey, 255},
                          1.0f - u, flare);
            // The model stores one lamp, and the other mirrors it across the carriage. Separate
            // keys keep the two coronas apart.
            RegisterLight(OwnerKeyOf(this, kLeftHeadKey), matrix.TransformPoint({-light.x, light.y, light.z}),
                          {grey, grey, grey, 255}, 1.0f - u, flare);
        }
    }
    // Unlike the head lights these don't depend on the viewing angle, so colour and size are fixed
    // and there is no flare.
    if (hasTailLights) {
        const CVector light = info.positions[TrainPosition::RearLight];
        RegisterLight(OwnerKeyOf(this, kRightTailKey), matrix.TransformPoint(light), {255, 0, 0, 255}, 1.0f, kNoFlare);
        RegisterLight(OwnerKeyOf(this, kLeftTailKey), matrix.TransformPoint({-light.x, light.y, light.z}),
                      {255, 0, 0, 255}, 1.0f, kNoFlare);
    }
}
