#pragma once

#include "display/DrawListEntries.h"
#include "display/GameBlendMode.h"

#include <cstdint>
#include <map>
#include <vector>

// Models and world meshes are queued, and drawn later in one sweep sorted by pass, shader and buffer. Main thread only.
namespace Display {

class Shader;

/// What groups the entries of one shader.
enum class EBucketing : int32_t { ByTexture = 0, ByVertexBuffer = 1, ByVertexArray = 2 };

/// Bit p - 1 of a pass mask selects pass p; this value selects them all.
inline constexpr uint32_t kAllPasses = 0;

template <class Entry>
struct DrawListBucket {
    Texture* texture = nullptr; ///< That of the last entry added; null while the bucket is empty.
    std::vector<Entry> entries;
};

template <class Entry>
struct DrawListShaderBucket {
    Shader* shader = nullptr;
    int32_t addCount = 0;
    /// Keys are signed, so a loader id from 2^31 up sorts before the lower ones.
    std::map<int32_t, DrawListBucket<Entry>> buckets;
};

template <class Entry>
struct DrawListPass {
    int32_t addCount = 0;
    std::map<int32_t, DrawListShaderBucket<Entry>> shaders; ///< By shader id, so that the order is repeatable.
};

/// What the two lists share.
template <class Entry>
class DrawList {
public:
    /// A new entry, for the caller to fill before the next add. Null without a working shader, a vertex buffer or a
    /// texture that came from a file.
    Entry* Add(EGameBlendMode pass, Shader* shader, VertexBuffer* vertexBuffer, Texture* texture);

    /// Entries waiting in a pass.
    int32_t GetAddCount(EGameBlendMode pass) const;

    /// The passes with their buckets, which keep their storage from frame to frame.
    const std::map<EGameBlendMode, DrawListPass<Entry>>& GetPasses() const { return passes; }

    EBucketing bucketing = EBucketing::ByVertexArray; ///< Change it only while the list is empty.
    Texture* secondaryTexture = nullptr; ///< On unit 1: the models' environment, or the world's shadow map.

protected:
    void DrawPasses(uint32_t passMask);
    void EmptyPasses(uint32_t passMask, bool release);

private:
    void SettleBucketing();
    void DrawShaderBucket(const DrawListShaderBucket<Entry>& shaderBucket) const;

    std::map<EGameBlendMode, DrawListPass<Entry>> passes;
};

extern template class DrawList<DrawListEntry>;
extern template class DrawList<WorldDrawListEntry>;

class ModelDrawList : public DrawList<DrawListEntry> {
public:
    /// Draws every pass and empties the list.
    void Draw();

    /// Empties the list; `release` also frees its storage.
    void Flush(bool release);
};

class WorldDrawList : public DrawList<WorldDrawListEntry> {
public:
    /// Draws and empties the selected passes.
    void Draw(uint32_t passMask);

    /// Empties the selected passes; `release` drops every pass and frees the storage.
    void Flush(uint32_t passMask, bool release);
};

extern ModelDrawList gModelDrawList;
extern WorldDrawList gWorldDrawList;

/// Constants of the model list. The matrices are 16 floats; every setter copies its argument.
void SetDrawListView(const float* matrix);
void SetDrawListProjection(const float* matrix);
void SetDrawListEmissive(const Float4& colour);
void SetDrawListFragmentCustom6(const Float4& skyBottom);
void SetDrawListFragmentCustom7(const Float4& skyTop);

/// Constants of both lists.
void SetDrawListFogColour(const Float4& colour);
void SetDrawListFogParameters(const Float4& parameters);

/// Constants of the world list. The parameters are the scale and the bias from clip space to the shadow map.
void SetWorldListAmbient(const Float4& colour);
void SetWorldListEmissive(const Float4& colour);
void SetWorldListParameters(float x, float y);

/// Frees both lists' storage every ten minutes. Returns the seconds since it was last freed.
float PurgeDrawListsPeriodically(float seconds);

/// Empties both lists, frees their storage and restarts the purge timer.
void ReleaseDrawLists();

/// Releases the lists and forgets their constants and textures; part of the display's shut-down.
void ShutdownDrawLists();

} // namespace Display
