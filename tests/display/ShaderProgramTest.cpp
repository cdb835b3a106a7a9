/*
 * Builds shaders from source files, draws with them and reads pixels to see which program ran.
 * Programs are shared by name through a manager that lives as long as the display, so one rebuild
 * affects every Shader that uses the name. Scene constants go to the current shader and are
 * uploaded only when needed. Variants are looked up by description and may be built on first use,
 * depending on the thread and on whether the start-up set has been made.
 */
#include "display/PassThrough.h"
#include "display/Shader.h"
#include "display/ShaderVariants.h"
#include "display/gl/ShaderManager.h"
#include "support/FlatScene.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using namespace Display;
using test::ColourIs;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The hash multiplies by 31 and adds the next byte. Plain char is unsigned on some platforms,
// where 0xFF would add 255 and give 3262 instead of 3006, so the conversion has to be explicit.
TEST(ShaderProgram, NameHashTakesBytesAsSigned) {
    EXPECT_EQ(HashName("ab"), 97u * 31 + 98);
    EXPECT_EQ(HashName("a\xFF"), 97u * 31 - 1);
    EXPECT_EQ(HashName(nullptr), 0u);
}

TEST(ShaderProgram, ABrokenShaderIsReportedAndDrawsNothing) {
    // One case for each stage that can fail: the file is absent, the source does not compile, and
    // the link fails because the vertex shader does not write the varying. A null text means that
    // no file is written.
    const struct {
        const char* file;
        const char* text;
        const char* complaint;
    } cases[] = {
        {"MissingPs", nullptr, "MissingPs.glsl"},
        {"TypoPs", "void main() { gl_FragColor = nonsense; }", "nonsense"},
        {"StrangerPs", "VARYING vec4 v_stranger; void main() { gl_FragColor = v_stranger; }", "v_stranger"},
    };

    test::FlatScene scene;
    scene.Draw({.colour = test::kFullRed});
    for (const auto& c : cases) {
        if (c.text) {
            scene.bundle.WriteText(std::string(c.file) + ".glsl", c.text);
        }
        LogCapture log;
        Shader broken;
        EXPECT_FALSE(broken.Build(c.file, "Effect3DVs", c.file));
        // Every program of the file fails, but the file is named once.
        Shader another;
        // Uses a new program name so that the build is really tried again instead of being
        // answered from the first failure.
        EXPECT_FALSE(another.Build(std::string(c.file) + "Too", "Effect3DVs", c.file));
        EXPECT_THAT(log.lines, ElementsAre(AllOf(HasSubstr(std::string(c.file) + ".glsl"), HasSubstr(c.complaint))));

        // Applying a shader without a program must suppress the draw. Falling back to the earlier
        // program would turn the screen green.
        broken.Apply();
        scene.Draw({.colour = test::kFullGreen});
        EXPECT_TRUE(ColourIs(scene.Centre(), 255, 0, 0));
    }
}

TEST(ShaderProgram, NamesShareAProgramUntilItIsRebuilt) {
    test::FlatScene scene;
    scene.bundle.WriteText("BluePs.glsl", "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }");
    Shader twin;
    // The name is already taken by the scene's shader, so the existing program is returned and
    // BluePs is not used.
    twin.Build("Effect3D", "Effect3DVs", "BluePs");
    EXPECT_EQ(twin.program, scene.plain.program);
    twin.Apply();
    scene.Draw({.colour = test::kFullRed});
    EXPECT_TRUE(ColourIs(scene.Centre(), 255, 0, 0));

    twin.Build("Effect3D", "Effect3DVs", "BluePs", kShaderRebuild);
    EXPECT_EQ(twin.program, scene.plain.program);
    // There is no Apply in between: the rebuild replaces the code behind the same program, which
    // both shaders see at once.
    scene.Draw({.colour = test::kFullRed});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 255));
}

TEST(ShaderProgram, AShaderBuiltOnceIsBuiltAgainForADisplayStartedAfresh) {
    constexpr const char* kBlue = "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }";
    Shader kept; // outlives the first display, as the game's file-scope shaders do
    {
        test::FlatScene scene;
        scene.bundle.WriteText("BluePs.glsl", kBlue);
        kept.BuildOnce("KeptBlue", "Effect3DVs", "BluePs", "");
        EXPECT_TRUE(kept.HasProgram());
    }
    test::FlatScene scene;
    scene.bundle.WriteText("BluePs.glsl", kBlue);
    // The program belonged to the first display's GL context, so the surviving object must not
    // report it as usable, even though its own fields were not reset here.
    EXPECT_FALSE(kept.HasProgram());
    // BuildOnce has to notice the new display. A simple "already built" flag would leave the
    // shader without a program.
    kept.BuildOnce("KeptBlue", "Effect3DVs", "BluePs", "");
    ASSERT_TRUE(kept.HasProgram());
    kept.Apply();
    scene.Draw({.colour = test::kFullRed});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 0, 255));
}

TEST(ShaderProgram, BuildingInMidFrameKeepsTheCurrentProgram) {
    test::FlatScene scene;
    scene.Draw({.colour = test::kFullRed});
    // Builds further programs without any Apply afterwards. The second draw turns green only if
    // the scene's own program is current again.
    InitPassThrough();
    scene.Draw({.colour = test::kFullGreen});
    EXPECT_TRUE(ColourIs(scene.Centre(), 0, 255, 0));
}

TEST(ShaderProgram, ConstantsChangeOnlyWithANewValueThatFits) {
    const test::DisplayFixture display;
    GetPassThroughNoTexShader().Apply();
    const auto fill = [&display] {
        DrawPostProcessQuad(false);
        return display.Centre();
    };

    SetSceneConstant(EFragmentConstant::Custom1, {1, 0, 0, 1});
    EXPECT_TRUE(ColourIs(fill(), 255, 0, 0));
    SetSceneConstant(EFragmentConstant::Custom1, {0, 1, 0, 1});
    EXPECT_TRUE(ColourIs(fill(), 0, 255, 0));

    // Neither of these two calls may upload: the first repeats the current value, and the second
    // passes 16 floats to a constant that holds four.
    SetSceneConstant(EFragmentConstant::Custom1, {0, 1, 0, 1});
    SetSceneConstant(EFragmentConstant::Custom1, kIdentityMatrix.data(), 16);
    // With immediate constants off, the new blue value does not reach the shader, so the quad
    // stays green.
    gImmediateConstants = false;
    SetSceneConstant(EFragmentConstant::Custom1, {0, 0, 1, 1});
    EXPECT_TRUE(ColourIs(fill(), 0, 255, 0));
    EXPECT_EQ(GetPassThroughNoTexShader().constantUploads, 3u) << "the build and two values";
}

TEST(ShaderVariants, EveryProgramOfTheGameBuilds) {
    const test::DisplayFixture display;
    const LogCapture log;
    CreateStartupShaderVariants();
    InitPassThrough();

    const struct {
        const char* vertex;
        const char* fragment;
        std::vector<const char*> defines;
    } families[] = {
        {"Line3DVs", "Line3DPs", {""}},
        {"WaterVs", "WaterPs", {"#define _TEX\n"}},
        {"Effect3DVs", "Effect3DPs", {"", "#define _TEX\n"}},
        {"SpriteVs", "SpritePs", {"#define _ALPHA\n", "#define _ADDITIVE\n"}},
        {"ProjectedSpriteVs", "SpritePs", {"#define _ALPHA\n", "#define _ADDITIVE\n"}},
        {"Sprite2DVs",
         "Sprite2DPs",
         {"", "#define _TEXTURED\n", "#define _TEXTURED\n#define _HUD\n",
          "#define _TEXTURED\n#define _HUD\n#define _HACK\n"}},
    };
    for (const auto& family : families) {
        for (const char* defines : family.defines) {
            Shader shader;
            shader.AddDefines(defines);
            // The defines are part of the program name. Programs are shared by name, so without
            // them the second variant would silently reuse the first.
            ASSERT_TRUE(shader.Build(std::string(family.vertex) + defines, family.vertex, family.fragment));
            // A location of -1 would mean that GL found no use for the first vertex attribute.
            EXPECT_GE(shader.layout.at(0).location, 0);
        }
    }
    EXPECT_THAT(log.lines, IsEmpty());

    const ShaderVariantDesc shadowed{.kind = EShader::World, .textured = true, .shadowMap = true};
    // Pins the key, so a change in how features are packed into it shows up here.
    EXPECT_EQ(GetShaderVariantKey(shadowed), 14464u);
    EXPECT_EQ(GetShaderVariant(shadowed)->name, "World_TEX_SDWMAP");
    EXPECT_GE(GetShaderVariant(shadowed)->samplerLocations[1], 0);
    // The second sampler exists only in the shadow-map variant. GL reports -1 for a uniform that
    // the program does not have.
    EXPECT_EQ(GetShaderVariant({.kind = EShader::World, .textured = true})->samplerLocations[1], -1);

    // This variant is not in the start-up set and may no longer be built. The second request has
    // to return null as well, but without adding to the log.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(GetShaderVariant({.kind = EShader::World, .shadowPass = true, .alphaTest = true}), nullptr);
    }
    // Reported once, with every feature and the row that the start-up table lacks.
    ASSERT_EQ(log.lines.size(), 15u);
    // The report has 15 lines: the message, the shader kind, one line for each of twelve features,
    // and the table row. Feature n is on line n + 2.
    EXPECT_EQ(log.lines[0], "Attempting to create shader outside of initialise when it is not allowed. Forcing crash.");
    EXPECT_EQ(log.lines[1], "World");
    EXPECT_EQ(log.lines[2], "0: TEX:false");
    EXPECT_EQ(log.lines[4], "2: SDWPASS:true");
    EXPECT_EQ(log.lines[13], "11: HIGHLIGHT:false");
    EXPECT_EQ(log.lines[14],
              "{ EShader_World,{false,false,true,true,false,false,false,false,false,false,false,false}},");
}

TEST(ShaderVariantsThread, WorkersFindVariantsButNeverBuildThem) {
    const test::DisplayFixture display;
    const LogCapture log;
    // Built here on the thread that owns the GL context, so that the worker can find it
    // ready-made.
    const Shader* blob = GetShaderVariant({.kind = EShader::BlobShadow});
    EXPECT_EQ(GetShaderVariant({.kind = EShader::None}), nullptr);

    std::thread([blob] {
        EXPECT_EQ(GetShaderVariant({.kind = EShader::BlobShadow}), blob);
        // GL calls need a context that is current on the calling thread, so a worker gets null for
        // a variant that does not exist yet.
        EXPECT_EQ(GetShaderVariant({.kind = EShader::World}), nullptr);
    }).join();
    // The worker's failed lookup must not be remembered as a broken variant, since this thread can
    // still build it.
    EXPECT_NE(GetShaderVariant({.kind = EShader::World}), nullptr);
}

} // namespace
