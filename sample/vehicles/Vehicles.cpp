/*
 * Registers the drivable vehicles of a level, and through AddTransport the scheduled ones, from
 * tables of rows and a few single entries. For each vehicle the helpers here add a definition, a
 * streamed model and a collision shape to the level, then hand its colour pairs to a
 * CarColourWriter that AddVehicles owns and passes along. The same name goes to all four, and that
 * ties them together. Textures, the shared wheel and the palette come first, and the colour file
 * is built once the last vehicle has added its pairs.
 */
#include "sample/vehicles/Vehicles.h"

#include "sample/Bundle.h"
#include "sample/Level.h"
#include "sample/vehicles/BikeBody.h"
#include "sample/vehicles/BoatBody.h"
#include "sample/vehicles/CarBody.h"
#include "sample/vehicles/CarTextures.h"
#include "sample/vehicles/HeliBody.h"
#include "sample/vehicles/Transport.h"
#include "sample/vehicles/WingedCarBody.h"
#include "sample/writers/CarColourWriter.h"
#include "streaming/modelinfo/FixedModels.h"

namespace sample {
namespace {

using namespace vehicles;
using enum Tail;

// Shared by AddWheel, which defines this model, and by the cars, the helicopter and the winged
// car, which refer to it. The next number, 251, is taken by the airliner's distant model in
// Transport.cpp, so neither can move onto the other.
constexpr int kWheelModel = 250;

/// Numbers in the colour table.
enum Paint : uint8_t { Black, White, Red, Navy, Sky, Pine, Mustard, Silver, Wine, Cream, Orange, Teal, Yellow };
// Indexed by Paint, so the order must match the enumerators: Red is 2 and the third entry is {196,
// 36, 32}. A new paint goes at the end of both lists; one put in the middle of only one of them
// would shift the colours of every vehicle that uses a later number.
constexpr RgbaColour kPaints[] = {{30, 30, 34},   {238, 238, 234}, {196, 36, 32},   {36, 56, 112}, {122, 164, 200},
                                  {44, 100, 72},  {204, 160, 58},  {170, 176, 182}, {112, 34, 46}, {226, 212, 176},
                                  {226, 110, 36}, {42, 136, 140},  {246, 200, 40}};

// One row of the car table. The strings are literals, so the pointers stay valid after the table
// itself is gone.
struct Car {
    int model;
    const char* name;
    const char* handling;
    const char* gameName;
    // The rows that are kept out of the traffic carry "ignore" here.
    const char* vehicleClass;
    // Feeds both the mesh and the collision shape, and its wheel size and tail also go into the
    // definition.
    CarBody body;
    // Pairs of numbers in the palette, not colours themselves.
    std::vector<VehicleColourPair> colours;
};

// Pairs each listed paint with the same second one, in the order given; duplicates are kept and an
// empty list gives no pairs. In({Red, Navy}) gives {2, 1} and {3, 1}, since White is the default
// second colour.
std::vector<VehicleColourPair> In(std::initializer_list<Paint> paints, Paint second = White) {
    std::vector<VehicleColourPair> pairs;
    for (const Paint paint : paints) {
        pairs.push_back({paint, second});
    }
    return pairs;
}

// Most bodies are filled by position, so their values depend on the field order of CarBody, and a
// field inserted there would silently shift them. Fields left off the end keep their defaults, and
// the saloon's empty braces take the default body whole. The police car and the taxis name just
// the livery and roof lamp that differ from it.
std::vector<Car> ListCars() {
    // clang-format off
    return {
        {132, "saloon", "CAR00", "SKARV", "normal", {}, In({Red, Navy, Pine, Silver, Cream, Sky})},
        {135, "hatchback", "CAR01", "TERNE", "poorfamily",
         {1.9f, 0.85f, 1.22f, -1.2f, 0.62f, 0.92f, 1.44f, 0.5f, -1.82f, 2, Hatch}, In({Orange, Sky, Mustard, White, Teal})},
        {136, "sportscar", "CAR02", "FALK", "executive",
         {2.15f, 0.94f, 1.25f, -1.3f, 0.62f, 0.86f, 1.3f, 0.7f, -1.4f, 2}, In({Red, Yellow, Black, White})},
        {141, "estate", "CAR03", "EIDER", "richfamily",
         {2.35f, 0.9f, 1.48f, -1.36f, 0.68f, 0.95f, 1.5f, 0.5f, -2.28f, 4, Hatch}, In({Pine, Wine, Cream, Navy})},
        {142, "pickup", "CAR04", "OKSE", "worker",
         {2.45f, 0.96f, 1.6f, -1.45f, 0.8f, 1.14f, 1.75f, 0.35f, -0.2f, 2, LoadBed}, In({Teal, Wine, Mustard, White})},
        {146, "limousine", "CAR05", "KONSUL", "executive",
         {2.6f, 0.95f, 1.62f, -1.5f, 0.7f, 0.96f, 1.48f, 0.5f, -1.55f}, In({Black, Silver, Navy, Wine})},
        {130, "coupe", "CAR06", "SVALE", "richfamily",
         {2.15f, 0.88f, 1.28f, -1.28f, 0.65f, 0.9f, 1.38f, 0.6f, -1.3f, 2}, In({Teal, Orange, Silver, Wine})},
        {131, "smallcar", "CAR07", "LUNDE", "poorfamily",
         {1.62f, 0.8f, 1.06f, -1.02f, 0.56f, 0.9f, 1.44f, 0.35f, -1.5f, 2, Hatch}, In({Cream, Sky, Red, Pine})},
        {FixedModel::PoliceCar, "police", "CAR08", "POLICAR", "ignore",
         {.livery = Livery::Police, .roofLamp = {0.47f, -0.4f, 1.0f}}, In({Navy})},
        {FixedModel::CityTaxi, "taxi", "CAR09", "TAXICAB", "taxi",
         {.livery = Livery::Taxi, .roofLamp = {0.0f, -0.3f, 0.9f}}, In({Yellow})},
        // The same cab, kept out of the traffic, that takes the player back to a failed mission.
        {FixedModel::MissionTaxi, "ridetaxi", "CAR09", "TAXICAB", "ignore",
         {.livery = Livery::Taxi, .roofLamp = {0.0f, -0.3f, 0.9f}}, In({Yellow})},
        {FixedModel::Ambulance, "ambulance", "CAR10", "AMBULNC", "ignore",
         {2.75f, 1.05f, 1.95f, -1.6f, 0.8f, 1.2f, 1.95f, 0.4f, 0.25f, 2, Box, Livery::Rescue, {0.95f, 0.64f, 1.6f}},
         In({White}, Red)},
        {FixedModel::FireEngine, "fireengine", "CAR11", "FIREENG", "ignore",
         {3.6f, 1.2f, 2.75f, -2.0f, 1.0f, 1.5f, 2.35f, 0.2f, 0.9f, 2, Lockers, Livery::Rescue, {0.91f, 1.7f, 1.86f}},
         In({Red})},
        {143, "van", "CAR12", "LASTER", "big",
         {2.45f, 0.98f, 1.72f, -1.4f, 0.74f, 1.14f, 1.9f, 0.42f, 0.08f, 2, Box}, In({White, Sky, Mustard, Pine}, Navy)},
    };
    // clang-format on
}

// Like Car, but with no traffic class, because AddBikes gives them all the same one.
struct Bike {
    int model;
    const char* name;
    const char* handling;
    const char* gameName;
    const char* animFile; ///< The rider's poses for this kind of bike, which come in with its model.
    BikeBody body;
    std::vector<VehicleColourPair> colours;
};

// The sports bike is the default body; the scooter overrides only the fields it names.
std::vector<Bike> ListBikes() {
    // clang-format off
    return {
        {FixedModel::SportBike, "sportbike", "BIKE0", "LYN", "bikes", {}, In({Red, Navy, Black, Teal}, Silver)},
        {FixedModel::ScooterA, "scooter", "BIKE1", "VIPS", "bikev",
         {.wheelSize = 0.46f, .frontAxle = 0.6f, .rearAxle = -0.56f, .forkRake = 20.0f, .seat = 0.7f, .tank = 0.82f},
         In({Cream, Sky, Mustard, Pine}, White)},
    };
    // clang-format on
}

/// Bikes stay out of the traffic; the town has them parked on their stands.
void AddBikes(Level& level, CarColourWriter& colours) {
    // The table is a temporary that the loop keeps alive until its last pass.
    for (const Bike& bike : ListBikes()) {
        // For a bike, wheelModelOrAngle holds the fork's rake instead of a wheel model. The cast
        // drops any fraction, so 20.0 becomes 20 but 27.5 would become 27, while BuildBike still
        // gets the exact value.
        level.definitions.Add(VehicleDefinition{.id = {bike.model, bike.name},
                                                .kind = "bike",
                                                .handling = bike.handling,
                                                .gameName = bike.gameName,
                                                .animFile = bike.animFile,
                                                .vehicleClass = "ignore",
                                                .wheelModelOrAngle = static_cast<int>(bike.body.forkRake),
                                                .wheelScale = bike.body.wheelSize});
        level.AddStreamedModel(bike.name, WriteModel(BuildBike(bike.name, bike.body)));
        level.AddCollision(CollisionWriter().Add(bike.name, BuildBikeCollision(bike.body)).GetBytes());
        colours.AddModel(bike.name, bike.colours);
    }
}

/// The launch moored in the harbour; the harbour has no traffic of boats.
void AddBoats(Level& level, CarColourWriter& colours) {
    // The default boat body, passed to both builders below so that mesh and collision shape agree.
    const BoatBody launch;
    // No wheel model or scale is given, so those fields keep the definition's defaults.
    level.definitions.Add(VehicleDefinition{.id = {FixedModel::SpeedBoat, "launch"},
                                            .kind = "boat",
                                            .handling = "BOAT0",
                                            .gameName = "KOBBE",
                                            .vehicleClass = "ignore"});
    level.AddStreamedModel("launch", WriteModel(BuildBoat("launch", launch)));
    level.AddCollision(CollisionWriter().Add("launch", BuildBoatCollision(launch)).GetBytes());
    // Cream is the second colour throughout, so the pairs are {1, 9}, {3, 9}, {8, 9} and {11, 9}.
    colours.AddModel("launch", In({White, Navy, Wine, Teal}, Cream));
}

/// The helicopter that the player can fly, parked on the quay. Its wheels are hidden under the skids.
void AddHelicopter(Level& level, CarColourWriter& colours) {
    // Sets no kind, just as the cars do not, because this helicopter is built as a car. The police
    // helicopter in Transport.cpp is registered as "heli" instead.
    level.definitions.Add(VehicleDefinition{.id = {FixedModel::TourHeli, "helicopter"},
                                            .handling = "FLYER2",
                                            .gameName = "GLENTE",
                                            .vehicleClass = "ignore",
                                            .wheelModelOrAngle = kWheelModel,
                                            .wheelScale = kHeliWheelSize});
    level.AddStreamedModel("helicopter", WriteModel(BuildLightHeli("helicopter")));
    level.AddCollision(CollisionWriter().Add("helicopter", BuildLightHeliCollision()).GetBytes());
    colours.AddModel("helicopter", In({Red, White, Navy, Mustard}, Cream));
}

/// The winged car, which drives like a light car and takes off once it is fast enough.
void AddWingedCar(Level& level, CarColourWriter& colours) {
    // Also registered without a kind, like the cars, and with a car's handling name rather than a
    // FLYER one.
    level.definitions.Add(VehicleDefinition{.id = {FixedModel::WingedCar, "wingedcar"},
                                            .handling = "CAR15",
                                            .gameName = "HEGRE",
                                            .vehicleClass = "ignore",
                                            .wheelModelOrAngle = kWheelModel,
                                            .wheelScale = kWingedCarWheelSize});
    level.AddStreamedModel("wingedcar", WriteModel(BuildWingedCar("wingedcar")));
    level.AddCollision(CollisionWriter().Add("wingedcar", BuildWingedCarCollision()).GetBytes());
    colours.AddModel("wingedcar", In({Red, Yellow, Sky, Orange, Pine}, Cream));
}

// Goes in with AddModelFile rather than AddStreamedModel, so the wheel stays loaded while the
// vehicles that share it stream in and out.
void AddWheel(Level& level) {
    level.definitions.Add(ObjectDefinition{{kWheelModel, "wheel_plain"}});
    Model wheels("wheels");
    // The part's name is the defined name plus "_l0", so renaming the wheel means changing both
    // strings.
    wheels.AddPart("wheel_plain_l0", BuildWheel());
    level.AddModelFile("wheels", WriteModel(wheels));
}

} // namespace

// The bundle receives the textures and the colour file; everything else goes into the level.
void AddVehicles(Bundle& bundle, Level& level) {
    AddCarTextures(bundle, level);
    AddWheel(level);
    CarColourWriter colours;
    // Adds the palette in array order, which is what makes a Paint value the right number in the
    // table.
    for (const RgbaColour& paint : kPaints) {
        colours.AddColour(paint);
    }
    for (const Car& car : ListCars()) {
        // The van and the ambulance, the rows with a Box tail, get the "van" animations; the
        // others get the literal string "null", not a null pointer. The fire engine's Lockers tail
        // does not count as a Box.
        level.definitions.Add(VehicleDefinition{.id = {car.model, car.name},
                                                .handling = car.handling,
                                                .gameName = car.gameName,
                                                .animFile = car.body.tail == Box ? "van" : "null",
                                                .vehicleClass = car.vehicleClass,
                                                .wheelModelOrAngle = kWheelModel,
                                                .wheelScale = car.body.wheelSize});
        level.AddStreamedModel(car.name, WriteModel(BuildCar(car.name, car.body)));
        level.AddCollision(CollisionWriter().Add(car.name, BuildCarCollision(car.body)).GetBytes());
        colours.AddModel(car.name, car.colours);
    }
    AddBikes(level, colours);
    AddBoats(level, colours);
    AddHelicopter(level, colours);
    AddWingedCar(level, colours);
    // Takes no colour writer: these vehicles have their colours painted into their meshes and get
    // no pairs in the table.
    AddTransport(level);
    // Must stay after the last AddModel call, or the vehicles added later would be missing from
    // the file.
    bundle.AddFile(CarColourWriter::kPath, colours.Build());
}

} // namespace sample
