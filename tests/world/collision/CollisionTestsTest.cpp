/*
 * Drives the collision routines with small shapes whose contacts can be worked out by hand. Each
 * shape is written in the file format and read back into a Model, then tested as a sphere, a line
 * or a whole model against another one. Triangles also need planes, which come from a shared cache
 * of limited size that UsePlanes fills on demand. Later tests send a model through a relocatable
 * image and check the builtin models. Contacts are expected in world space, with the normal
 * pointing from the second model towards the first.
 */
#include "world/collision/CollisionTests.h"

#include "base/MathUtil.h"
#include "base/RelocBlobWriter.h"
#include "sample/writers/CollisionWriter.h"
#include "streaming/DataFileLoader.h"
#include "support/VectorMatchers.h"
#include "world/collision/BuiltinModels.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using sample::CollisionShape;
using test::IsNear;

// Goes through the real reader instead of filling the arrays directly, so the packed form of the
// data is covered as well. A failed read is reported but does not stop the test.
struct Model : CCollisionModel {
    explicit Model(const CollisionShape& shape) {
        EXPECT_TRUE(CDataFileLoader::ReadCollisionModel(shape.WriteBody(), *this));
    }
};

const CollisionShape kFloor = CollisionShape().AddFloor({-10, -10}, {10, 10}, 0, SurfaceKind::Grass);

std::vector<CCollisionContact> Collide(const CollisionShape& a, const CMatrix& matrixA, const CCollisionModel& b,
                                       const CMatrix& matrixB = {}) {
    CContactBuffer contacts;
    const int count = CCollisionTests::ModelVsModel(matrixA, Model(a), matrixB, b, contacts);
    // Only the first count entries hold contacts, so the rest of the buffer is left behind.
    return {contacts.begin(), contacts.begin() + count};
}

std::vector<CCollisionContact> CollideBall(const CVector& centre, float radius, const CCollisionModel& b) {
    // The sphere sits at its model's origin and the matrix carries it to the centre. The ball is
    // always the first model, so surfaceB and pieceB describe what it touched.
    return Collide(CollisionShape().AddSphere({}, radius), CMatrix::Translation(centre), b);
}

} // namespace

TEST(CollisionPlanes, FaceTheClockwiseSideAndSurviveFarFromTheOrigin) {
    CCollisionTrianglePlane plane;
    // Coordinates are whole numbers in steps of 1/128 unit, so z = 128 gives the distance 1. Seen
    // from above the corners run clockwise, and that side is the front.
    plane.Calculate({0, 0, 128}, {0, 128, 128}, {128, 0, 128});
    EXPECT_EQ(plane.Normal(), CVector(0, 0, 1));
    EXPECT_EQ(plane.Distance(), 1.0f);
    EXPECT_EQ(plane.axis, DominantAxis::PlusZ);

    // Three points on one vertical line span no area and have no normal. The plane then falls back
    // to a fixed one facing -y with distance 0, although the points are not on it.
    plane.Calculate({5, 5, 0}, {5, 5, 128}, {5, 5, 256});
    EXPECT_EQ(plane.normalY, -4095);
    EXPECT_EQ(plane.distance, 0);
    EXPECT_EQ(plane.axis, DominantAxis::MinusY);

    // The plane x + y = 490 lies 346.5 units from the origin, beyond what 16 bits hold.
    const Model wall(CollisionShape().AddTriangle({250, 240, 0}, {240, 250, 0}, {245, 245, 10}));
    EXPECT_NEAR(std::abs(wall.UsePlanes()[0].Distance()), 346.48f, 0.02f);
    // The line crosses the wall at (245, 245, 2), which lies between the two lower corners and
    // below the top.
    EXPECT_TRUE(CCollisionTests::LineHitsModel({{230, 245, 2}, {260, 245, 2}}, {}, wall));
}

TEST(CollisionPlanes, TheCacheDropsTheLeastRecentlyUsedModel) {
    CCollisionModel::InitPlaneCache();
    std::vector<std::unique_ptr<Model>> models;
    for (int i = 0; i <= CCollisionModel::kPlaneCacheSize + 1; ++i) {
        // Each floor lies at a height equal to its index, so a plane left over from another model
        // would show as a wrong distance.
        models.push_back(std::make_unique<Model>(CollisionShape().AddFloor({0, 0}, {1, 1}, static_cast<float>(i))));
    }
    for (int i = 0; i < CCollisionModel::kPlaneCacheSize; ++i) {
        models[i]->UsePlanes();
    }
    // Using model 0 again makes model 1 the oldest. Model 50 was not prepared by the loop, so it
    // needs an entry and takes that of model 1. The index is tied to kPlaneCacheSize: a model
    // already in the cache would push nobody out.
    models[0]->UsePlanes();
    EXPECT_EQ(models[50]->UsePlanes()[0].Distance(), 50.0f);
    EXPECT_TRUE(models[0]->HoldsPlanes());
    EXPECT_FALSE(models[1]->HoldsPlanes());

    // A destroyed model's entry is taken before anybody else loses theirs.
    models[30].reset();
    EXPECT_EQ(models[1]->UsePlanes()[0].Distance(), 1.0f);
    // Model 2 is the oldest by now and would have lost its planes if the free entry had been
    // overlooked.
    EXPECT_TRUE(models[2]->HoldsPlanes());
}

TEST(CollisionTests, SphereFindsTheNearestPointOfATriangle) {
    const Model triangle(CollisionShape().AddTriangle({0, 0, 0}, {0, 4, 0}, {4, 0, 0}, SurfaceKind::Sand));
    const struct {
        CVector centre;
        CVector nearest;
    } cases[] = {
        {{1, 1, 0.5f}, {1, 1, 0}},        {{1, 1, -0.5f}, {1, 1, 0}},       {{-0.3f, 2, 0.4f}, {0, 2, 0}},
        {{2, -0.3f, 0.4f}, {2, 0, 0}},    {{2.3f, 2.3f, 0.2f}, {2, 2, 0}},  {{-0.3f, -0.3f, 0.2f}, {0, 0, 0}},
        {{4.5f, -0.1f, 0.2f}, {4, 0, 0}}, {{-0.1f, 4.5f, 0.2f}, {0, 4, 0}},
    };
    for (const auto& c : cases) {
        const auto contacts = CollideBall(c.centre, 1, triangle);
        ASSERT_EQ(contacts.size(), 1u) << c.centre.x << ' ' << c.centre.y;
        EXPECT_THAT(contacts[0].point, IsNear(c.nearest));
        EXPECT_THAT(contacts[0].normal, IsNear((c.centre - c.nearest).Normalised()));
        EXPECT_NEAR(contacts[0].depth, 1 - Distance(c.centre, c.nearest), 1e-4f);
        EXPECT_EQ(contacts[0].surfaceB, SurfaceKind::Sand);
    }
    // The nearest point here is (2, 2, 0), about 1.42 away.
    EXPECT_TRUE(CollideBall({3, 3, 0.1f}, 1, triangle).empty());
    // A distance equal to the radius is a mere touch and gives no contact.
    EXPECT_TRUE(CollideBall({1, 1, 1.0f}, 1, triangle).empty());
}

TEST(CollisionTests, ContactsComeBackInWorldSpaceWithBothSurfaces) {
    // A quarter turn maps the box's +x face, at x = 1, onto the plane y = 51.
    const Model box(CollisionShape().AddBox({-1, -5, -5}, {1, 5, 5}, SurfaceKind::Timber, 7));
    CMatrix posed = CMatrix::RotationZ(kHalfPi);
    posed.position = {100, 50, 0};
    // The half turn takes the sphere's offset (0, 1, 0) to (0, -1, 0), so its centre lands at
    // (102, 51.25, 1). That is 0.25 above the face at y = 51, and with a radius of 0.5 the depth
    // is 0.25.
    CMatrix mover = CMatrix::RotationZ(kPi);
    mover.position = {102, 52.25f, 1};

    const auto contacts =
        Collide(CollisionShape().AddSphere({0, 1, 0}, 0.5f, SurfaceKind::Rubber, 3), mover, box, posed);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_THAT(contacts[0].point, IsNear({102, 51, 1}));
    EXPECT_THAT(contacts[0].normal, IsNear({0, 1, 0}));
    EXPECT_NEAR(contacts[0].depth, 0.25f, 1e-4f);
    EXPECT_EQ(std::tuple(contacts[0].surfaceA, contacts[0].pieceA, contacts[0].surfaceB, contacts[0].pieceB),
              std::tuple(SurfaceKind::Rubber, 3, SurfaceKind::Timber, 7));
}

TEST(CollisionTests, EachSphereKeepsOnlyItsNearestContact) {
    // The ball overlaps the left sphere by 2 - 1.8 = 0.2 and the right one by 2 - 1.5 = 0.5. Only
    // the deeper contact, with piece 2, is kept.
    const Model pair(CollisionShape().AddSphere({-1.8f, 0, 0}, 1, {}, 1).AddSphere({1.5f, 0, 0}, 1, {}, 2));
    const auto contacts = CollideBall({}, 1, pair);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].pieceB, 2);
    EXPECT_THAT(contacts[0].point, IsNear({0.5f, 0, 0}));
    EXPECT_NEAR(contacts[0].depth, 0.5f, 1e-5f);

    // With both centres in one point there is no direction for a normal, so no contact is made.
    EXPECT_TRUE(CollideBall({}, 1, Model(CollisionShape().AddSphere({}, 1))).empty()) << "concentric";
    EXPECT_TRUE(CollideBall({}, 1, Model(CollisionShape().AddBox({-2, -2, -2}, {2, 2, 2}))).empty()) << "inside a box";
}

TEST(CollisionTests, ModelsBeyondTheWorkingBuffersAreCutOff) {
    CollisionShape many;
    CollisionShape clutter;
    for (int i = 0; i < 700; ++i) {
        const float x = static_cast<float>(i) * 0.01f;
        // Each of the 700 spheres overlaps a sphere, a box and a triangle of the clutter, yet the
        // result stops at 32 contacts.
        many.AddSphere({x, 0, 0}, 0.5f);
        clutter.AddSphere({x, 0, -0.6f}, 0.2f).AddBox({x, -1, -1}, {x + 1, 1, -0.4f});
        clutter.AddTriangle({x, -1, -0.3f}, {x, 1, -0.3f}, {x + 1, 0, -0.3f});
    }
    EXPECT_EQ(Collide(many, {}, Model(clutter)).size(), 32u);
}

TEST(CollisionTests, LinesOfTheFirstModelProbeTheSecond) {
    // The bounds are stretched to 2 units each way so that they also cover the lines, which reach
    // further down than the small sphere.
    Model car(CollisionShape().AddSphere({}, 0.5f).IncludeInBounds({-2, -2, -2}).IncludeInBounds({2, 2, 2}));
    const std::array<CCollisionLine, 2> lines = {{{{1, 0, 0}, {1, 0, -2}}, {{-1, 0, 0}, {-1, 0, -1}}}};
    car.lines.Assign(lines);
    const Model floor(kFloor);
    CContactBuffer contacts;
    std::array<CCollisionContact, 2> lineContacts;
    // A fraction of 1 means no hit so far; a line that misses leaves its entry alone.
    std::array<float, 2> fractions = {1, 1};

    EXPECT_EQ(CCollisionTests::ModelVsModel(CMatrix::Translation({3, 2, 6.5f}), car, CMatrix::Translation({0, 0, 5}),
                                            floor, contacts, lineContacts, fractions),
              0);
    // The first line runs from z = 6.5 down to 4.5 and meets the floor at z = 5 after 1.5 / 2 =
    // 0.75 of its length. The second ends at 5.5, still above the floor. The return value is 0
    // because it counts sphere contacts only, and the sphere's lowest point is at z = 6.
    EXPECT_THAT(fractions, testing::ElementsAre(testing::FloatEq(0.75f), 1.0f));
    EXPECT_THAT(lineContacts[0].point, IsNear({4, 2, 5}));
    EXPECT_THAT(lineContacts[0].normal, IsNear({0, 0, 1}));
    EXPECT_EQ(lineContacts[0].surfaceB, SurfaceKind::Grass);
}

TEST(CollisionTests, SegmentsHitTrianglesOfEveryOrientationWhereBarycentricsSay) {
    std::mt19937 random(1);
    const auto between = [&](float low, float high) { return std::uniform_real_distribution(low, high)(random); };
    const auto corner = [&] {
        return CVector{std::round(between(-8, 8)), std::round(between(-8, 8)), std::round(between(-8, 8))};
    };
    int hits = 0;
    for (int i = 0; i < 2000; ++i) {
        const CVector a = corner(), b = corner(), c = corner();
        const float u = between(-0.3f, 1), v = between(-0.3f, 1);
        // The smallest of the three barycentric weights is positive exactly when the target lies
        // inside. For u = 0.5 and v = 0.3 it is 0.2, a hit; for u = 0.8 and v = 0.5 it is -0.3, a
        // miss.
        const float margin = std::min({u, v, 1 - u - v});
        const CVector normal = CrossProduct(c - a, b - a);
        // Slivers with an area below 10 and targets close to an edge are left out, because
        // rounding could decide those either way.
        if (normal.Length() < 20 || std::abs(margin) < 0.03f) {
            continue;
        }
        const CVector target = a + (b - a) * u + (c - a) * v;
        const CVector along = normal.Normalised();
        const Model model(CollisionShape().AddTriangle(a, b, c));
        // The segment starts 1 unit in front of the triangle and ends 3 behind it, so a hit comes
        // at 1 / 4 of its length.
        const CCollisionLine line = {target + along, target - along * 3};
        CCollisionContact contact;
        float best = 1;
        ASSERT_EQ(CCollisionTests::LineHitsModel(line, {}, model), margin > 0) << i;
        ASSERT_EQ(CCollisionTests::LineModelNearestHit(line, {}, model, contact, best), margin > 0) << i;
        if (margin > 0) {
            ++hits;
            EXPECT_NEAR(best, 0.25f, 0.01f);
            EXPECT_THAT(contact.normal, IsNear(along, 0.001f));
        }
    }
    // The standard fixes the numbers of mt19937 but not those of the distribution, so the count
    // may vary between libraries and only a low bound is asked for. It guards against skipping
    // nearly every case.
    EXPECT_GT(hits, 200);
}

TEST(CollisionTests, NearestHitHonoursTheSurfaceFilters) {
    const Model layers(CollisionShape()
                           .AddBox({4, -1, -1}, {5, 1, 1}, SurfaceKind::Timber)
                           .AddSphere({3.5f, 0, 0}, 0.5f, SurfaceKind::Glass)
                           .AddTriangle({1, -2, -2}, {1, 0, 2}, {1, 2, -2}, SurfaceKind::WireFence));
    // Returns the x of the nearest hit, or -1 for none. Along the line come the fence at 1, the
    // glass at 3 and the timber at 4.
    const auto firstHit = [&](CSurfaceFilter filter, float best = 1) {
        CCollisionContact contact;
        return CCollisionTests::LineModelNearestHit({{0, 0, 0}, {10, 0, 0}}, {}, layers, contact, best, filter)
                   ? contact.point.x
                   : -1.0f;
    };
    EXPECT_NEAR(firstHit({}), 1, 0.01f);
    EXPECT_NEAR(firstHit({.ignoreShootThrough = true}), 3, 1e-4f);
    EXPECT_NEAR(firstHit({.ignoreSeeThrough = true}), 4, 1e-4f);
    // The line is 10 long, so 0.05 stands for x = 0.5, while the fence is only reached at 0.1.
    EXPECT_EQ(firstHit({}, 0.05f), -1) << "nothing is nearer than the hit so far";
    EXPECT_FALSE(CCollisionTests::LineHitsModel({{0, 0, 0}, {3.9f, 0, 0}}, {}, layers, {.ignoreSeeThrough = true}));
}

TEST(CollisionTests, DegenerateSegmentsGiveNoContact) {
    const Model model(CollisionShape().AddSphere({}, 1).AddTriangle({2, -1, -1}, {2, 0, 1}, {2, 1, -1}));
    CCollisionContact contact;
    float best = 1;
    // A segment without length has no direction, even when it lies inside the sphere.
    EXPECT_FALSE(CCollisionTests::LineModelNearestHit({{0.5f, 0, 0}, {0.5f, 0, 0}}, {}, model, contact, best));
    EXPECT_FALSE(CCollisionTests::LineModelNearestHit({{0.5f, 0, 0}, {1.5f, 0, 0}}, {}, model, contact, best))
        << "starts inside the sphere";
    // The triangle stands upright in the plane x = 2 and the line runs within that plane, so there
    // is no single crossing point.
    EXPECT_FALSE(CCollisionTests::VerticalLineTriangleContact(
        {{2, 0, 5}, {2, 0, -5}}, model.vertices, model.triangles[0], model.UsePlanes()[0], contact, best, nullptr));
    EXPECT_EQ(best, 1);
}

TEST(CollisionTests, OnlyTheTouchedOfSeveralGroupsAreTested) {
    Model model(CollisionShape().AddFloor({0, 0}, {2, 2}, 0).AddFloor({4, 0}, {6, 2}, 0));
    // The second group's box is wrong on purpose, which shows whether it is consulted.
    const std::array<CCollisionTriangleGroup, 2> groups = {
        {{{{0, 0, -1}, {2, 2, 1}}, 0, 1}, {{{8, 0, -1}, {9, 2, 1}}, 2, 3}}};
    const auto hits = [&](float x) { return CCollisionTests::LineHitsModel({{x, 0.5f, 2}, {x, 0.5f, -2}}, {}, model); };
    model.groups.Assign(groups);
    EXPECT_TRUE(hits(1));
    EXPECT_FALSE(hits(5));
    EXPECT_TRUE(CollideBall({5, 1, 0.2f}, 0.5f, model).empty());
    // A single group is not consulted at all: x = 5 is hit again, although this group names only
    // the first two triangles.
    model.groups.Assign(std::span(groups).first(1));
    EXPECT_TRUE(hits(5));
}

TEST(CollisionTests, AVerticalProbeRemembersItsTriangleUntilItMisses) {
    const Model ramp(CollisionShape().AddTriangle({0, 0, 0}, {0, 4, 0}, {4, 0, 2}));
    CCollisionContact contact;
    CStoredTriangle stored;
    float best = 1;
    // The ramp rises as z = x / 2. At local x = 1 that is 0.5, plus 30 from the matrix; the stored
    // triangle is kept in world space for the calls below.
    ASSERT_TRUE(CCollisionTests::VerticalLineModelNearestHit(
        {{11, 21, 40}, {11, 21, 0}}, CMatrix::Translation({10, 20, 30}), ramp, contact, best, false, &stored));
    EXPECT_THAT(contact.point, IsNear({11, 21, 30.5f}, 0.01f));

    CVector hit;
    ASSERT_TRUE(CCollisionTests::VerticalSegmentHitsTriangle({12, 21, 35}, 31, stored, hit)) << "touching counts";
    EXPECT_THAT(hit, IsNear({12, 21, 31}));
    // Local (3, 3) lies outside the ramp because 3 + 3 is more than 4. This miss also discards the
    // stored triangle, so the next call fails even though its segment would cross the ramp at z =
    // 31.
    EXPECT_FALSE(CCollisionTests::VerticalSegmentHitsTriangle({13, 23, 35}, 25, stored, hit));
    EXPECT_FALSE(CCollisionTests::VerticalSegmentHitsTriangle({12, 21, 35}, 25, stored, hit));
}

TEST(CollisionTests, RaysAndSegmentDistances) {
    CVector entry, exit;
    ASSERT_TRUE(CCollisionTests::SphereRayHit({{0, 3, 0}, 5}, {1, 0, 0}, {1, 0, 0}, entry, exit));
    // The line passes 3 from the centre, so it runs sqrt(25 - 9) = 4 to either side. The entry
    // lies behind the ray's start and is reported all the same.
    EXPECT_THAT(entry, IsNear({-4, 0, 0}));
    EXPECT_THAT(exit, IsNear({4, 0, 0}));
    EXPECT_FALSE(CCollisionTests::SphereRayHit({{0, 6, 0}, 5}, {}, {1, 0, 0}, entry, exit));

    // The points lie before the start, beside the segment and past its end; each is a 3-4-5
    // triangle away from it.
    for (const CVector& point : {CVector(-3, 4, 0), CVector(2, 3, 4), CVector(13, 0, 4)}) {
        EXPECT_FLOAT_EQ(DistancePointToSegment({}, {10, 0, 0}, point), 5);
    }
}

TEST(CollisionModel, CollidesAfterATripThroughAnImage) {
    Model source(CollisionShape(kFloor).AddSphere({0, 0, 5}, 1).AddBox({5, 5, 0}, {6, 6, 1}));
    source.UsePlanes();
    cRelocBlobWriter writer;
    source.WriteImage(writer, true);
    std::vector<uint8_t> image = writer.WriteToMemory(RelocBlobTag("col"));
    // The source is emptied before the image is read, so the loaded model cannot lean on its
    // arrays.
    source.FreeData();

    auto* loaded = static_cast<CCollisionModel*>(RelocBlob_Fixup(image));
    ASSERT_NE(loaded, nullptr);
    loaded->MarkLoadedFromImage();
    // One ball each for the floor, the sphere and the box.
    for (const CVector& centre : {CVector(-3, 2, 0.2f), CVector(0, 0, 6.2f), CVector(5.5f, 5.5f, 1.2f)}) {
        EXPECT_EQ(CollideBall(centre, 0.5f, *loaded).size(), 1u);
    }
    loaded->FreeData();
}

TEST(BuiltinCollision, IsRestoredByEachLevelStart) {
    CCollisionTests::InitBuiltinModels();
    GetCutsceneCollisionModel(9).boundingSphere.radius = 7;
    CCollisionTests::InitBuiltinModels();
    EXPECT_EQ(GetCutsceneCollisionModel(9).boundingSphere.radius, 2);

    const CCollisionModel& ped = GetBuiltinCollisionModel(BuiltinCollision::StandingPed);
    CContactBuffer contacts;
    EXPECT_EQ(CCollisionTests::ModelVsModel(CMatrix::Translation({0.6f, 0, 0}), ped, {}, ped, contacts), 3);
    EXPECT_EQ(contacts[0].surfaceA, SurfaceKind::Flesh);
    // Using at() makes a missing contact fail the test instead of reading past the end.
    EXPECT_EQ(CollideBall({0, 20, 3}, 0.5f, GetBuiltinCollisionModel(BuiltinCollision::FerryHull)).at(0).surfaceB,
              SurfaceKind::SteelPlate);
    EXPECT_TRUE(IsBuiltinCollisionModel(&ped));
    const Model own(kFloor);
    EXPECT_FALSE(IsBuiltinCollisionModel(&own));
}
