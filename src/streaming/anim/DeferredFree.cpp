/*
 * Deletes associations and animation data at once, or, while a scope is open anywhere in the
 * program, lists them and deletes them when the outermost scope closes.
 */
#include "streaming/anim/DeferredFree.h"

#include "streaming/anim/AnimAssoc.h"
#include "streaming/anim/ElementGroupAnimData.h"

#include <algorithm>
#include <vector>

namespace {

int openScopes = 0;
std::vector<CAnimAssoc*> deletedAssocs;
std::vector<CElementGroupAnimData*> deletedData;

template <typename T>
void FreeOrKeep(T* object, std::vector<T*>& kept) {
    if (openScopes == 0) {
        delete object;
    } else if (std::find(kept.begin(), kept.end(), object) == kept.end()) {
        // The check above keeps a second request for the same object off the list, which would
        // otherwise delete it twice.
        kept.push_back(object);
    }
}

template <typename T>
void FreeAll(std::vector<T*>& kept) {
    for (T* object : kept) {
        delete object;
    }
    kept.clear();
}

} // namespace

CDeferredAnimFree::CDeferredAnimFree() {
    ++openScopes;
}

CDeferredAnimFree::~CDeferredAnimFree() {
    if (--openScopes == 0) {
        FreeAll(deletedAssocs);
        FreeAll(deletedData);
    }
}

void CDeferredAnimFree::Free(CAnimAssoc* assoc) {
    FreeOrKeep(assoc, deletedAssocs);
}

void CDeferredAnimFree::Free(CElementGroupAnimData* data) {
    FreeOrKeep(data, deletedData);
}
