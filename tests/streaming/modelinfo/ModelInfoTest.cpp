#include "base/MathUtil.h"
#include "base/RelocBlobWriter.h"
#include "base/ScopedValue.h"
#include "control/camera/Camera.h"
#include "peds/PedBones.h"
#include "render/scene/SceneElementGroup.h"
#include "render/scene/SceneFrame.h"
#include "render/scene/SceneGeometry.h"
#include "streaming/ModelIndices.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/ObjectNameTable.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "support/LogCapture.h"
#include "support/ModelFixture.h"
#include "world/collision/CollisionModel.h"

namespace {

using Store = CModelInfoStore;

class ModelInfo : public test::ModelFixture {
protected:
    CSimpleModelInfo* Define(int index, std::string_view name, std::initializer_list<float> distances = {50.0f}) {
        CSimpleModelInfo* model = Store::AddSimpleModel(index);
        model->SetName(name);
        model->SetTexDictionary("docks");
        model->numElements = static_cast<uint8_t>(distances.size());
        std::copy(distances.begin(), distances.end(), model->lodDistances.begin());
        names.Add(name, index);
        return model;
    }

    /// Dictionaries count their users only while they are loaded; one reference keeps this one so.
    static void LoadDictionaryOf(const CBaseModelInfo& model) {
        CTexDictionaryPool::CreateEmptyDictionary(model.texDictionary);
        CTexDictionaryPool::AddRef(model.texDictionary);
    }

    ObjectNameTable names;
};

TEST_F(ModelInfo, ALevelStartsWithOnlyTheBuiltInModels) {
    Define(300, "shed");
    Store::Init();
    for (int index = -1; index <= Store::kNumModels; ++index) {
        ASSERT_EQ(Store::Get(index) != nullptr, index >= 240 && index <= 247) << index;
    }
    EXPECT_EQ(Store::GetSimple(247)->lodDistances[0], 80.0f);
    EXPECT_STREQ(CTexDictionaryPool::GetName(Store::Get(247)->texDictionary), "generic");
}

TEST_F(ModelInfo, NamesAreFoundInAnyCaseLowestNumberFirst) {
    constexpr std::string_view kLongName = "a_name_much_longer_than_its_field";
    CBaseModelInfo* higher = Define(400, "Shed");
    Define(300, "SHED");
    EXPECT_STREQ(Define(500, kLongName)->GetName(), "a_name_much_longer_than");

    int index = -7;
    EXPECT_EQ(Store::FindByName("barn", &index), nullptr);
    EXPECT_EQ(index, -7);
    Store::FindByName("shed", &index);
    EXPECT_EQ(index, 300);
    EXPECT_EQ(Store::FindByNameInRange("shed", 301, 400), higher);
    EXPECT_EQ(Store::FindByNameInRange("shed", 400, 399), nullptr);
    EXPECT_NE(Store::FindByName(kLongName), nullptr);
}

TEST_F(ModelInfo, WhatDoesNotFitIsRefusedAndLogged) {
    LogCapture log;
    EXPECT_EQ(Store::AddPedModel(-1), nullptr);
    EXPECT_EQ(Store::AddPedModel(Store::kNumModels), nullptr);
    for (int index = 0; index <= 10; ++index) {
        EXPECT_EQ(Store::AddElementGroupModel(index) != nullptr, index < 10);
    }
    int accepted = 0;
    for (int effect = 0; effect <= Store::kMaxEffects; ++effect) {
        accepted += Store::AddEffect(*Store::Get(effect / 200)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(accepted, Store::kMaxEffects);
    EXPECT_EQ(log.lines.size(), 4u);
}

TEST_F(ModelInfo, AModelNeverGetsAnothersEffects) {
    CBaseModelInfo* lamp = Define(300, "lamp");
    CBaseModelInfo* vent = Define(301, "vent");
    Store::AddEffect(*lamp);
    Store::AddEffect(*vent)->type = ModelEffectType::Particle;
    Store::AddEffect(*vent)->type = ModelEffectType::PedPoint;
    LogCapture log;
    EXPECT_EQ(Store::AddEffect(*lamp), nullptr);
    EXPECT_EQ(lamp->GetEffects().size(), 1u);
    ASSERT_EQ(vent->GetEffects().size(), 2u);
    EXPECT_EQ(vent->GetEffects()[1].type, ModelEffectType::PedPoint);

    Store::ClearAllEffects();
    EXPECT_TRUE(vent->GetEffects().empty());
}

TEST_F(ModelInfo, DictionaryReferencesFollowElementsAndUsers) {
    CSimpleModelInfo* model = Define(300, "shed", {30, 100});
    LoadDictionaryOf(*model);
    model->SetLodElement(0, test::NewElement());
    model->SetLodElement(1, test::NewElement());
    model->SetLodElement(1, test::NewElement());
    LogCapture log;
    EXPECT_FALSE(model->SetLodElement(3, model->elements[0]));
    model->AddRef();
    EXPECT_EQ(model->GetTexDictionaryRefCount(), 4);

    for (int twice = 0; twice < 2; ++twice) {
        model->RemoveRef();
        model->DeleteRenderObject();
    }
    EXPECT_EQ(model->GetTexDictionaryRefCount(), 1);
    EXPECT_EQ(model->CreateInstance(), nullptr);
    EXPECT_EQ(model->GetElementForDistance(1), nullptr);
}

TEST_F(ModelInfo, TheElementFollowsTheScaledDistanceAndTheDamage) {
    const ScopedValue multiplier(gCamera.m_lodMultiplier, 2.0f);
    CSimpleModelInfo* model = Define(300, "fence", {30, 100, 70});
    model->firstDamagedElement = 2;
    for (int level = 0; level < 3; ++level) {
        model->SetLodElement(level, test::NewElement());
    }
    EXPECT_EQ(model->GetElementForDistance(59), model->elements[0]);
    EXPECT_EQ(model->GetElementForDistance(60), model->elements[1]);
    EXPECT_EQ(model->GetElementForDistance(200), nullptr);
    EXPECT_EQ(model->GetLargestLodDistance(), 200.0f);
    EXPECT_EQ(model->GetLargestElementWithin(1), model->elements[1]);

    model->flags.Set(SimpleModelFlag::UseDamagedElements);
    EXPECT_EQ(model->GetElementForDistance(1), model->elements[2]);
    EXPECT_EQ(model->GetLargestLodDistance(), 140.0f);
}

TEST_F(ModelInfo, ABigModelStandsInForItsNamesake) {
    CSimpleModelInfo* big = Define(300, "LODehouse", {900});
    CSimpleModelInfo* detailed = Define(301, "warehouse", {40, 150});
    CSimpleModelInfo* alone = Define(302, "cliff", {301});
    CSimpleModelInfo* optedOut = Define(303, "mast", {-400});
    big->flags.Set(SimpleModelFlag::DrawSorted);
    for (CSimpleModelInfo* model : {big, detailed, alone, optedOut}) {
        model->SetupBigModel(names);
    }
    EXPECT_EQ(big->partner, detailed);
    EXPECT_EQ(big->lodDistances[2], 150.0f);
    EXPECT_EQ(big->flags, SimpleModelFlags{SimpleModelFlag::BigModel});
    EXPECT_EQ(alone->lodDistances[2], 100.0f);
    EXPECT_EQ(optedOut->lodDistances[0], 400.0f);
    EXPECT_FALSE(detailed->IsBigModel() || optedOut->IsBigModel());
}

TEST_F(ModelInfo, ATimeModelFindsItsTwinAmongTimeModelsOnly) {
    Define(300, "sign_dy");
    CTimeModelInfo* day = Store::AddTimeModel(301);
    day->SetName("sign_dy");
    CTimeModelInfo* night = Store::AddTimeModel(302);
    EXPECT_EQ(night->FindDayNightPartner("sign"), nullptr);
    EXPECT_EQ(night->otherTimeModel, -1);
    EXPECT_EQ(night->FindDayNightPartner("sign_nt02"), day);
    EXPECT_EQ(night->otherTimeModel, 301);
}

TEST_F(ModelInfo, SurvivesARelocatableImage) {
    CTimeModelInfo* big = Store::AddTimeModel(300);
    big->hourOff = 6;
    big->partner = Define(301, "tower");
    cRelocBlobWriter writer;
    big->WriteToBlob(writer);
    big->partner->WriteToBlob(writer);
    std::vector<uint8_t> image = writer.WriteToMemory(RelocBlobTag("mdl"));

    auto* loaded = static_cast<CBaseModelInfo*>(RelocBlob_Fixup(image));
    ASSERT_NE(dynamic_cast<CTimeModelInfo*>(loaded), nullptr);
    EXPECT_EQ(loaded->AsTime()->hourOff, 6);
    EXPECT_NE(loaded->AsTime()->partner, big->partner);
    EXPECT_EQ(loaded->AsTime()->partner->nameKey, big->partner->nameKey);
    EXPECT_EQ(loaded->AsTime()->partner->GetRenderObject(), nullptr);
}

TEST_F(ModelInfo, APedNeedsASkinAndCarriesItsHitSpheresOnItsOwnBones) {
    CPedModelInfo* model = Store::AddPedModel(7);
    SceneElementGroup* group = test::NewGroup();
    SceneElement* body = test::AddMesh(group, group->GetFrame(), "body");
    SceneFrame* head = test::AddFrame(body->GetFrame(), "SHEAD");
    EXPECT_FALSE(model->SetElementGroup(group));
    EXPECT_EQ(model->GetRenderObject(), nullptr);

    const SceneSkinNode nodes[] = {{.id = 0}, {.id = 5, .nodeFlags = SceneSkinNode::kPop}};
    body->GetFrame()->SetSkinHierarchy(SceneSkinHierarchy::Create(nodes, 0));
    body->GetGeometry()->SetSkin(std::make_unique<SceneSkin>());
    ASSERT_TRUE(model->SetElementGroup(group));
    EXPECT_EQ(head->partId, static_cast<int>(PedBodyPart::Head));

    // Standing at x = 10 and facing -x, with the head leaning forwards.
    CMatrix placement = CMatrix::Translation({10, 0, 0});
    placement.SetRotateZKeepPosition(kHalfPi);
    SceneElementGroup* instance = model->CreateInstanceAt(SceneMatrix::From(placement))->AsGroup();
    ASSERT_NE(instance->GetSkinHierarchy(), group->GetSkinHierarchy());
    instance->GetSkinHierarchy()->GetMatrices()[1].position = {9.8f, 0, 0.7f};
    EXPECT_LT(Distance(model->UpdateHitColModel(instance)->spheres[0].centre, {0, 0.2f, 0.75f}), 1e-5f);
    EXPECT_LT(Distance(model->UpdateHitColModelWorld(instance)->spheres[0].centre, {9.8f, 0, 0.75f}), 1e-5f);
    SceneElementGroup::Destroy(instance);
}

TEST_F(ModelInfo, IndicesAreFilledByExactName) {
    CModelIndices::MatchModel("lamppost1", 321);
    CModelIndices::MatchModel("Testramp1", 400);
    CModelIndices::MatchModel("Testramp2", 401);
    CModelIndices::MatchModel("money", 500);
    CModelIndices::MatchModel("", 501);
    const int slot = CTexDictionaryPool::AddSlot("advert_test");
    CModelIndices::MatchTexDictionary("advert_test");

    ModelIndexTable expected;
    expected.entries[8] = 321;
    expected.entries[200] = 321;
    expected.entries[102] = 401;
    expected.entries[284] = static_cast<int16_t>(4900 + slot);
    EXPECT_EQ(CModelIndices::GetTable()->entries, expected.entries);
    EXPECT_TRUE(CModelIndices::Is(321, ModelEntry::LampPost1));
    EXPECT_FALSE(CModelIndices::Is(-1, ModelEntry::Money));
}

} // namespace
