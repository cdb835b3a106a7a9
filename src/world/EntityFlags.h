#pragma once

#include "base/FlagSet.h"

#include <cstdint>

enum class EntityType : uint8_t {
    None = 0,
    Building = 1, ///< Treadables too.
    Vehicle = 2,
    Ped = 3,
    Object = 4,
    Dummy = 5,
    Extra = 6, ///< A physical kind with a sector list of its own, which the game itself never creates.
};

/// Who or what moves an entity. Only vehicles use most of these.
enum class EntityStatus : uint8_t {
    Player = 0,            ///< Driven by the player.
    PlayerRemote = 1,      ///< The player's, but driven for them.
    Simple = 2,            ///< Moved by its own code without physics, like traffic on its curve.
    Physics = 3,           ///< Driven by the driving AI under full physics.
    Abandoned = 4,         ///< Nobody drives it; also the status of every new entity.
    Wrecked = 5,           ///< Blown up.
    TrainMoving = 6,       ///< A carriage between stations.
    TrainStopped = 7,      ///< A carriage that can be boarded.
    FerryMoving = 8,       ///< A ferry under way.
    FerryStopped = 9,      ///< A ferry at its stop.
    Heli = 10,             ///< A police or script helicopter.
    Plane = 11,            ///< An aircraft on a fixed path; automatic aiming passes it over.
    RemoteControlled = 12, ///< Steered by the player from outside.
    PlayerDisabled = 13,   ///< The player's, but they are leaving it, arrested, dead or steering another.
};

enum class EntityFlag : uint8_t {
    // Physics.
    Collidable = 9,        ///< Takes part in collisions and in line, probe and sphere queries.
    GroundTested = 10,     ///< A ped has looked for its ground in this collision pass.
    AtRest = 11,           ///< Lies still and stays off the moving list until something wakes it.
    FrictionApplied = 12,  ///< Has had its friction for this frame.
    PointMass = 13,        ///< Collisions change the move speed only, never the turn speed.
    Stuck = 14,            ///< The collision passes could not move it this frame.
    Moved = 15,            ///< Has finished its move for this frame.
    RecordsTouches = 16,   ///< Keeps a list of the entities it touched this frame.
    ControlPostponed = 17, ///< Wants its control step in the second pass, after what it stands on.
    Collided = 20,         ///< Touched another entity this frame.
    TouchingStatic = 33,   ///< Touched a building or a resting body this frame.
    WaitingForArea = 44,   ///< Held off the moving list by the script, until the ground under it is loaded.

    // Damage.
    ExplosionProof = 18,      ///< Neither pushed nor hurt by explosions.
    Scorched = 21,            ///< Blown up or burnt, and lit flat and dark. Sold-out pickups borrow the look.
    Damaged = 25,             ///< A broken object: drawn with its damaged elements, its lights out.
    BulletProof = 26,         ///< Gunfire does no damage.
    FireProof = 27,           ///< Takes no fire damage and is never set alight.
    CollisionProof = 28,      ///< Crashes do no damage.
    MeleeProof = 29,          ///< Blows do no damage.
    OnlyDamagedByPlayer = 30, ///< Only the player and the player's vehicle can hurt it.

    // Life in the world.
    HasBlip = 22,         ///< The radar shows a blip for it.
    OnLevelList = 23,     ///< Seen from afar: kept on its level's list instead of in the sectors.
    StreamedOnLevel = 24, ///< A level-list building whose model is requested as the camera comes near.
    KeepInstance = 31,    ///< Streaming never takes its render object away.
    RemoveFromWorld = 32, ///< To be deleted by the next control pass.
    Floating = 35,        ///< In the water: drawn with it, and buoyed however far below the surface.
    Underground = 36,     ///< Part of the subway, shown and hidden by the attribute zones.
    BelowSeaLevel = 46,   ///< Placed so that its collision box reaches below height 0.

    // Drawing.
    Visible = 19,           ///< Without it the entity is never drawn.
    InDrawList = 34,        ///< The renderer holds it for this frame, so its removal waits.
    DrawSorted = 37,        ///< Always drawn through the distance-sorted list.
    HiddenByCloseView = 38, ///< The player's vehicle, left out because the camera is inside it.
    NotDrawn = 39,          ///< An object switched off by a pickup rule or a blinking light.
    Fading = 40,            ///< The alpha steps down instead of up.
    NoShadowsOnto = 42,     ///< Ordinary ground shadows are not cast onto this building.
    OffScreen = 43,         ///< Out of view, so its animation advances without posing.
    NoLodChoice = 45,       ///< Keeps its one element at any distance, like a loose car part.
    HasPreDrawEffects = 47, ///< Its model glows, sways or casts a shadow before it is drawn.
    SwaysInWind = 48,       ///< A tree.
    DrawAsVehicle = 49,     ///< Drawn with the vehicles and peds.
    DrawAsPed = 50,         ///< The same, and left out like a ped while in a vehicle.
    HiddenByCamera = 51,    ///< Too near the lens this frame; the renderer's scan shows it again.
};

using EntityFlags = FlagSet<EntityFlag, 64>;
