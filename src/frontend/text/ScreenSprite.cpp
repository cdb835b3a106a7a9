/*
 * Draws flat quads from a sprite's texture or in plain colour. A draw binds its texture first;
 * DrawFan then writes four vertices to the shared buffer, turns depth off, picks the shader by
 * what is bound and issues a fan. Glyph quads go another way: they gather in a shared batch, which
 * is drawn when full or when FlushGlyphQuads is called. BeginFrame must run before the first draw,
 * as it builds the shaders. The draws and the SetQuad methods use the same vertex buffer, so each
 * use overwrites the last.
 */
#include "frontend/text/ScreenSprite.h"

#include "base/Log.h"
#include "display/Shader.h"
#include "display/Texture.h"
#include "display/pgl/TextureRecord.h"
#include "frontend/text/QuadBatch.h"
#include "render/scene/SceneImmediate.h"
#include "render/scene/SceneRenderState.h"
#include "render/scene/SceneTexture.h"
#include "streaming/TextureLoad.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr uint16_t kScreenDepth = 65530;
constexpr uint8_t kOpaque = 255;

/// Four of anything, in corner order.
template <typename T>
struct Corners {
    // The draws fill this by position, as in {c1, c2, c3, c4}, so changing the order of the
    // members would silently move colours and points to other corners.
    T bottomLeft{};
    T bottomRight{};
    T topLeft{};
    T topRight{};
};

struct SpriteShaders {
    Display::Shader plain;
    Display::Shader textured;
    Display::Shader hud;
    Display::Shader hudHack;
};

std::array<SceneVertex2D, CScreenSprite::kMaxQuadVertices> gQuadBuffer;
QuadBatch gGlyphs;
CVector2D gScale{1.0f, 1.0f};

SpriteShaders& Shaders() {
    static SpriteShaders shaders;
    return shaders;
}

/// Builds the shader the first time, and again once the display has been shut down and started anew, which takes
/// the programs with it. A shader whose sources failed is not tried again every frame.
void BuildShader(Display::Shader& shader, const char* name, const char* defines) {
    if (shader.name.empty()) {
        shader.AddDefines(defines);
        shader.Build(name, "Sprite2DVs", "Sprite2DPs");
    } else if (shader.program != nullptr && !shader.HasProgram()) {
        // The defines went in with the first build, so a rebuild does not add them again.
        shader.Build(name, "Sprite2DVs", "Sprite2DPs");
    }
}

SceneVertex2D MakeVertex(CVector2D position, CVector2D uv, RgbaColour colour) {
    return MakeScreenVertex({position.x * gScale.x, position.y * gScale.y}, uv, colour, kScreenDepth);
}

Corners<CVector2D> CornersOf(const CRect2D& rect) {
    return {{rect.left, rect.bottom}, {rect.right, rect.bottom}, {rect.left, rect.top}, {rect.right, rect.top}};
}

Corners<RgbaColour> CornersOf(RgbaColour colour) {
    return {colour, colour, colour, colour};
}

/// Writes four vertices clockwise from the top left.
void WriteFan(SceneVertex2D* fan, const Corners<CVector2D>& points, const Corners<RgbaColour>& colours,
              const QuadUvs& uvs) {
    // The fan splits into triangles 0-1-2 and 0-2-3, the same split that QuadBatch's indices make,
    // so glyphs and single quads can share this order.
    fan[0] = MakeVertex(points.topLeft, uvs.topLeft, colours.topLeft);
    fan[1] = MakeVertex(points.topRight, uvs.topRight, colours.topRight);
    fan[2] = MakeVertex(points.bottomRight, uvs.bottomRight, colours.bottomRight);
    fan[3] = MakeVertex(points.bottomLeft, uvs.bottomLeft, colours.bottomLeft);
}

void SetDepthStates(bool on) {
    SceneRenderState::Set(SceneState::DepthTest, on);
    SceneRenderState::Set(SceneState::DepthWrite, on);
}

/// Whether a draw turns depth back on after it; the gradient fills leave it off.
enum class DepthAfter : uint8_t { On = 0, LeftOff = 1 };

/// Draws with whatever texture is bound, with depth off.
void DrawFan(const Corners<CVector2D>& points, const Corners<RgbaColour>& colours, const QuadUvs& uvs = {},
             DepthAfter after = DepthAfter::On) {
    WriteFan(gQuadBuffer.data(), points, colours, uvs);
    SetDepthStates(false);
    CScreenSprite::UseShader();
    SceneImmediate2D::DrawPrimitive(ScenePrimitive::TriangleFan, std::span(gQuadBuffer).first(4));
    if (after == DepthAfter::On) {
        SetDepthStates(true);
    }
}

void DrawSolidFan(const Corners<CVector2D>& points, const Corners<RgbaColour>& colours,
                  DepthAfter after = DepthAfter::On) {
    SceneRenderState::SetTexture(nullptr);
    // The lowest of the four alphas decides: 255, 255, 255, 128 turns blending on. With four
    // opaque corners blending is left as found, not turned off.
    if (std::min({colours.bottomLeft.alpha, colours.bottomRight.alpha, colours.topLeft.alpha,
                  colours.topRight.alpha}) != kOpaque) {
        SceneRenderState::Set(SceneState::BlendEnable, true);
    }
    DrawFan(points, colours, {}, after);
}

} // namespace

void CScreenSprite::Release() {
    if (texture != nullptr && texture->displayTexture != nullptr) {
        // The image may still have a loader job attached, and the flag tells that job that the
        // sprite let go. It must be set before Destroy, as the job is reached through the texture.
        if (pglTextureRecord* job = texture->displayTexture->loaderJob.load()) {
            job->spriteReleased = true;
        }
    }
    // The member becomes null here, so the destructor cannot give up the same reference a second
    // time.
    SceneTexture::Destroy(std::exchange(texture, nullptr));
}

void CScreenSprite::SetTexture(const char* name) {
    Release();
    if (name) {
        texture = SceneTexture::Find(name, TextureLoadMode::Immediate);
    }
}

void CScreenSprite::SetTextureWithMask(const char* name, const char* maskName) {
    // Tested before Release, so a missing name leaves the old texture in place, unlike in
    // SetTexture.
    if (name == nullptr || maskName == nullptr) {
        return;
    }
    // The dictionary's entry already names its mask. The old texture is let go too: after a restored snapshot it
    // is the only thing that still holds the texture of the dictionary that went.
    Release();
    texture = SceneTexture::Find(name, TextureLoadMode::Immediate);
}

void CScreenSprite::LoadPng(const char* name) {
    if (!CreateNamedTexture(name)) {
        return;
    }
    // The first folder with the picture wins, so one in touch_fe hides its namesakes in the later
    // folders. When none has it, the texture stays without an image and HasPicture is false.
    for (const char* folder : {"touch_fe/", "menu/", "hud/", "fonts/"}) {
        texture->SetDisplayTexture(Texture_Load("Textures_Shared", std::string(folder) + name, ".png", false));
        if (texture->displayTexture) {
            return;
        }
    }
}

std::unique_ptr<CScreenSprite> CScreenSprite::NewFromName(const char* name) {
    auto sprite = std::make_unique<CScreenSprite>();
    sprite->LoadPng(name);
    return sprite;
}

bool CScreenSprite::HasPicture() const {
    return texture != nullptr && texture->displayTexture != nullptr;
}

void CScreenSprite::LoadFromFile(const char* folder, const char* name, const char* extension) {
    if (CreateNamedTexture(name)) {
        texture->SetDisplayTexture(Texture_Load(folder, name, extension, false));
    }
}

bool CScreenSprite::CreateNamedTexture(const char* name) {
    Release();
    if (!name) {
        return false;
    }
    if (std::strlen(name) > SceneTexture::kMaxNameLength) {
        LogError("%s: the name is too long for a sprite", name);
        return false;
    }
    texture = SceneTexture::Create(name);
    return true;
}

void CScreenSprite::BindTexture() const {
    // Without a texture this binds null, and the quad is then drawn in its colour alone.
    SceneRenderState::SetTexture(texture ? texture->displayTexture : nullptr);
}

void CScreenSprite::BeginFrame() {
    SpriteShaders& shaders = Shaders();
    BuildShader(shaders.plain, "Sprite2D", "");
    BuildShader(shaders.textured, "Sprite2D_Textured", "#define _TEXTURED\n");
    BuildShader(shaders.hud, "Sprite2D_HUD", "#define _TEXTURED\n#define _HUD\n");
    BuildShader(shaders.hudHack, "Sprite2D_HUD_Hack", "#define _TEXTURED\n#define _HUD\n#define _HACK\n");
    // Quads still waiting from the last frame are thrown away, not drawn, so text has to be
    // flushed before the next frame begins.
    gGlyphs.Clear();
    ResetScale();
}

void CScreenSprite::ResetScale() {
    gScale = {1.0f, 1.0f};
}

void CScreenSprite::UseShader() {
    (gSceneTextureBound ? Shaders().textured : Shaders().plain).Apply();
}

void CScreenSprite::Draw(float x, float y, float width, float height, RgbaColour colour) const {
    DrawRect({x, y, x + width, y + height}, colour);
}

void CScreenSprite::DrawRect(const CRect2D& rect, RgbaColour colour) const {
    DrawRectWithUvs(rect, colour, {});
}

void CScreenSprite::DrawRectWithUvs(const CRect2D& rect, RgbaColour colour, const QuadUvs& uvs) const {
    // Blending is not touched on this path; a caller with translucent colours or pictures has to
    // set it.
    BindTexture();
    DrawFan(CornersOf(rect), CornersOf(colour), uvs);
}

void CScreenSprite::DrawRect4Colours(const CRect2D& rect, RgbaColour c1, RgbaColour c2, RgbaColour c3,
                                     RgbaColour c4) const {
    BindTexture();
    DrawFan(CornersOf(rect), {c1, c2, c3, c4});
}

void CScreenSprite::DrawQuad(RgbaColour colour, CVector2D p1, CVector2D p2, CVector2D p3, CVector2D p4) const {
    DrawQuad4Colours(colour, colour, colour, colour, p1, p2, p3, p4);
}

void CScreenSprite::DrawQuad4Colours(RgbaColour c1, RgbaColour c2, RgbaColour c3, RgbaColour c4, CVector2D p1,
                                     CVector2D p2, CVector2D p3, CVector2D p4) const {
    BindTexture();
    // Points follow the corner order, not the outline: p3 is the top left and p4 the top right.
    // Passing them around the outline would cross the edges.
    DrawFan({p1, p2, p3, p4}, {c1, c2, c3, c4});
}

void CScreenSprite::DrawSolidRect(const CRect2D& rect, RgbaColour colour) {
    DrawSolidFan(CornersOf(rect), CornersOf(colour));
}

void CScreenSprite::DrawSolidQuad(RgbaColour colour, CVector2D p1, CVector2D p2, CVector2D p3, CVector2D p4) {
    DrawSolidFan({p1, p2, p3, p4}, CornersOf(colour));
}

void CScreenSprite::DrawSolidQuad4Colours(RgbaColour c1, RgbaColour c2, RgbaColour c3, RgbaColour c4, CVector2D p1,
                                          CVector2D p2, CVector2D p3, CVector2D p4) {
    DrawSolidFan({p1, p2, p3, p4}, {c1, c2, c3, c4}, DepthAfter::LeftOff);
}

void CScreenSprite::DrawSolidRect4Colours(const CRect2D& rect, RgbaColour c1, RgbaColour c2, RgbaColour c3,
                                          RgbaColour c4) {
    // DrawSolidFan is bypassed here, as it would turn blending on for translucent colours.
    SceneRenderState::SetTexture(nullptr);
    DrawFan(CornersOf(rect), {c1, c2, c3, c4}, {}, DepthAfter::LeftOff);
}

void CScreenSprite::DrawSolidRect4ColoursBlended(const CRect2D& rect, RgbaColour c1, RgbaColour c2, RgbaColour c3,
                                                 RgbaColour c4) {
    SceneRenderState::Set(SceneState::BlendEnable, true);
    // The factors are set as well, so alpha 128 mixes about half colour, half background.
    // DrawSolidFan turns blending on with whatever factors are in force.
    SceneRenderState::Set(SceneState::SrcBlend, SceneBlend::SrcAlpha);
    SceneRenderState::Set(SceneState::DestBlend, SceneBlend::InvSrcAlpha);
    DrawSolidRect4Colours(rect, c1, c2, c3, c4);
}

std::span<SceneVertex2D> CScreenSprite::SetQuadPositionsUvs(std::span<const CVector2D> positions,
                                                            std::span<const CVector2D> uvs, RgbaColour colour) {
    // The shorter input sets the count: six positions with four coordinates give four vertices,
    // and whatever is past eight is cut. The returned span shows the shared buffer, so use it
    // before the next sprite draw or SetQuad call.
    const size_t count = std::min({positions.size(), uvs.size(), kMaxQuadVertices});
    for (size_t i = 0; i < count; ++i) {
        gQuadBuffer[i] = MakeVertex(positions[i], uvs[i], colour);
    }
    return std::span(gQuadBuffer).first(count);
}

std::span<SceneVertex2D> CScreenSprite::SetQuadPositions(std::span<const CVector2D> positions) {
    const size_t count = std::min(positions.size(), kMaxQuadVertices);
    for (size_t i = 0; i < count; ++i) {
        // The colour is read from the vertex before it is overwritten, so it comes from whatever
        // last filled that place in the buffer.
        gQuadBuffer[i] = MakeVertex(positions[i], {}, gQuadBuffer[i].colour);
    }
    return std::span(gQuadBuffer).first(count);
}

std::span<SceneVertex2D> CScreenSprite::SetQuadVertices(const CRect2D& rect, RgbaColour c1, RgbaColour c2,
                                                        RgbaColour c3, RgbaColour c4) {
    WriteFan(gQuadBuffer.data(), CornersOf(rect), {c1, c2, c3, c4}, {});
    return std::span(gQuadBuffer).first(4);
}

void CScreenSprite::AddGlyphQuad(const CRect2D& rect, RgbaColour colour, const QuadUvs& uvs) {
    ScreenQuad quad;
    WriteFan(quad.data(), CornersOf(rect), CornersOf(colour), uvs);
    gGlyphs.Add(quad);
    // Drawing as soon as the batch fills keeps room for the next Add.
    if (gGlyphs.IsFull()) {
        FlushGlyphQuads();
    }
}

// The waiting quads are drawn with the texture and states in force now, not those at the time they
// were added, so callers must flush before binding another texture. Unlike DrawFan, this leaves
// the depth states alone; with nothing waiting it does not touch the shader either.
void CScreenSprite::FlushGlyphQuads() {
    if (!gGlyphs.IsEmpty()) {
        UseShader();
        gGlyphs.Draw();
    }
}
