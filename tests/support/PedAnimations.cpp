/*
 * Fills the animation store with generated animations for the length of a test. The constructor
 * starts the store, makes sure that the street cop has a loaded model, and only then loads the
 * "ped" file with any replacements put in. The destructor shuts the store down, so Load is of use
 * only while a PedAnimations lives.
 */
#include "support/PedAnimations.h"

#include "base/StringUtil.h"
#include "render/scene/SceneStream.h"
#include "sample/people/AnimationSet.h"
#include "sample/people/Figure.h"
#include "streaming/anim/AnimStoreTables.h"
#include "streaming/modelinfo/FixedModels.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/PedModelInfo.h"
#include "support/SceneFixture.h"
#include "world/collision/BuiltinModels.h"

namespace test {
namespace {

// Made on first use and then shared by later calls, so callers copy what they want to change.
const sample::people::AnimationSet& SampleAnimations() {
    static const sample::people::AnimationSet set = sample::people::MakeAnimations();
    return set;
}

} // namespace

CPedModelInfo* AddFigureModel(int modelIndex, const std::string& name) {
    CPedModelInfo* model = CModelInfoStore::GetPed(modelIndex);
    // A model already in the store keeps its group and collision model, and gets only the name and
    // a new figure.
    if (model == nullptr) {
        model = CModelInfoStore::AddPedModel(modelIndex);
        model->animGroup = AnimGroupId::Man;
        model->SetColModel(&GetBuiltinCollisionModel(BuiltinCollision::StandingPed), false);
    }
    model->SetName(name);
    model->SetElementGroup(ReadModel(sample::people::MakeFigure(name)).release());
    return model;
}

bool LoadAnimations(const std::string& fileName, const std::vector<sample::Animation>& animations) {
    const sample::Bytes file = sample::WriteAnimationFile(fileName, animations);
    const bool loaded = CAnimStore::LoadFile(*SceneStream::Open(file, fileName));
    CAnimStore::BuildGroups();
    return loaded;
}

PedAnimations::PedAnimations(const std::vector<sample::Animation>& replacements) {
    CAnimStore::Initialise();
    const CBaseModelInfo* model = CModelInfoStore::Get(FixedModel::StreetCop);
    if (model == nullptr || model->GetRenderObject() == nullptr) {
        AddFigureModel(FixedModel::StreetCop);
    }
    std::vector<sample::Animation> animations = SampleAnimations().GetFile("ped");
    for (sample::Animation& animation : animations) {
        for (const sample::Animation& replacement : replacements) {
            // Case is ignored. A replacement that matches no name is not added, so it has no
            // effect.
            if (EqualsIgnoreCase(animation.name, replacement.name)) {
                animation = replacement;
            }
        }
    }
    // Set before the load, which ends by building the groups.
    CAnimStore::GetTables().hasGroups = true;
    LoadAnimations("ped", animations);
}

PedAnimations::~PedAnimations() {
    CAnimStore::Shutdown();
}

void PedAnimations::Load(const std::string& fileName) {
    LoadAnimations(fileName, SampleAnimations().GetFile(fileName));
}

} // namespace test
