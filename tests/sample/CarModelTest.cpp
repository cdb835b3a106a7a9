#include "sample/vehicles/CarBody.h"

#include "sample/writers/ModelWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using sample::Model;

/// The materials that a part's strips use: each is a draw of its own.
std::set<size_t> MaterialsDrawn(const sample::Mesh& mesh) {
    std::set<size_t> used;
    for (const sample::MeshStrip& strip : mesh.strips) {
        used.insert(strip.material);
    }
    return used;
}

bool IsTextured(const sample::Mesh& mesh, size_t material) {
    return !mesh.materials.at(material).texture.empty();
}

} // namespace

// A side door is its paint, handle included, and its window: two draws, intact or dented, on every kind of body.
TEST(CarModel, ASideDoorIsDrawnInItsPaintAndItsGlass) {
    using namespace sample::vehicles;
    const struct {
        int sideDoors;
        Livery livery;
        size_t doors;
    } cases[] = {{4, Livery::Plain, 8}, {2, Livery::Plain, 4}, {4, Livery::Police, 8}};
    for (const auto& row : cases) {
        CarBody body;
        body.sideDoors = row.sideDoors;
        body.livery = row.livery;
        const Model car = BuildCar("car", body);
        size_t doors = 0;
        for (const Model::Element& element : car.elements) {
            const std::string& name = car.frames.at(element.frame).name;
            if (!name.starts_with("door_")) {
                continue;
            }
            ++doors;
            const std::set<size_t> used = MaterialsDrawn(element.mesh);
            ASSERT_EQ(used.size(), 2u) << name;
            // One of them is the window, which the game knows by its lack of a texture while the door is whole.
            const size_t untextured =
                std::count_if(used.begin(), used.end(), [&](size_t m) { return !IsTextured(element.mesh, m); });
            EXPECT_EQ(untextured, name.ends_with("_ok") ? 1u : 0u) << name;
        }
        EXPECT_EQ(doors, row.doors) << row.sideDoors;
    }
}
