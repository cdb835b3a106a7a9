/*
 * Checks marker commands that tie a marker to a script variable: the variable's value gives the x
 * coordinate, and its offset among the globals gives the id. The constructor builds the marker
 * models and loads them before any script runs. Run places markers, and IdOf and Find then look
 * them up by the variable's name.
 */
#include "effects/marks/WorldMarkers.h"
#include "peds/player/PlayerInfo.h"
#include "sample/writers/ModelWriter.h"
#include "support/SceneFixture.h"
#include "support/ScriptRunner.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

/// The marker models as a snapshot hands them over, and the player's focus at the origin.
class VariableMarkerCommandsTest : public testing::Test {
protected:
    VariableMarkerCommandsTest() {
        for (const size_t slot : {1u, 2u, 5u}) {
            sample::Mesh mesh;
            mesh.Use({"marker"}).AddBox({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
            // The group owns the model, while the table holds a bare pointer to it, so the groups
            // must live as long as the table is loaded.
            groups[slot] = test::ReadModel(sample::Model::Simple("marker", mesh));
            table[slot] = groups[slot].get();
        }
        gFocusOnCamera = true;
        CWorldMarkers::LoadModels(&table);
    }
    ~VariableMarkerCommandsTest() override {
        // The destructor's body runs before the members are destroyed, so the markers let go of
        // the models before the groups free them.
        CWorldMarkers::LoadModels(&empty);
        gFocusOnCamera = false;
    }

    void Run(const std::string& source) {
        // Both globals are declared in the same order in each run, so a variable keeps its offset,
        // and with it its id, from one script to the next.
        script.Start("global here there \n" + source);
        script.Step();
    }
    OwnerKey IdOf(const char* variable) const {
        return static_cast<OwnerKey>(script.assembled.globalOffsets.at(variable));
    }
    /// The markers placed under an id.
    static std::vector<const CWorldMarker*> Find(OwnerKey id) {
        std::vector<const CWorldMarker*> found;
        for (int i = 0; i < CWorldMarkers::kNumMarkers; ++i) {
            // An entry without an element is not a placed marker, whatever its id.
            if (CWorldMarkers::GetMarker(i).element != nullptr && CWorldMarkers::GetMarker(i).id == id) {
                found.push_back(&CWorldMarkers::GetMarker(i));
            }
        }
        return found;
    }

    test::TextureStoreScope textures;
    test::TempBundle bundle;
    test::TestWorld world;
    std::array<test::GroupPtr, CWorldMarkers::kNumModelSlots> groups;
    CWorldMarkers::ModelTable table{};
    CWorldMarkers::ModelTable empty{};
    test::ScriptRunner script{bundle};
};

TEST_F(VariableMarkerCommandsTest, EachVariableHasItsOwnCylinder) {
    Run(R"(
        SetVar here 10.0
        SetVar there 30.0
        PlaceVariableMarker here 0 5 2 255 0 0
        PlaceVariableMarker there 0 5 2 0 255 0)");
    ASSERT_EQ(Find(IdOf("here")).size(), 1u);
    ASSERT_EQ(Find(IdOf("there")).size(), 1u);
    EXPECT_EQ(Find(IdOf("here"))[0]->type, MarkerType::Cylinder);
    EXPECT_EQ(Find(IdOf("here"))[0]->placement.position.x, 10.0f);
    EXPECT_EQ(Find(IdOf("there"))[0]->colour.green, 255);
}

TEST_F(VariableMarkerCommandsTest, AMoveLeavesTheMarkerAtTheOldPointUnderTheIdBelow) {
    Run(R"(
        SetVar here 10.0
        PlaceVariableMarker here 0 5 2 255 0 0
        PlaceVariableMarker here 0 5 2 255 0 0)");
    // Placing at an unchanged point is not a move, so nothing is filed under the id below.
    EXPECT_TRUE(Find(IdOf("here") - 1).empty()) << "the same point twice";

    // The variable goes from 10 to 20 between the two commands, so the marker at 10 is left under
    // the id less one and a marker at 20 takes the variable's own id.
    Run(R"(
        SetVar here 10.0
        PlaceVariableMarker here 0 5 2 255 0 0
        SetVar here 20.0
        PlaceVariableMarker here 0 5 2 255 0 0)");
    const std::vector<const CWorldMarker*> left = Find(IdOf("here") - 1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->placement.position.x, 10.0f);
    const std::vector<const CWorldMarker*> placed = Find(IdOf("here"));
    // The id may still hold a marker at 10 from the first script, so the check asks for one at 20
    // and not for a single marker.
    EXPECT_TRUE(std::any_of(placed.begin(), placed.end(),
                            [](const CWorldMarker* marker) { return marker->placement.position.x == 20.0f; }));
}

TEST_F(VariableMarkerCommandsTest, TheDirectionArrowHangsSevenUnitsAboveItsHeight) {
    Run("SetVar here 10.0 \n PlaceVariableDirectionMarker here 0 5 0 1 0 255 0 0 2");
    const std::vector<const CWorldMarker*> arrows = Find(IdOf("here"));
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0]->type, MarkerType::RaceArrow);
    // The script gives three colour values, so the alpha of 200 comes from the command.
    EXPECT_EQ(arrows[0]->colour.alpha, 200);
    // The script's height 5, the fixed 7 and the last operand 2 add up to 14, and the tolerance of
    // 0.5 leaves room for the bobbing.
    EXPECT_NEAR(arrows[0]->placement.position.z, 5.0f + 7.0f + 2.0f, 0.5f) << "it bobs a little";
}

} // namespace
