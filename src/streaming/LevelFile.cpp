// The level file, which names every other file of a level in the order in which it must be read.

#include "base/Log.h"
#include "host/LoadingScreen.h"
#include "platform/FileAccess.h"
#include "platform/FileSystem.h"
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

/// A path runs from its command's own column to the end of the line, less the one blank that a carriage return leaves
/// there. Other blanks belong to the name.
std::string_view ArgumentAt(std::string_view line, size_t column) {
    std::string_view argument = line.substr(column);
    if (argument.ends_with(' ')) {
        argument.remove_suffix(1);
    }
    return argument;
}

class LevelReader {
public:
    explicit LevelReader(std::string_view fileName) : dictionary(SceneTexDict::GetCurrent()), file(fileName) {
        if (dictionary == nullptr) {
            dictionary = SceneTexDict::Create();
            SceneTexDict::SetCurrent(dictionary);
        }
    }

    /// False when the level cannot start; the streamer is set up all the same, so that the level can be let go.
    bool Read() {
        bool whole = true;
        for (auto line = file.NextLine(); whole && line && !line->starts_with("EXIT"); line = file.NextLine()) {
            ++numLines;
            whole = RunCommand(file.GetLineWithTrailingBlanks());
        }
        whole = whole && CheckNamedDefinitions();
        // A level without placements needs its streamer too.
        whole = CompleteModels() && whole;
        SceneTexDict::SetCurrent(dictionary);
        WidenCollisionAreas();
        CWorldGrid::SettleDummiesOnGround();
        CCollisionAreaStore::ReleaseUnusedAreas();
        return whole;
    }

private:
    /// False when the level cannot go on.
    using Action = bool (*)(LevelReader& reader, std::string_view path);

    struct Command {
        std::string_view keyword;
        size_t argumentColumn = 0;
        Action action = nullptr;
        bool namesFile = true; ///< False for a folder.
    };

    template <void (*Load)(std::string_view)>
    static bool StepAndLoad(LevelReader& /*reader*/, std::string_view path) {
        StepLoadingBar(path);
        Load(path);
        return true;
    }

    static bool ReadDefinitions(LevelReader& reader, std::string_view path) {
        StepLoadingBar(path);
        reader.namesDefinitions = true;
        return CDataFileLoader::ReadObjectDefinitionFile(path);
    }

    static void LoadResidentCollision(std::string_view path) {
        CDataFileLoader::LoadCollisionFile(path, kNoCollisionArea);
    }

    static bool AddTextures(LevelReader& reader, std::string_view path) {
        StepLoadingBar(path);
        SceneTexDict* loaded = CDataFileLoader::LoadTexDictionaryFile(path);
        loaded->ForAllTextures(
            [&](SceneTexture* texture) { CDataFileLoader::MoveTextureToDictionary(texture, reader.dictionary); });
        SceneTexDict::Destroy(loaded);
        return true;
    }

    static bool Place(LevelReader& reader, std::string_view path) {
        if (!reader.CheckNamedDefinitions() || !reader.CompleteModels()) {
            return false;
        }
        StepLoadingBar(path);
        CDataFileLoader::ReadPlacementFile(path);
        return true;
    }

    bool RunCommand(std::string_view line) {
        static constexpr Command kCommands[] = {
            {"IMAGEPATH", 10,
             [](LevelReader&, std::string_view path) {
                 SetImagePath(path);
                 return true;
             },
             false},
            {"TEXDICTION", 11, AddTextures},
            {"COLFILE", 10, StepAndLoad<LoadResidentCollision>}, // An unused digit stands before the path.
            {"MODELFILE", 10, StepAndLoad<CDataFileLoader::LoadModelFile>},
            {"HIERFILE", 9, StepAndLoad<CDataFileLoader::LoadHierarchyFile>},
            {"IDE", 4, ReadDefinitions},
            {"IPL", 4, Place},
            {"CDIMAGE", 8,
             [](LevelReader&, std::string_view path) {
                 CdStream_AddImage(path);
                 return true;
             }},
        };
        if (line.starts_with("SPLASH")) {
            LoadingScreen_Show(LoadingScreen_NextName());
            return true;
        }
        const Command* command =
            std::ranges::find_if(kCommands, [&](const Command& each) { return line.starts_with(each.keyword); });
        if (command == std::end(kCommands)) {
            return true;
        }
        if (line.size() <= command->argumentColumn) {
            file.Reject("the command has no path");
            return true;
        }
        const std::string_view path = ArgumentAt(line, command->argumentColumn);
        if (command->namesFile && IsCutOff(path)) {
            LogError("%s: is cut short: \"%s\"", file.GetName().c_str(), std::string(line).c_str());
            return false;
        }
        return command->action(*this, path);
    }

    /// A last line without its line end whose file is not there was cut off in the middle.
    bool IsCutOff(std::string_view path) const {
        return file.IsLineCutShort() && FileSystem_Open(CFileAccess::GetPathPrefix() + std::string(path)) == nullptr;
    }

    /// Placements and the level's start need the models.
    bool CheckNamedDefinitions() const {
        if (namesDefinitions) {
            return true;
        }
        if (!file.IsOpen()) {
            return false; // Logged when it would not open.
        }
        LogError("%s: %s: no level can start without its models", file.GetName().c_str(),
                 numLines == 0 ? "is empty" : "names no definition file");
        return false;
    }

    /// All models are defined by now, and nothing is placed yet. Runs once. False when the model archive is missing or
    /// damaged, which the streamer has logged.
    bool CompleteModels() {
        if (std::exchange(modelsComplete, true)) {
            return CResourceStreamer::HasWholeArchive();
        }
        StepLoadingBar("Collision");
        LoadObjectData("Data/OBJECT.DAT");
        CResourceStreamer::Init();
        if (!CResourceStreamer::HasWholeArchive()) {
            return false; // The areas would only fail one by one.
        }
        CCollisionAreaStore::RequestAllAreas();
        MarkRoadModels();
        ResolveAnimFiles();
        return CResourceStreamer::HasWholeArchive();
    }

    SceneTexDict* dictionary = nullptr; ///< The current one at the start, which gets the level's own textures.
    CDataTextFile file;
    bool modelsComplete = false;
    bool namesDefinitions = false; ///< Whether a definition file was read.
    int numLines = 0;              ///< Commands read so far.
};

} // namespace

bool CDataFileLoader::ReadLevelFile(std::string_view fileName) {
    return LevelReader(fileName).Read();
}

void CDataFileLoader::ClearStreamBasePath() {
    CFileAccess::SetPathPrefix("");
}
