// Turning a ped into a story character, and the story characters' animation files.

#include "peds/Ped.h"
#include "peds/PedStats.h"
#include "peds/SpecialCharAnims.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/anim/AnimStore.h"
#include "streaming/anim/ElementGroupAnimData.h"
#include "world/WorldGrid.h"

#include <optional>
#include <string_view>
#include <utility>

namespace {

constexpr ResourceFlags kSwapFlags{ResourceFlag::KeptByMission, ResourceFlag::Wanted};
/// The player's story models are loaded into the player's own slot.
constexpr int kPlayerModelSlot = 0;

// Both ends are inclusive. The ranges in `kBlocks` run from 36 to 85 without gaps or overlaps, so
// the first match is the only one: model 40 falls in 38 to 45 and gets `Gestures`. A group may
// stand in two rows, as `StoryF` does for 53 and 83.
struct BlockRange {
    int firstModel;
    int lastModel;
    AnimGroupId group; ///< Whose file is the block.
};

// clang-format off
constexpr BlockRange kBlocks[] = {
    {36, 37, AnimGroupId::Note},   {38, 45, AnimGroupId::Gestures}, {46, 46, AnimGroupId::StoryA},
    {47, 47, AnimGroupId::StoryB}, {48, 49, AnimGroupId::StoryC},   {50, 50, AnimGroupId::StoryD},
    {51, 52, AnimGroupId::StoryE}, {53, 53, AnimGroupId::StoryF},   {54, 54, AnimGroupId::StoryG},
    {55, 58, AnimGroupId::StoryH}, {59, 61, AnimGroupId::StoryI},   {62, 62, AnimGroupId::StoryJ},
    {63, 64, AnimGroupId::StoryK}, {65, 66, AnimGroupId::StoryL},   {67, 68, AnimGroupId::StoryM},
    {69, 70, AnimGroupId::StoryN}, {71, 71, AnimGroupId::StoryO},   {72, 72, AnimGroupId::StoryP},
    {73, 74, AnimGroupId::StoryQ}, {75, 77, AnimGroupId::StoryR},   {78, 78, AnimGroupId::StoryS},
    {79, 81, AnimGroupId::Tourist}, {82, 82, AnimGroupId::StoryT},  {83, 83, AnimGroupId::StoryF},
    {84, 84, AnimGroupId::StoryL}, {85, 85, AnimGroupId::StoryU},
};
// clang-format on

std::optional<std::string_view> BlockNameOf(int modelId) {
    for (const BlockRange& block : kBlocks) {
        if (modelId >= block.firstModel && modelId <= block.lastModel) {
            return CAnimStore::GetGroupFileName(block.group);
        }
    }
    return std::nullopt;
}

/// -1 when the animation store knows no such file.
int BlockFileOf(int modelId) {
    const std::optional<std::string_view> name = BlockNameOf(modelId);
    return name ? CAnimStore::GetFileIndex(*name) : 0;
}

// Ends a put-away at once instead of waiting for its animation. The callback is cleared before its
// function is called by hand, so that it cannot run a second time for the same animation.
void FinishPuttingPhoneAway(CPed& ped) {
    if (CAnimAssoc* putAway = ped.FindAnim(AnimId::PhoneOut)) {
        putAway->ClearCallback();
        CPed::PhonePutAwayAnimDone(putAway, &ped);
    }
}

} // namespace

// First half of the swap. Afterwards the ped has no instance and is out of the world grid, until
// `EndModelSwap` puts both right.
void CPed::BeginModelSwap(const char* modelName) {
    FinishPuttingPhoneAway(*this);
    DestroyInstance();
    // The load deletes the old model's other users; this ped is not to be one of them.
    const int16_t ownModel = std::exchange(modelIndex, int16_t{-1});
    CResourceStreamer::LoadSpecialCharacter(IsPlayer() ? kPlayerModelSlot : ownModel, modelName, kSwapFlags);
    // Put back because `EndModelSwap` reads the model to build from this field.
    modelIndex = ownModel;
    CWorldGrid::RemoveEntity(this);
}

void CPed::EndModelSwap() {
    const int model = modelIndex;
    // The old instance is already gone, so `SetModelIndex` is to start from a ped without a model.
    modelIndex = -1;
    SetModelIndex(model);
    state = ePedState::Idle;
    storedState = ePedState::None;
    objective.current = ePedObjective::None;
    waitKind = ePedTimedWait::None;
    CWorldGrid::AddEntity(this);
    // The turning rate follows the stats; a ped without stats keeps the rate it had.
    if (pedStats != nullptr) {
        headingRate = pedStats->headingChangeRate;
    }
}

void RequestSpecialCharAnimBlock(int modelId) {
    const int file = BlockFileOf(modelId);
    // A negative index would name a resource in front of the animation files.
    if (file < 0) {
        return;
    }
    CResourceStreamer::RequestResource(kFirstAnimResource + file, kSwapFlags);
    CResourceStreamer::LoadAllRequested(false);
}

// Models of one group share its file: a release for model 53 also concerns model 83, as both use
// `StoryF`.
void ReleaseSpecialCharAnimBlock(int modelId) {
    const std::optional<std::string_view> name = BlockNameOf(modelId);
    if (name && CAnimStore::FindFile(*name) != nullptr) {
        CResourceStreamer::RemoveResource(kFirstAnimResource + CAnimStore::GetFileIndex(*name));
    }
}

// Also false for a model outside the table, so waiting for true would never end there.
bool IsSpecialCharAnimBlockLoaded(int modelId) {
    const std::optional<std::string_view> name = BlockNameOf(modelId);
    const int file = name ? CAnimStore::GetFileIndex(*name) : -1;
    return file >= 0 && CResourceStreamer::IsLoaded(kFirstAnimResource + file);
}
