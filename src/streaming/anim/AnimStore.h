#pragma once

#include "streaming/anim/AnimAssoc.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class SceneStream;
struct CAnimation;
struct CAnimStoreTables;

/// One animation file. Once it has been loaded it keeps its range of animations, also while it is not.
struct CAnimFileRecord {
    static constexpr size_t kMaxNameLength = 20;

    char name[kMaxNameLength + 1] = {};
    bool loaded = false;
    int16_t refCount = 0;       ///< Models and other users that hold the file.
    int32_t firstAnimation = 0; ///< Index among the store's animations.
    int32_t numAnimations = 0;
    void* dataBlock = nullptr; ///< Owned: the image that holds the tracks, when they came in one.
};

/// The animation files, the animations in them, and the templates from which they are played. Names match in any case.
/// An index or a group that does not exist is answered with null, or ignored.
class CAnimStore {
public:
    static constexpr int kMaxFiles = 60;
    static constexpr int kMaxAnimations = 500;

    /// Starts a level with the tables of a game-data snapshot, or with empty ones.
    static void Initialise(CAnimStoreTables* snapshot = nullptr);
    /// Frees everything and leaves the store empty.
    static void Shutdown();
    static CAnimStoreTables& GetTables();

    // Playing. Both answer null when the group is not built or lacks the id, or when the target cannot be animated.
    /// Starts an animation at full weight beside those that are playing.
    static CAnimAssoc* AddAssoc(SceneElementGroup* target, AnimGroupId group, AnimId animId);
    /// Fades an animation in over 1 / `delta` seconds, and the others of its kind (partial or not) out. One that is
    /// already there is used again.
    static CAnimAssoc* BlendAssoc(SceneElementGroup* target, AnimGroupId group, AnimId animId, float delta);

    // Groups.
    static std::string_view GetGroupName(AnimGroupId group);
    /// The name of the file that the group's animations come from.
    static std::string_view GetGroupFileName(AnimGroupId group);
    static CAnimAssoc* GetGroupAssoc(AnimGroupId group, AnimId animId);
    static CAnimAssoc* GetGroupAssocByName(AnimGroupId group, std::string_view name);
    /// Builds every group whose file is loaded and that has no templates yet. Does nothing before `LoadPedAnims`.
    /// False, with one line logged for each, when a file cannot be bound to its model; the other groups are built.
    static bool BuildGroups();

    // File records.
    /// The index of the record of this name, which is added if need be; -1 when the store is full.
    static int AddFile(std::string_view name);
    static CAnimFileRecord* FindFile(std::string_view name);
    /// -1 when there is no such file.
    static int GetFileIndex(std::string_view name);
    static CAnimFileRecord* GetFile(int fileIndex);
    static int GetNumFiles();
    static std::span<const CAnimation> GetAnimations(const CAnimFileRecord& file);
    static const CAnimation* FindAnimInFile(std::string_view name, const CAnimFileRecord* file);

    // Loading. A bad file is logged, answered with false, and leaves the store as it was.
    static bool LoadFile(SceneStream& stream);
    /// Reads the pedestrians' own file and builds its groups. No level can start when this fails.
    static bool LoadPedAnims();
    /// Takes over `image`, a block of the memory manager that holds one animation for each of the record's.
    static void InstallFromImage(int fileIndex, const CAnimation* animations, void* image);

    // Unloading. Associations that still play the file's animations run on to their end without posing anything.
    static void RemoveFile(int fileIndex);
    /// Drops the last record and frees its slots. With `keepImage` the tracks count as its own even in image mode.
    static void UnloadLastFile(bool keepImage);

    static void AddRef(int fileIndex);
    /// The last release has the streamer remove the file.
    static void Release(int fileIndex);
    static void ReleaseNoRemove(int fileIndex);
};
