// The level file, which names every other file of a level in the order in which it must be read.

#include "base/StringUtil.h"
#include "host/LoadingScreen.h"
#include "platform/FileAccess.h"
#include "render/scene/SceneHooks.h"
#include "render/scene/SceneTexture.h"
#include "streaming/CdStream.h"
#include "streaming/DataFileLoader.h"
#include "streaming/DataText.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/modelinfo/ModelInfoStore.h"
#include "streaming/modelinfo/SimpleModelInfo.h"
#include "world/WorldGrid.h"
#include "world/collision/CollisionAreaStore.h"
#include "world/collision/CollisionModel.h"
#include "world/objects/ObjectData.h"

#include <algorithm>

namespace {

/// World units around a collision area's buildings within which it counts as near.
constexpr float kAreaMargin = 120.0f;
constexpr int kNoCollisionArea = 0;

void StepLoadingBar(std::string_view path) {
    const std::string text = "Loading " + std::string(path.substr(path.rfind('\\') + 1));
    LoadingBar_Step("Loading the Game", text.c_str());
}

bool IsMostlyRoad(const CCollisionModel& model) {
    int balance = 0;
    for (const CCollisionTriangle& triangle : model.triangles) {
        if (triangle.surface == SurfaceKind::Road || triangle.surface == SurfaceKind::Pavement) {
            ++balance;
        } else if (triangle.surface != SurfaceKind::Default) {
            --balance;
        }
    }
    return balance > 0;
}

void MarkRoadModels() {
    for (CBaseModelInfo* info : CModelInfoStore::GetTable()) {
        if (info != nullptr && info->type == ModelInfoType::Simple && info->GetColModel() != nullptr &&
            IsMostlyRoad(*info->GetColModel())) {
            info->AsSimple()->flags.Set(SimpleModelFlag::Road);
        }
    }
}

void ResolveAnimFiles() {
    for (CBaseModelInfo* info : CModelInfoStore::GetTable()) {
        if (info != nullptr) {
            info->ResolveAnimFile();
        }
    }
}

void WidenCollisionAreas() {
    for (int slot = 1; slot < CCollisionAreaStore::kNumSlots; ++slot) {
        if (CCollisionAreaStore::IsSlotInUse(slot)) {
            CRect2D& bounds = CCollisionAreaStore::GetAreaBounds(slot);
            bounds = bounds.Grown(kAreaMargin);
        }
    }
}

class LevelReader {
public:
    explicit LevelReader(std::string_view fileName) : dictionary(SceneTexDict::GetCurrent()), file(fileName) {
        if (dictionary == nullptr) {
            dictionary = SceneTexDict::Create();
            SceneTexDict::SetCurrent(dictionary);
        }
    }

    void Read() {
        for (auto line = file.NextLine(); line && !line->starts_with("EXIT"); line = file.NextLine()) {
            RunCommand(*line);
        }
        // A level without placements needs its streamer too.
        CompleteModels();
        SceneTexDict::SetCurrent(dictionary);
        WidenCollisionAreas();
        CWorldGrid::SettleDummiesOnGround();
        CCollisionAreaStore::ReleaseUnusedAreas();
    }

private:
    using Action = void (*)(LevelReader& reader, std::string_view path);

    struct Command {
        std::string_view keyword;
        size_t argumentColumn = 0;
        Action action = nullptr;
    };

    template <void (*Load)(std::string_view)>
    static void StepAndLoad(LevelReader& /*reader*/, std::string_view path) {
        StepLoadingBar(path);
        Load(path);
    }

    static void LoadResidentCollision(std::string_view path) {
        CDataFileLoader::LoadCollisionFile(path, kNoCollisionArea);
    }

    static void AddTextures(LevelReader& reader, std::string_view path) {
        StepLoadingBar(path);
        SceneTexDict* loaded = CDataFileLoader::LoadTexDictionaryFile(path);
        loaded->ForAllTextures(
            [&](SceneTexture* texture) { CDataFileLoader::MoveTextureToDictionary(texture, reader.dictionary); });
        SceneTexDict::Destroy(loaded);
    }

    static void Place(LevelReader& reader, std::string_view path) {
        reader.CompleteModels();
        StepLoadingBar(path);
        CDataFileLoader::ReadPlacementFile(path);
    }

    void RunCommand(std::string_view line) {
        static constexpr Command kCommands[] = {
            {"IMAGEPATH", 10, [](LevelReader&, std::string_view path) { SetImagePath(path); }},
            {"TEXDICTION", 11, AddTextures},
            {"COLFILE", 10, StepAndLoad<LoadResidentCollision>}, // An unused digit stands before the path.
            {"MODELFILE", 10, StepAndLoad<CDataFileLoader::LoadModelFile>},
            {"HIERFILE", 9, StepAndLoad<CDataFileLoader::LoadHierarchyFile>},
            {"IDE", 4, StepAndLoad<CDataFileLoader::ReadObjectDefinitionFile>},
            {"IPL", 4, Place},
            {"CDIMAGE", 8, [](LevelReader&, std::string_view path) { CdStream_AddImage(path); }},
        };
        if (line.starts_with("SPLASH")) {
            LoadingScreen_Show(LoadingScreen_NextName());
            return;
        }
        const Command* command =
            std::ranges::find_if(kCommands, [&](const Command& each) { return line.starts_with(each.keyword); });
        if (command == std::end(kCommands)) {
            return;
        }
        if (line.size() > command->argumentColumn) {
            command->action(*this, Trim(line.substr(command->argumentColumn)));
        } else {
            file.Reject("the command has no path");
        }
    }

    /// All models are defined by now, and nothing is placed yet. Runs once.
    void CompleteModels() {
        if (std::exchange(modelsComplete, true)) {
            return;
        }
        StepLoadingBar("Collision");
        LoadObjectData("Data/OBJECT.DAT");
        CResourceStreamer::Init();
        CCollisionAreaStore::RequestAllAreas();
        MarkRoadModels();
        ResolveAnimFiles();
    }

    SceneTexDict* dictionary = nullptr; ///< The current one at the start, which gets the level's own textures.
    CDataTextFile file;
    bool modelsComplete = false;
};

} // namespace

void CDataFileLoader::ReadLevelFile(std::string_view fileName) {
    LevelReader(fileName).Read();
}

void CDataFileLoader::ClearStreamBasePath() {
    CFileAccess::SetPathPrefix("");
}
