#pragma once

#include "sample/writers/CollisionWriter.h"
#include "world/Building.h"
#include "world/Dummy.h"
#include "world/WorldGrid.h"

#include <string_view>

namespace test {

/// An empty world, started as a level starts it: pools, model store, grid, zones, built-in collision models and an
/// adhesion table, with a fixed seed and a time step of 1. It needs no files and no display. One at a time.
class TestWorld {
public:
    /// Models are numbered from here, clear of the fixed ones.
    static constexpr int kFirstModel = 1000;

    TestWorld();
    /// Deletes whatever is still in the pools.
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    /// Defines a simple model with that collision and no geometry, and returns its number. A name that the game knows,
    /// such as "lamppost1", fills its model-index entry.
    int AddModel(const sample::CollisionShape& shape, std::string_view name = {});
    /// Gives a model of any kind that collision, through the real loader.
    static void SetCollision(int model, const sample::CollisionShape& shape);

    /// Gives a new entity its model, without an instance, and adds it to the world.
    template <class Entity>
    static Entity* Place(Entity* entity, int model, const CVector& position, float heading = 0.0f) {
        entity->SetModelIndexNoInstance(model);
        entity->SetPosition(position);
        entity->SetHeading(heading);
        CWorldGrid::AddEntity(entity);
        return entity;
    }

    CBuilding* AddBuilding(const sample::CollisionShape& shape, const CVector& position = {}, float heading = 0.0f);
    /// A level square of road, made of triangles; at most 256 units from centre to edge.
    CBuilding* AddGround(float halfSize = 100.0f, const CVector& centre = {});
    /// A solid box between two corners in world space.
    CBuilding* AddBlock(const CVector& min, const CVector& max, SurfaceKind surface = SurfaceKind::Default);
    /// A dense town of 240 by 240 units about the origin: tiled ground, turned houses, glass fronts and lamp posts,
    /// with streets along the multiples of 40.
    void AddStreets();

    /// Moves the clock on by the time step and processes the moving entities, that many times.
    static void Step(int frames = 1);

private:
    int nextModel = kFirstModel;
};

} // namespace test
