#pragma once

#include <string_view>

// Points at which a build that watches its memory or its disc would step in. On this platform they do nothing.

/// Brackets a step that allocates a lot. Categories run from 1 to 19.
inline void PushMemoryCategory(int /*category*/) {}
inline void PopMemoryCategory() {}
inline void NoteMemoryBlock(const void* /*block*/) {}
inline void ReportMemoryCategories() {}

/// Announces one of the game's core data files.
inline void RegisterDiscFile(std::string_view /*path*/) {}
/// The level file's IMAGEPATH line. Images are found through the texture database instead.
inline void SetImagePath(std::string_view /*path*/) {}

/// Called at start-up, at each initialisation of the game and its script, and for each world chunk that is given up.
inline void SceneApi_StartupNoOp() {}
inline void SceneApi_NoOp() {}
inline void SceneApi_ReleaseNoOp(const void* /*chunk*/) {}
