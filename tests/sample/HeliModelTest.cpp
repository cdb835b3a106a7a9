#include "sample/vehicles/CarTextures.h"
#include "sample/vehicles/HeliBody.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sample::Model;

bool HasSeeThroughMaterial(const sample::Mesh& mesh) {
    for (const sample::MeshStrip& strip : mesh.strips) {
        if (mesh.materials.at(strip.material).colour.alpha != 255) {
            return true;
        }
    }
    return false;
}

} // namespace

// The sun's shadow pass draws the main rotor's meshes as solid depth, whatever their alpha; a see-through sweep among
// them lays a dark disc of shadow on the quay under a helicopter that spins up. The sweep hangs on the blurred rotor's
// frame as a see-through high-detail part instead, which that pass leaves out, and it is drawn with the pale haze.
TEST(HeliModel, TheMainRotorsSweepIsAPaleSeeThroughPartThatCastsNoShadow) {
    const Model heli = sample::vehicles::BuildLightHeli("heli");
    int sweeps = 0;
    for (const Model::Element& element : heli.elements) {
        const Model::Frame& frame = heli.frames.at(static_cast<size_t>(element.frame));
        const std::string& parent = heli.frames.at(static_cast<size_t>(frame.parent)).name;
        if (frame.name.starts_with("toprotor")) {
            EXPECT_FALSE(HasSeeThroughMaterial(element.mesh)) << frame.name << " would cast a solid disc of shadow";
        }
        if (parent == "windscreen_dummy") {
            ++sweeps;
            EXPECT_NE(frame.name.find("_hi"), std::string::npos) << frame.name;
            EXPECT_TRUE(HasSeeThroughMaterial(element.mesh)) << frame.name;
            for (const sample::Material& material : element.mesh.materials) {
                EXPECT_EQ(material.texture, sample::vehicles::kRotorSweepTexture);
                EXPECT_GT(material.colour.red + material.colour.green + material.colour.blue, 3 * 200) << "pale";
            }
        }
    }
    EXPECT_EQ(sweeps, 1);
}
