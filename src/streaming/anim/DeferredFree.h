#pragma once

class CAnimAssoc;
class CElementGroupAnimData;

/// While one of these exists, deleted associations and animation data stay in memory. The update holds one, so that
/// its callbacks can delete whatever they like under it.
class CDeferredAnimFree {
public:
    CDeferredAnimFree();
    CDeferredAnimFree(const CDeferredAnimFree&) = delete;
    CDeferredAnimFree& operator=(const CDeferredAnimFree&) = delete;
    ~CDeferredAnimFree();

    // Each frees now, or at the end of the outermost scope.
    static void Free(CAnimAssoc* assoc);
    static void Free(CElementGroupAnimData* data);
};
