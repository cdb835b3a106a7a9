#pragma once

#include <string_view>

/// The animation files and the animations in them.
class CAnimStore {
public:
    /// Ignores case; -1 when there is no such file.
    static int GetFileIndex(std::string_view name);
    static void AddRef(int fileIndex);
    /// The last release has the streamer remove the file.
    static void Release(int fileIndex);
};
