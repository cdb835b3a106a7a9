#pragma once

#include "base/Rect2D.h"
#include "base/RgbaColour.h"
#include "base/Vector.h"

#include <cstddef>
#include <memory>
#include <span>

class SceneTexture;
struct SceneVertex2D;

// All flat drawing works on this screen, which is stretched over the real one.
constexpr float kVirtualScreenWidth = 640.0f;
constexpr float kVirtualScreenHeight = 448.0f;
constexpr CRect2D kWholeScreen(0.0f, 0.0f, kVirtualScreenWidth, kVirtualScreenHeight);

/// Texture coordinates for the corners of a rectangle.
struct QuadUvs {
    CVector2D topLeft{0.0f, 0.0f};
    CVector2D topRight{1.0f, 0.0f};
    CVector2D bottomLeft{0.0f, 1.0f};
    CVector2D bottomRight{1.0f, 1.0f};

    static constexpr QuadUvs FromRect(const CRect2D& r) {
        return {{r.left, r.top}, {r.right, r.top}, {r.left, r.bottom}, {r.right, r.bottom}};
    }
};

/// A handle on one texture, and the flat drawing of menus, HUD, radar and text.
///
/// Four colours or points always come in corner order: bottom left, bottom right, top left, top right. Every draw
/// switches depth testing and writing off; all but the three gradient fills switch them on again afterwards. Blending
/// that a draw switches on stays on.
class CScreenSprite {
public:
    static constexpr size_t kMaxQuadVertices = 8;

    CScreenSprite() = default;
    CScreenSprite(const CScreenSprite&) = delete;
    CScreenSprite& operator=(const CScreenSprite&) = delete;
    ~CScreenSprite() { Release(); }

    // Each of these first drops the old texture; a null or over-long name leaves the sprite empty.
    void Release();
    /// From the current texture dictionary.
    void SetTexture(const char* name);
    /// As SetTexture, for a texture whose image file is named after its mask; nothing unless both names are given.
    void SetTextureWithMask(const char* name, const char* maskName);
    /// From the first of the shared picture folders that has it. Without a picture the sprite draws as a plain quad.
    void LoadPng(const char* name);
    void LoadFromFile(const char* folder, const char* name, const char* extension);

    /// A sprite with that PNG picture, or without one when it does not load.
    static std::unique_ptr<CScreenSprite> NewFromName(const char* name);

    /// Whether there is a texture, and its image has loaded.
    bool HasPicture() const;
    SceneTexture* GetTexture() const { return texture; }
    void BindTexture() const;

    /// Starts a 2D frame: builds the shaders when needed, empties the glyph batch, resets depth and scale.
    static void BeginFrame();
    /// Marks the start of a pass's 2D drawing. The sprites keep nothing that needs resetting there.
    static void InitPerFrame() {}
    static void ResetScale();
    /// Applies the textured or the plain shader, as the bound texture demands.
    static void UseShader();

    void Draw(float x, float y, float width, float height, RgbaColour colour) const;
    void DrawRect(const CRect2D& rect, RgbaColour colour) const;
    void DrawRectWithUvs(const CRect2D& rect, RgbaColour colour, const QuadUvs& uvs) const;
    void DrawRect4Colours(const CRect2D& rect, RgbaColour c1, RgbaColour c2, RgbaColour c3, RgbaColour c4) const;
    void DrawQuad(RgbaColour colour, CVector2D p1, CVector2D p2, CVector2D p3, CVector2D p4) const;
    void DrawQuad4Colours(RgbaColour c1, RgbaColour c2, RgbaColour c3, RgbaColour c4, CVector2D p1, CVector2D p2,
                          CVector2D p3, CVector2D p4) const;

    // Without a texture. These three switch blending on when a colour is translucent.
    static void DrawSolidRect(const CRect2D& rect, RgbaColour colour);
    static void DrawSolidQuad(RgbaColour colour, CVector2D p1, CVector2D p2, CVector2D p3, CVector2D p4);
    static void DrawSolidQuad4Colours(RgbaColour c1, RgbaColour c2, RgbaColour c3, RgbaColour c4, CVector2D p1,
                                      CVector2D p2, CVector2D p3, CVector2D p4);
    /// Leaves blending as it is.
    static void DrawSolidRect4Colours(const CRect2D& rect, RgbaColour c1, RgbaColour c2, RgbaColour c3, RgbaColour c4);
    /// Switches alpha blending on.
    static void DrawSolidRect4ColoursBlended(const CRect2D& rect, RgbaColour c1, RgbaColour c2, RgbaColour c3,
                                             RgbaColour c4);

    // These fill the shared quad buffer and return its vertices, for callers that issue the draw themselves.
    static std::span<SceneVertex2D> SetQuadPositionsUvs(std::span<const CVector2D> positions,
                                                        std::span<const CVector2D> uvs, RgbaColour colour);
    /// Keeps the colours that the buffer has.
    static std::span<SceneVertex2D> SetQuadPositions(std::span<const CVector2D> positions);
    /// In fan order.
    static std::span<SceneVertex2D> SetQuadVertices(const CRect2D& rect, RgbaColour c1, RgbaColour c2, RgbaColour c3,
                                                    RgbaColour c4);

    /// Collects a quad for the bound texture; a full batch is drawn at once.
    static void AddGlyphQuad(const CRect2D& rect, RgbaColour colour, const QuadUvs& uvs);
    static void FlushGlyphQuads();

private:
    bool CreateNamedTexture(const char* name);

    SceneTexture* texture = nullptr; ///< Holds one reference.
};
