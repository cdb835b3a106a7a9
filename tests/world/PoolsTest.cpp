/*
 * Checks how an object slot is freed on demand: a lasting object moves to another slot, and a
 * temporary one is given up when there is no room. The fixture places one object with an instance
 * and keeps its slot number and a watched pointer, so a test can tell whether the original is
 * still there.
 */
#include "world/Pools.h"

#include "render/scene/SceneFrame.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/ModelFixture.h"
#include "support/TestWorld.h"
#include "world/objects/Object.h"

namespace {

class ObjectSlot : public testing::Test {
protected:
    ObjectSlot() {
        CModelInfoStore::GetSimple(model)->SetLodElement(0, test::NewElement());
        object->CreateInstance();
    }

    test::TestWorld world;
    // The members below are initialised in this order and each needs the ones above it; the
    // constructor body then adds the element before asking for the instance.
    const int model = world.AddModel({});
    CObject* object = test::TestWorld::Place(new CObject, model, {5, 6, 7});
    const int32_t slot = CPools::ObjectPool->GetIndex(object);
    const WatchedPtr<CObject> watch = object;
};

TEST_F(ObjectSlot, ALastingObjectMovesWithItsStateAndItsInstance) {
    object->mass = 42.0f;
    const SceneObject* instance = object->renderObject;
    ASSERT_TRUE(CPools::FreeObjectSlot(slot));
    EXPECT_FALSE(CPools::ObjectPool->IsUsed(slot));
    EXPECT_EQ(watch.Get(), nullptr);

    ASSERT_EQ(CPools::ObjectPool->CountUsed(), 1);
    // The old pointer is dead after the move, so the object is found again as the single one left
    // in the pool.
    CObject* moved = *CPools::ObjectPool->begin();
    EXPECT_EQ(moved->mass, 42.0f);
    EXPECT_EQ(moved->GetPosition(), CVector(5, 6, 7));
    EXPECT_FALSE(moved->sectorLinks.IsEmpty());
    ASSERT_EQ(moved->renderObject, instance);
    EXPECT_EQ(CModelInfoStore::Get(model)->refCount, 1);
    moved->SetPosition({8, 6, 7});
    moved->UpdateRenderFrame();
    EXPECT_EQ(instance->GetFrame()->localMatrix.position, CVector(8, 6, 7));
}

TEST_F(ObjectSlot, InAFullPoolOnlyDebrisMakesWay) {
    // With no slot left there is nowhere to move a lasting object, so the call must fail and leave
    // it in its sectors.
    while (new CObject != nullptr) {
    }
    EXPECT_FALSE(CPools::FreeObjectSlot(slot));
    ASSERT_EQ(watch.Get(), object);
    EXPECT_FALSE(object->sectorLinks.IsEmpty());

    object->ownerKind = ObjectOwnerKind::Temporary;
    EXPECT_TRUE(CPools::FreeObjectSlot(slot));
    EXPECT_FALSE(CPools::ObjectPool->IsUsed(slot));
}

} // namespace
