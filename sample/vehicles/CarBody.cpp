/*
 * Generates a car's model, its collision hull and a shared wheel from a handful of measures.
 * BuildCar and BuildCarCollision each expand a CarBody into a Layout, so the drawn shape and the
 * hull agree as long as both get the same body. The helpers work with x to the right, y forward
 * and heights above the road, and the Layout's fromRoad matrix moves the result into model space.
 * Fixed bodywork goes into one chassis mesh, while doors, lids, bumpers and the windscreen become
 * parts on hinge frames, each with an intact and a dented mesh.
 */
#include "sample/vehicles/CarBody.h"

#include "base/MathUtil.h"
#include "sample/vehicles/CarTextures.h"
#include "vehicles/VehicleTypes.h"

#include <algorithm>
#include <cmath>

namespace sample::vehicles {
namespace {

// The game repaints the materials that have these two colours.
const Material kFirstPaint{kPaintTexture, {60, 255, 0}, 0.2f};
// DoorPaint picks this one for a police car's doors, roof and pillars, and AddLoadSpace uses it
// for the stripe along a cargo box.
const Material kSecondPaint{kPaintTexture, {255, 0, 175}, 0.2f};
const Material kGlass{"", {70, 96, 112, 150}};

// Left and right, for x points to the right. AddPanels uses the same pair along y, as rear and
// front.
constexpr float kSides[] = {-1.0f, 1.0f};
constexpr float kFrontDoorLength = 1.08f;
// The thickness of a door and of the load bed's walls. The benches also stop this far inside
// halfWidth, where a door's inner face is.
constexpr float kPanel = 0.07f;
/// How much narrower the roof is than the belt, on either side.
constexpr float kTumblehome = 0.15f;
/// How far a wheel hangs below its mounting when the car is at rest.
constexpr float kWheelSag = 0.06f;
/// From a sitter's hips to the outside of the roof.
constexpr float kHeadroom = 0.9f;
constexpr float kSeatSpacing = 0.42f;

/// The measures that follow from a body's own.
struct Layout : CarBody {
    explicit Layout(const CarBody& body) : CarBody(body) {}

    bool HasCargoBox() const { return IsAnyOf(tail, Tail::Box, Tail::Lockers); }
    const Material& DoorPaint() const { return livery == Livery::Police ? kSecondPaint : kFirstPaint; }
    /// The height of the bodywork below the windows, which falls away towards both ends.
    float TopAt(float y) const {
        // Ahead of the cowl the height drops evenly, by 0.18 at the nose: with the default
        // measures from 0.94 at y = 0.97 to 0.76 at y = 2.25.
        if (y > cowl) {
            return belt - 0.18f * (y - cowl) / (halfLength - cowl);
        }
        // With a boot the rear drops too, by 0.06 at the very end. The other tails stay level with
        // the belt, on which the load bed's floor and the cargo box rest.
        return tail == Tail::Boot && y < cabinEnd ? belt - 0.06f * (cabinEnd - y) / (halfLength + cabinEnd) : belt;
    }
    CVector OnBelt(float side, float y) const { return {side * (halfWidth - 0.05f), y, belt}; }
    // The clamp is what leans the screens: asked for the cowl it answers with the roof's front
    // edge, and asked for cabinEnd with roofEnd. By default y = 0.97 becomes 0.42 and -1.45
    // becomes -1.0. std::clamp requires that roofEnd is not greater than cowl - rake, which limits
    // the rake of a short cabin.
    CVector OnRoof(float side, float y) const {
        return {side * (halfWidth - kTumblehome), std::clamp(y, roofEnd, cowl - rake), roof - 0.04f};
    }

    // These initialisers run in the order of declaration, after the CarBody base is copied, and
    // some read earlier ones: cowl needs archHalf, doorSplit needs cowl, and doorsEnd needs
    // archHalf and doorSplit. Moved above what it reads, a member would start from an
    // uninitialised value. The defaults give sill 0.26, archHalf 0.45, cowl 0.97, doorSplit -0.11
    // and doorsEnd -0.93.
    float sill = wheelSize * 0.38f;
    float archHalf = wheelSize / 2.0f + 0.11f;
    float archTop = wheelSize + 0.07f;
    float cowl = frontAxle - archHalf;
    float doorSplit = cowl - kFrontDoorLength;
    float doorsEnd = sideDoors == 4 ? rearAxle + archHalf : doorSplit;
    float roofEnd = cabinEnd + (tail == Tail::Boot ? 0.45f : tail == Tail::Hatch ? 0.3f : 0.03f);
    float boxTop = roof + (livery == Livery::Plain ? 0.05f : 0.25f);
    // The hips stay at least 0.45 above the road, which takes over when the roof is lower than
    // 1.35. The default roof gives 0.56.
    float seat = std::max(roof - kHeadroom, 0.45f);
    // Each shape must go through this once; a second pass would sink it by another wheelSize.
    CMatrix fromRoad = CMatrix::Translation({0.0f, 0.0f, -wheelSize});
};

Mesh& UseTrim(Mesh& mesh, Trim trim) {
    return mesh.Use({kTrimTexture}).MapTo(GetTrimArea(trim));
}

// Maps with a default rectangle, so that paint is not confined to the trim square that an earlier
// UseTrim chose.
Mesh& UsePaint(Mesh& mesh, const Material& paint = kFirstPaint) {
    return mesh.Use(paint).MapTo({});
}

/// Takes any two opposite corners.
void AddBlock(Mesh& mesh, const CVector& a, const CVector& b) {
    mesh.AddBox({std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)},
                {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)});
}

/// An upright rectangle that looks along `facing`, a level unit vector.
void AddDecal(Mesh& mesh, Trim trim, const CVector& centre, const CVector& facing, float width, float height) {
    // Points to the right of a viewer who faces the decal: on the nose, where `facing` is (0, 1,
    // 0), that is -x. The quad's corners then run counterclockwise for that viewer.
    const CVector right = CVector(-facing.y, facing.x, 0.0f) * (width / 2.0f);
    const CVector up(0.0f, 0.0f, height / 2.0f);
    // Lifts the decal off the bodywork, so that the two surfaces do not coincide and flicker.
    const CVector middle = centre + facing * 0.012f;
    UseTrim(mesh, trim).AddQuad(middle - right - up, middle + right - up, middle + right + up, middle - right + up);
}

/// From the back of the car to its front.
void AddSideWindow(Mesh& mesh, const Layout& car, float side, float back, float front) {
    std::vector<CVector> corners{car.OnBelt(side, back), car.OnBelt(side, front), car.OnRoof(side, front),
                                 car.OnRoof(side, back)};
    // The corners run counterclockwise seen from the right of the car. On the left that order
    // would turn the face inward.
    if (side < 0.0f) {
        std::reverse(corners.begin(), corners.end());
    }
    mesh.Use(kGlass).AddFace(corners);
}

/// Bodywork across the whole width, with the arch for one axle cut out of it.
void AddWings(Mesh& mesh, const Layout& car, float back, float front, float axle) {
    const float inner = car.archHalf * 0.5f;
    // The lower edge from back to front, level at the sill but for the arch. For the default front
    // wing y runs 0.97, 0.97, 1.195, 1.645, 1.87, 2.25, and the third and fourth points are up at
    // archTop, 0.75.
    const std::pair<float, float> underside[] = {{back, car.sill},
                                                 {axle - car.archHalf, car.sill},
                                                 {axle - inner, car.archTop},
                                                 {axle + inner, car.archTop},
                                                 {axle + car.archHalf, car.sill},
                                                 {front, car.sill}};
    UsePaint(mesh);
    for (size_t i = 1; i < std::size(underside); ++i) {
        const auto [from, fromHeight] = underside[i - 1];
        const auto [to, toHeight] = underside[i];
        // Where a wing begins or ends right at the arch, two points coincide, like the 0.97 pair
        // of the front wing. Such an empty stretch gets no prism.
        if (to - from > 0.01f) {
            const float x = -car.halfWidth;
            mesh.AddPrism(
                {{x, from, fromHeight}, {x, to, toHeight}, {x, to, car.TopAt(to)}, {x, from, car.TopAt(from)}},
                {2.0f * car.halfWidth, 0.0f, 0.0f});
        }
    }
    // The prisms span the whole width, so the arch is a tunnel from side to side. This block fills
    // its middle and leaves 0.3 at either flank for the wheel.
    const float well = car.halfWidth - 0.3f;
    AddBlock(UseTrim(mesh, Trim::Rubber), {-well, axle - car.archHalf, car.sill},
             {well, axle + car.archHalf, car.archTop});
}

void AddCabin(Mesh& mesh, const Layout& car) {
    const float inside = car.halfWidth - kPanel;
    // The floor. The dashboard and the steering wheel after it stay in the same rubber, since no
    // other material is chosen in between.
    AddBlock(UseTrim(mesh, Trim::Rubber), {-car.halfWidth, car.doorsEnd, car.sill - 0.04f},
             {car.halfWidth, car.cowl, car.sill + 0.03f});
    AddBlock(mesh, {-inside, car.cowl - 0.22f, car.belt - 0.2f}, {inside, car.cowl, car.belt + 0.01f});
    mesh.AddCylinder({-kSeatSpacing, car.cowl - 0.4f, car.seat + 0.33f},
                     {-kSeatSpacing, car.cowl - 0.37f, car.seat + 0.32f}, 0.17f, 6);
    UseTrim(mesh, Trim::Seat);
    // `back` is where the backrest stands: the cushion reaches 0.55 forward from it.
    const auto addBench = [&](float back) {
        AddBlock(mesh, {-inside, back, car.sill}, {inside, back + 0.55f, car.seat - 0.12f});
        AddBlock(mesh, {-inside, back - 0.08f, car.sill}, {inside, back + 0.04f, car.belt + 0.08f});
    };
    addBench(car.doorSplit);
    if (car.sideDoors == 4) {
        addBench(car.doorsEnd);
    }

    const float edge = car.halfWidth - kTumblehome + 0.03f;
    // The roof is a slab with sloping edges: the lower outline overhangs the pillars' tops by 0.03
    // at the sides and 0.04 at the ends, and the upper one, 0.05 higher, is drawn in by 0.09.
    const auto outline = [&](float inset, float height) {
        const float front = car.cowl - car.rake + 0.04f - inset;
        const float back = car.roofEnd - 0.04f + inset;
        return std::vector<CVector>{{inset - edge, back, height},
                                    {edge - inset, back, height},
                                    {edge - inset, front, height},
                                    {inset - edge, front, height}};
    };
    UsePaint(mesh, car.DoorPaint()).AddSolid(outline(0.0f, car.roof - 0.05f), outline(0.09f, car.roof));
    for (const float side : kSides) {
        UsePaint(mesh, car.DoorPaint());
        // The exact comparison with cabinEnd below works because y is a plain copy of it, not a
        // recomputed value.
        for (const float y : {car.cowl, car.doorSplit, car.cabinEnd}) {
            mesh.AddCylinder(car.OnBelt(side, y), car.OnRoof(side, y), y == car.cabinEnd ? 0.06f : 0.04f, 4);
        }
        // Doors carry their own windows, so the shell glazes what is left between the rear window
        // and the last door: 0.52 by default.
        if (car.doorsEnd - car.cabinEnd > 0.3f) {
            AddSideWindow(mesh, car, side, car.cabinEnd, car.doorsEnd);
        }
    }
    mesh.Use(kGlass).AddQuad(car.OnBelt(-1, car.cabinEnd), car.OnBelt(1, car.cabinEnd), car.OnRoof(1, car.cabinEnd),
                             car.OnRoof(-1, car.cabinEnd));
}

void AddLoadSpace(Mesh& mesh, const Layout& car) {
    const float width = car.halfWidth;
    const float back = -car.halfLength;
    if (car.tail == Tail::LoadBed) {
        AddBlock(UseTrim(mesh, Trim::Rubber), {kPanel - width, back + kPanel, car.belt},
                 {width - kPanel, car.cabinEnd, car.belt + 0.015f});
        AddBlock(UsePaint(mesh), {-width, back, car.belt}, {width, back + kPanel, car.belt + 0.16f});
    } else if (car.HasCargoBox()) {
        AddBlock(UsePaint(mesh), {-width, back, car.belt}, {width, car.cabinEnd, car.boxTop});
    }
    const float length = car.cabinEnd - back;
    for (const float side : kSides) {
        const CVector middle(side * width, back + length / 2.0f, (car.belt + car.boxTop) / 2.0f + 0.08f);
        if (car.tail == Tail::LoadBed) {
            AddBlock(UsePaint(mesh), {side * width, back, car.belt},
                     {side * (width - kPanel), car.cabinEnd, car.belt + 0.16f});
        } else if (car.HasCargoBox()) {
            // The stripe stands 0.012 proud of the box, so that it does not share its surface.
            AddBlock(UsePaint(mesh, kSecondPaint), {side * width, back, car.belt - 0.06f},
                     {side * (width + 0.012f), car.cabinEnd, car.belt + 0.14f});
        }
        if (car.tail == Tail::Lockers) {
            // Each shutter is 0.28 of the box's length wide and their middles are 0.32 apart,
            // which leaves 0.04 between them and at both ends. In a box 3 long they are 0.84 wide
            // with gaps of 0.12.
            for (const float along : {-0.32f, 0.0f, 0.32f}) {
                AddDecal(mesh, Trim::Shutter, middle + CVector(0.0f, along * length, 0.0f), {side, 0, 0},
                         length * 0.28f, 0.85f);
            }
            AddBlock(UseTrim(mesh, Trim::Steel), {side * 0.25f, back, car.boxTop},
                     {side * 0.33f, car.cabinEnd + 0.5f, car.boxTop + 0.15f});
        } else if (car.livery == Livery::Rescue) {
            AddDecal(mesh, Trim::Cross, middle, {side, 0, 0}, 0.75f, 0.75f);
        }
    }
}

// The right-hand lamp at the front (end = 1) or the rear (end = -1). AddLamps mirrors it for the
// left, and AddMarkers puts the light frames at the same points, so lamps and lights move
// together.
CVector GetLamp(const Layout& car, float end) {
    const float y = end * car.halfLength;
    return {car.halfWidth - 0.22f, y, car.TopAt(y) - 0.12f};
}

void AddLamps(Mesh& mesh, const Layout& car) {
    const CVector head = GetLamp(car, 1.0f);
    const CVector tail = GetLamp(car, -1.0f);
    // Fills the space between the headlamps. By default those are centred at 0.68 and begin at
    // 0.52, while the grille, 0.94 wide, ends at 0.47.
    AddDecal(mesh, Trim::Grille, {0, head.y, head.z}, {0, 1, 0}, 2.0f * head.x - 0.42f, 0.17f);
    AddDecal(mesh, Trim::Plate, {0, tail.y, tail.z - 0.04f}, {0, -1, 0}, 0.46f, 0.12f);
    for (const float side : kSides) {
        AddDecal(mesh, Trim::Headlamp, {side * head.x, head.y, head.z}, {0, 1, 0}, 0.32f, 0.16f);
        AddDecal(mesh, Trim::RedLamp, {side * tail.x, tail.y, tail.z}, {0, -1, 0}, 0.34f, 0.15f);
    }
}

/// The siren bar, or the roof sign, stands just under the light that the game gives it, on a plinth that reaches down
/// to the roof.
void AddRoofLamps(Mesh& mesh, const Layout& car) {
    constexpr float kBarHeight = 0.13f;
    constexpr float kBarHalfDepth = 0.1f;
    constexpr float kUnderLight = 0.04f; ///< The light sits on the lamp's top.
    if (car.roofLamp.IsZero() || car.livery == Livery::Plain) {
        return;
    }
    // roofLamp is in model space but the shapes here are measured from the road, so wheelSize is
    // added back.
    const CVector lamp = car.roofLamp + CVector(0.0f, 0.0f, car.wheelSize);
    if (car.livery == Livery::Taxi) {
        AddBlock(UseTrim(mesh, Trim::AmberLamp), {-0.22f, lamp.y - 0.06f, car.roof},
                 {0.22f, lamp.y + 0.06f, std::max(lamp.z, car.roof + 0.1f)});
        return;
    }
    const float top = lamp.z - kUnderLight;
    // The bar is thinner when the roof is in the way. With the roof at 1.46 and the light 1.75
    // above the road, the top is 1.71 and the bottom 1.58, and the plinth fills the 0.12 below.
    const float bottom = std::max(top - kBarHeight, car.roof);
    const float outer = std::min(lamp.x + 0.06f, car.halfWidth - 0.05f);
    if (bottom > car.roof) {
        AddBlock(UseTrim(mesh, Trim::Steel), {-0.6f * lamp.x, lamp.y - 0.06f, car.roof},
                 {0.6f * lamp.x, lamp.y + 0.06f, bottom});
    }
    for (const float side : kSides) {
        AddBlock(UseTrim(mesh, side < 0.0f ? Trim::RedLamp : Trim::BlueLamp),
                 {side * 0.06f, lamp.y - kBarHalfDepth, bottom}, {side * outer, lamp.y + kBarHalfDepth, top});
    }
}

Mesh BuildChassis(const Layout& car) {
    Mesh mesh;
    // Place comes first, as it moves what is added after it. The two wings leave the sides open
    // from doorsEnd to cowl, where the doors go as parts of their own.
    mesh.Place(car.fromRoad);
    AddWings(mesh, car, car.cowl, car.halfLength, car.frontAxle);
    AddWings(mesh, car, -car.halfLength, car.doorsEnd, car.rearAxle);
    AddCabin(mesh, car);
    AddLoadSpace(mesh, car);
    AddLamps(mesh, car);
    AddRoofLamps(mesh, car);
    return mesh;
}

/// What is drawn from far away.
Mesh BuildOutline(const Layout& car) {
    Mesh mesh;
    UsePaint(mesh.Place(car.fromRoad))
        .AddBox({-car.halfWidth, -car.halfLength, car.sill}, {car.halfWidth, car.halfLength, car.belt});
    if (car.HasCargoBox()) {
        mesh.AddBox({-car.halfWidth, -car.halfLength, car.belt}, {car.halfWidth, car.cabinEnd, car.boxTop});
    }
    // The cabin solid that follows keeps this dark trim, so that windows and roof read as one
    // block.
    UseTrim(mesh, Trim::Rubber)
        .AddBox({0.05f - car.halfWidth, car.rearAxle - 0.3f, 0},
                {car.halfWidth - 0.05f, car.frontAxle + 0.3f, car.sill});
    mesh.AddSolid(
        {car.OnBelt(-1, car.cabinEnd), car.OnBelt(1, car.cabinEnd), car.OnBelt(1, car.cowl), car.OnBelt(-1, car.cowl)},
        {car.OnRoof(-1, car.cabinEnd), car.OnRoof(1, car.cabinEnd), car.OnRoof(1, car.cowl), car.OnRoof(-1, car.cowl)});
    return mesh;
}

/// `shape` and `hinge` are measured from the road.
void AddDamageable(Model& model, const Layout& car, const std::string& name, const CVector& hinge, const Mesh& shape) {
    Mesh intact;
    // Brings the hinge to the mesh's origin, and the frame puts it back, so that turning the frame
    // swings the part about its hinge. Dented relies on this too, for it measures from the origin.
    // `shape` must not have been through fromRoad already, since the frame applies it.
    intact.Place(CMatrix::Translation(-hinge)).Add(shape);
    const int frame = model.AddFrame(name + "_dummy", Model::kRootFrame, car.fromRoad * CMatrix::Translation(hinge));
    model.AddPart(name + "_hi_ok", intact, frame);
    model.AddPart(name + "_hi_dam", Dented(intact), frame);
}

void AddSideDoor(Model& model, const Layout& car, const std::string& name, float side, float back, float front) {
    const float x = side * car.halfWidth;
    Mesh door;
    // Stopping 0.012 short at both ends leaves a seam of 0.024 between a front and a rear door.
    AddBlock(UsePaint(door, car.DoorPaint()), {x, back + 0.012f, car.sill + 0.03f},
             {x - side * kPanel, front - 0.012f, car.belt});
    // The handle is in the door's own paint, so that a door costs one draw less than with a trim handle.
    AddBlock(door, {x, back + 0.1f, car.belt - 0.1375f}, {x + side * 0.012f, back + 0.26f, car.belt - 0.1025f});
    AddSideWindow(door, car, side, back, front);
    AddDamageable(model, car, name, {x, front, car.belt - 0.3f}, door);
}

void AddDoors(Model& model, const Layout& car) {
    for (const float side : kSides) {
        const std::string name = side < 0.0f ? "door_l" : "door_r";
        AddSideDoor(model, car, name + "f", side, car.doorSplit, car.cowl);
        if (car.sideDoors == 4) {
            AddSideDoor(model, car, name + "r", side, car.doorsEnd, car.doorSplit);
        } else if (car.tail == Tail::Box) {
            // With two side doors, a box uses the rear doors' names for two leaves at its back,
            // hinged at the outer corners and 0.024 apart in the middle. With four, those names
            // are taken, so there are no leaves.
            const CVector hinge(side * (car.halfWidth - 0.06f), -car.halfLength, car.belt);
            Mesh door;
            AddBlock(UsePaint(door), hinge, {side * 0.012f, hinge.y - 0.04f, car.boxTop - 0.08f});
            AddDecal(door, Trim::Rubber, {hinge.x / 2.0f, hinge.y - 0.04f, car.boxTop - 0.42f}, {0, -1, 0}, 0.55f,
                     0.4f);
            AddDamageable(model, car, name + "r", hinge, door);
        }
    }
}

/// A bonnet or a boot lid.
void AddLid(Model& model, const Layout& car, const std::string& name, float hinge, float edge) {
    // The lid spans from x to -x, by default -0.76 to 0.76. Its underside meets TopAt at both
    // ends, and it is thicker at the hinge, 0.045 against 0.025.
    const float x = 0.14f - car.halfWidth;
    Mesh lid;
    UsePaint(lid).AddPrism({{x, hinge, car.TopAt(hinge)},
                            {x, edge, car.TopAt(edge)},
                            {x, edge, car.TopAt(edge) + 0.025f},
                            {x, hinge, car.TopAt(hinge) + 0.045f}},
                           {-2.0f * x, 0.0f, 0.0f});
    AddDamageable(model, car, name, {0.0f, hinge, car.belt}, lid);
}

void AddPanels(Model& model, const Layout& car) {
    AddLid(model, car, "bonnet", car.cowl, car.halfLength - 0.03f);
    if (car.tail == Tail::Boot) {
        AddLid(model, car, "boot", car.cabinEnd, 0.03f - car.halfLength);
    }
    for (const float end : kSides) {
        const CVector mount(0.0f, end * car.halfLength, car.sill + 0.12f);
        Mesh bumper;
        // Runs from 0.2 inside the body's end to 0.09 beyond it. At the rear the signs flip and
        // the corners come in another order, which AddBlock sorts.
        AddBlock(UseTrim(bumper, Trim::Steel), mount + CVector(-car.halfWidth - 0.025f, -end * 0.2f, -0.08f),
                 mount + CVector(car.halfWidth + 0.025f, end * 0.09f, 0.08f));
        AddDamageable(model, car, end > 0.0f ? "bump_front" : "bump_rear", mount, bumper);
    }
    Mesh screen;
    // Starts from the right so that the face looks forward; the rear window in AddCabin starts
    // from the left and looks back.
    screen.Use(kGlass).AddQuad(car.OnBelt(1, car.cowl), car.OnBelt(-1, car.cowl), car.OnRoof(-1, car.cowl),
                               car.OnRoof(1, car.cowl));
    AddDamageable(model, car, "windscreen", {0.0f, car.cowl, car.belt}, screen);
}

void AddMarkers(Model& model, const Layout& car) {
    // With BuildWheel's mesh scaled evenly by wheelSize, the tread reaches 0.16 of that to either
    // side, so its outer edge is about level with the flank: 0.798 + 0.109 = 0.907 against 0.9.
    const float track = car.halfWidth - car.wheelSize * 0.15f;
    // By default the mounting is at 0.40, from which the wheel hangs down to 0.34, its own radius,
    // and so just touches the road.
    const float hub = car.wheelSize / 2.0f + kWheelSag;
    const float backSeat = car.tail == Tail::Box ? 0.75f - car.halfLength : car.doorSplit - 0.6f;
    const std::pair<const char*, CVector> markers[] = {
        {"wheel_lf_dummy", {-track, car.frontAxle, hub}},
        {"wheel_rf_dummy", {track, car.frontAxle, hub}},
        {"wheel_lb_dummy", {-track, car.rearAxle, hub}},
        {"wheel_rb_dummy", {track, car.rearAxle, hub}},
        {"ped_frontseat", {kSeatSpacing, car.doorSplit + 0.24f, car.seat}},
        {"ped_backseat", {kSeatSpacing, backSeat, car.seat}},
        {"headlights", GetLamp(car, 1.0f)},
        {"taillights", GetLamp(car, -1.0f)},
        {"exhaust", {0.5f, -car.halfLength, car.sill}},
    };
    for (const auto& [name, position] : markers) {
        model.AddFrame(name, Model::kRootFrame, car.fromRoad * CMatrix::Translation(position));
    }
}

void AddHullSpheres(CollisionShape& shape, const Layout& car) {
    using namespace VehiclePiece;
    // Two spheres side by side cover the width. By default each has a radius of 0.468 with its
    // middle 0.432 from the centre line, so they touch the flanks and overlap by 0.072.
    const float radius = car.halfWidth * 0.52f;
    const auto add = [&](float x, float y, float height, float size, Id piece) {
        shape.AddSphere(car.fromRoad.TransformPoint({x, y, height}), size, SurfaceKind::VehicleBody,
                        static_cast<uint8_t>(piece));
    };
    struct Station {
        float y;
        Id left;
        Id right;
    };
    // The end spheres reach 0.08 past the body, nearly as far as the bumpers. Stations are 0.4 of
    // `end` apart, 0.745 by default, less than a sphere's 0.936 across, so neighbours overlap.
    const float end = car.halfLength + 0.08f - radius;
    const bool rearDoors = car.sideDoors == 4;
    // Each sphere carries the piece that it stands for. Without rear doors their station counts as
    // Body.
    const Station stations[] = {
        {end, FrontBumper, FrontBumper},
        {end * 0.6f, WingFrontLeft, WingFrontRight},
        {end * 0.2f, DoorFrontLeft, DoorFrontRight},
        {end * -0.2f, rearDoors ? DoorRearLeft : Body, rearDoors ? DoorRearRight : Body},
        {end * -0.6f, WingRearLeft, WingRearRight},
        {-end, RearBumper, RearBumper},
    };
    const float height = car.sill + radius;
    for (const Station& station : stations) {
        add(radius - car.halfWidth, station.y, height, radius, station.left);
        add(car.halfWidth - radius, station.y, height, radius, station.right);
    }
    add(0.0f, end, height, radius, Bonnet);
    add(0.0f, -end, height, radius, car.tail == Tail::Boot ? Boot : Body);
    add(0.0f, car.cowl - car.rake - 0.1f, car.roof - 0.55f, 0.55f, Windscreen);
    add(0.0f, car.roofEnd + 0.2f, car.roof - 0.55f, 0.55f, Body);
    if (car.HasCargoBox()) {
        // As wide as the body, one sphere is flush with the box's front and the other with its
        // rear, and both touch its top.
        for (const float y : {car.cabinEnd - car.halfWidth, car.halfWidth - car.halfLength}) {
            add(0.0f, y, car.boxTop - car.halfWidth, car.halfWidth, Body);
        }
    }
}

/// The faces that people stand on and that other cars' spheres meet.
void AddHullFaces(CollisionShape& shape, const Layout& car) {
    const float back = -car.halfLength;
    // The side view as (along, height) pairs, from the rear sill over the top to the front sill.
    // No edge joins the two sills, so the hull is open underneath.
    std::vector<CVector2D> profile{{back, car.sill}};
    if (car.HasCargoBox()) {
        profile.push_back({back, car.boxTop});
    } else {
        profile.insert(profile.end(), {{back, car.TopAt(back)}, {car.cabinEnd, car.belt}, {car.roofEnd, car.roof}});
    }
    profile.insert(profile.end(), {{car.cowl - car.rake, car.roof},
                                   {car.cowl, car.belt},
                                   {car.halfLength, car.TopAt(car.halfLength)},
                                   {car.halfLength, car.sill}});
    const auto at = [&](float side, const CVector2D& point) {
        return car.fromRoad.TransformPoint({side * car.halfWidth, point.x, point.y});
    };
    // Both flanks are fans of triangles around this point, so every edge of the profile must be in
    // plain view of it, or triangles would overlap. A car with a boot has eight points, hence
    // seven quads and fourteen triangles.
    const CVector2D middle(0.0f, car.sill);
    for (size_t i = 1; i < profile.size(); ++i) {
        const CVector2D& from = profile[i - 1];
        const CVector2D& to = profile[i];
        shape.AddQuad(at(-1, from), at(-1, to), at(1, to), at(1, from), SurfaceKind::VehicleBody);
        shape.AddTriangle(at(1, middle), at(1, from), at(1, to), SurfaceKind::VehicleBody);
        // Swaps the last two corners, so that this flank winds like the right one when each is
        // seen from outside.
        shape.AddTriangle(at(-1, middle), at(-1, to), at(-1, from), SurfaceKind::VehicleBody);
    }
}

} // namespace

Model BuildCar(const std::string& name, const CarBody& body) {
    const Layout car(body);
    Model model(name);
    model.AddPart("chassis_hi", BuildChassis(car));
    model.AddPart("chassis_vlo", BuildOutline(car));
    AddDoors(model, car);
    AddPanels(model, car);
    AddMarkers(model, car);
    return model;
}

CollisionShape BuildCarCollision(const CarBody& body) {
    const Layout car(body);
    CollisionShape shape;
    AddHullSpheres(shape, car);
    AddHullFaces(shape, car);
    return shape;
}

Mesh BuildWheel() {
    constexpr float kHalfWidth = 0.16f;
    constexpr int kCorners = 12;
    Mesh mesh;
    // A radius of 0.5 makes the wheel one unit high, so that scaling by wheelSize gives the
    // diameter.
    UseTrim(mesh, Trim::Rubber).AddCylinder({-kHalfWidth, 0, 0}, {kHalfWidth, 0, 0}, 0.5f, kCorners);
    for (const float side : kSides) {
        std::vector<CVector> face;
        for (int corner = 0; corner < kCorners; ++corner) {
            // The angle runs backwards on the left, so that both hub faces look outward.
            const float angle = side * kTwoPi * static_cast<float>(corner) / kCorners;
            face.push_back({side * (kHalfWidth + 0.01f), 0.46f * std::cos(angle), 0.46f * std::sin(angle)});
        }
        UseTrim(mesh, Trim::Hub).AddFace(face);
    }
    return mesh;
}

} // namespace sample::vehicles
