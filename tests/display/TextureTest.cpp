/*
 * Checks how textures and render targets are created, sampled and released, by asking GL and by
 * reading pixels back. A description built by Square goes into CreateTexture or
 * CreateRenderTarget. Parameter and Attached then query whatever texture or framebuffer is bound
 * at that moment, so they have to follow the call under test before anything else is bound. The
 * sampler defaults are shared state and are reset right after use.
 */
#include "display/Texture.h"

#include "base/ByteWriter.h"
#include "display/Display.h"
#include "display/RenderState.h"
#include "display/RenderTarget.h"
#include "display/gl/Gles.h"
#include "support/GlLayerTest.h"

namespace {

using namespace Display;

using Textures = test::GlLayerTest;

TextureDesc Square(float size, EFormat format) {
    TextureDesc desc;
    desc.widthScale = size;
    desc.heightScale = size;
    desc.format = format;
    return desc;
}

GLint Parameter(GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    return value;
}

GLint Attached(GLenum attachment) {
    GLint type = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type;
}

TEST_F(Textures, ATextureLivesUntilItsLastRelease) {
    const Desktop::Pixel pixels[] = {kRed, kGreen, kBlue, kBlack};
    TextureDesc desc = Square(2, EFormat::Rgba8888);
    desc.faceData[0] = pixels;
    SetTextureSamplerDefaults(false, true, false);
    Texture* texture = CreateTexture(desc);
    ResetTextureSamplerDefaults();
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_NEAREST);

    // This stands for a second owner. The first release only drops the count; the last one deletes
    // the GL texture and sets the caller's pointer to null, which is why the name is copied
    // beforehand.
    ++texture->refCount;
    ReleaseTexture(texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Sample(texture, 0.75f, 0.25f), kGreen);
    EXPECT_EQ(Sample(texture, 0.25f, 0.75f), kBlue);

    const GLuint name = texture->glName;
    ReleaseTexture(texture);
    EXPECT_EQ(texture, nullptr);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(Textures, PvrtcIsDecodedForADriverWithoutIt) {
    RestartWithout({GLExtension::Pvrtc});
    ByteWriter levels;
    // Four blocks of 4 x 4 pixels fill the 8 x 8 level. The 4 x 4 level takes four more, because
    // PVRTC stores at least 2 x 2 blocks.
    for (int block = 0; block < 2 * 4; ++block) {
        levels.WriteU32(0xFFFF0000); // The lower two rows of each block take colour B.
        levels.WriteU32(0x801FFC00);
    }
    TextureDesc desc = Square(8, EFormat::Pvrtc4Rgb);
    desc.bitsPerPixel = 4;
    desc.mipLevels = 2;
    desc.faceData[0] = levels.Bytes().data();

    Texture* texture = CreateTexture(desc);
    // 0.1 x 8 falls in row 0 and 0.4 x 8 = 3.2 in row 3, one in each half of the upper blocks.
    EXPECT_EQ(Sample(texture, 0.5f, 0.1f), kRed);
    EXPECT_EQ(Sample(texture, 0.5f, 0.4f), kBlue);
    ReleaseTexture(texture);
}

TEST_F(Textures, AFormatWithoutAGlFormGivesNothing) {
    EXPECT_EQ(CreateTexture(Square(4, EFormat::Dxt1)), nullptr);
    EXPECT_EQ(CreateRenderTarget(Square(4, EFormat::None)), nullptr);
}

TEST_F(Textures, ATargetGetsTheDepthSurfaceOnlyWhenTheSizesMatch) {
    const auto fitting = CreateRenderTarget(Square(kScreenSize, EFormat::Rgba8888));
    ASSERT_TRUE(fitting->Select(0, false));
    EXPECT_EQ(Attached(GL_DEPTH_ATTACHMENT), GL_RENDERBUFFER);
    EXPECT_EQ(Attached(GL_STENCIL_ATTACHMENT), GL_RENDERBUFFER);
    // Without a depth surface only the depth attachment is let go.
    ASSERT_TRUE(SetRenderTargetWithDepth(0, fitting->target, nullptr));
    EXPECT_EQ(Attached(GL_DEPTH_ATTACHMENT), GL_NONE);
    EXPECT_EQ(Attached(GL_STENCIL_ATTACHMENT), GL_RENDERBUFFER);

    const auto smaller = CreateRenderTarget(Square(8, EFormat::Rgba8888));
    // OpenGL ES 2.0 wants attachments of one size, so the screen-sized depth surface must stay off
    // an 8 x 8 target.
    ASSERT_TRUE(SetRenderTargetWithDepth(0, smaller->target, GetBackBufferDepthSurface()));
    EXPECT_EQ(Attached(GL_DEPTH_ATTACHMENT), GL_NONE);
    Display::Clear(kClearColour, {0.0f, 1.0f, 0.0f, 1.0f});
    // Sampling a texture that is still attached to the current framebuffer is undefined in GL.
    BindBackBuffer();
    EXPECT_EQ(Sample(smaller->GetTexture()), kGreen);
}

TEST_F(Textures, ADepthTargetAttachesItsTextureAndLeavesNoSlotDangling) {
    auto shadowMap = CreateRenderTarget(Square(64, EFormat::Depth16));
    ASSERT_TRUE(shadowMap->Select(0, true));
    EXPECT_EQ(Attached(GL_DEPTH_ATTACHMENT), GL_TEXTURE);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 64);

    shadowMap.reset();
    EXPECT_EQ(GetRenderTarget(0), nullptr);
}

} // namespace
