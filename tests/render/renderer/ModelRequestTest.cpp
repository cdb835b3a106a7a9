/*
 * Places one prop and asks CRenderer::ShouldStreamModel about it from points on either side of
 * each request limit.
 */
#include "render/renderer/Renderer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/TestWorld.h"
#include "world/Dummy.h"

#include <gtest/gtest.h>

namespace {

/// A prop drawn out to 100 units is asked for 50 units before that, or 30 when it appears without fading.
TEST(ModelRequests, APropIsRequestedAheadOfItsDrawDistance) {
    test::TestWorld world;
    const int model = world.AddModel(sample::CollisionShape().AddBox({-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 2.0f}));
    CSimpleModelInfo& info = *CModelInfoStore::GetSimple(model);
    info.SetLodDistances(100.0f, 0.0f, 0.0f);
    CDummy* prop = test::TestWorld::Place(new CDummy, model, {0.0f, 0.0f, 0.0f});

    struct Case {
        float distance;
        bool noFade;
        bool requested;
    };
    // Each pair straddles its limit by one unit: 100 + 50 = 150 when fading, 100 + 30 = 130
    // without.
    for (const Case& c :
         {Case{149.0f, false, true}, Case{151.0f, false, false}, Case{129.0f, true, true}, Case{131.0f, true, false}}) {
        // Written in every case, since the model info outlives the iteration and would carry the
        // last setting over.
        info.flags.Set(SimpleModelFlag::NoFade, c.noFade);
        // The prop stands at the origin, so the x coordinate alone is the distance.
        EXPECT_EQ(CRenderer::ShouldStreamModel(*prop, {c.distance, 0.0f, 0.0f}), c.requested)
            << c.distance << (c.noFade ? " without fading" : "");
    }
}

} // namespace
