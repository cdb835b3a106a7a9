/*
 * Texture files are written to a bundle, loaded through the texture manager and checked by the
 * colour that sampling them gives. Request returns a texture at once whose file is uploaded by a
 * later PumpFrame, while Load finishes the work in the call and gives null on failure. Both count
 * references on a shared texture, which ReleaseTexture gives back and the pump deletes after a
 * delay. HandLaidPvr is the well-formed file that several tests cut short or alter, and the
 * PvrFile tests use it on the header parser and the sample writer without the manager.
 */
#include "base/ByteWriter.h"
#include "display/Texture.h"
#include "display/gl/Gles.h"
#include "display/pgl/PvrFile.h"
#include "display/pgl/TextureManager.h"
#include "sample/writers/PngWriter.h"
#include "sample/writers/PvrWriter.h"
#include "support/GlLayerTest.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using Display::ReleaseTexture;
using Display::Texture;

// Shown by a requested texture before its upload, and by a missing .pvr that has no fallback file.
constexpr Desktop::Pixel kGrey = {136, 136, 136, 255};
// Shown by a missing .png that has no fallback file.
constexpr Desktop::Pixel kMagenta = {255, 0, 255, 255};

// Indices of 32-bit words in the header that HandLaidPvr lays out, so that a test can damage one
// field by name.
enum HeaderWord : size_t { HeaderSize = 0, Height = 1, Width = 2, MipCount = 3, Flags = 4, Bits = 6, Surfaces = 12 };

/// 2 x 2 RGBA 8888, red, with a blue second level.
std::vector<uint32_t> HandLaidPvr() {
    // The first 13 words are the 52-byte header. Four red pixels and one blue pixel follow, which
    // makes 5 x 4 = 20 bytes, the value in the sixth word. The mip count of 1 counts the levels
    // after the first. Pixels are stored with red in the lowest byte, so 0xFFFF0000 is opaque
    // blue.
    return {52,         2,          2,          1,          0x112,      20, 32,
            0xFF,       0xFF00,     0xFF0000,   0xFF000000, 0x21525650, 1, //
            0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000};
}

sample::Bytes ToBytes(const std::vector<uint32_t>& words) {
    ByteWriter out;
    for (const uint32_t word : words) {
        out.WriteU32(word);
    }
    return out.Take();
}

class TextureFileThread : public test::GlLayerTest {
protected:
    static Texture* Request(std::string_view name, std::string_view extension, bool cube = false) {
        // The fourth argument puts the load off: the texture can be used at once, but it has its
        // own pixels only after PumpFrame.
        return pglTextureManager::Get()->Request("Art", name, extension, true, cube);
    }

    static Texture* Load(std::string_view name, std::string_view extension, bool cube = false) {
        // With the fourth argument false the texture is ready on return, or null if the file gave
        // nothing.
        return pglTextureManager::Get()->Request("Art", name, extension, false, cube);
    }
};

TEST_F(TextureFileThread, ARequestShowsGreyUntilThePumpUploadsIt) {
    sample::Image image(2, 2, {255, 0, 0});
    // One green pixel at the right of the first row shows a flip on either axis: it must appear at
    // (0.75, 0.25) and not at (0.75, 0.75).
    image.Set(1, 0, {0, 255, 0});
    WritePng("Art/wall.png", image);

    Texture* texture = Request("wall", ".png");
    EXPECT_EQ(Request("wall", ".png"), texture);
    EXPECT_EQ(texture->refCount, 2);
    EXPECT_EQ(texture->GetLoaderId(), pglHashPath("Art/wall.png"));
    // Even when the workers have finished, the texture stays grey, because only the pump uploads.
    pglWaitForWorkers();
    EXPECT_EQ(Sample(texture), kGrey);

    // The pump reports 1 although the file was requested twice.
    EXPECT_EQ(PumpFrame(), 1);
    EXPECT_EQ(Sample(texture, 0.75f, 0.25f), kGreen);
    EXPECT_EQ(Sample(texture, 0.75f, 0.75f), kRed);
}

TEST_F(TextureFileThread, MissingFilesFallBackOnlyForTheLoaderThread) {
    Texture* noPng = Request("first", ".png");
    Texture* noPvr = Request("first", ".pvr");
    PumpFrame();
    EXPECT_EQ(Sample(noPng), kMagenta);
    EXPECT_EQ(Sample(noPvr), kGrey);

    // The two kinds have separate fallback files. New names are requested below, since a request
    // for a known name gives back the texture it already has.
    WriteSolidPng("Textures_Shared/DontShip/missing_texture.png", kGreen);
    bundle.Write("Textures_PVR_LOD/DontShip/missing_texture.pvr", ToBytes(HandLaidPvr()));
    // A name of 400 characters must take the same way as any other missing file.
    noPng = Request(std::string(400, 'x'), ".png");
    noPvr = Request("second", ".pvr");
    PumpFrame();
    EXPECT_EQ(Sample(noPng), kGreen);
    EXPECT_EQ(Sample(noPvr), kRed);
    // The fallback for .png exists by now, yet a load that finishes in the call reports the
    // missing file with null.
    EXPECT_EQ(Load("third", ".png"), nullptr);
}

TEST_F(TextureFileThread, DamagedFilesUploadNothingButFinish) {
    // The colours vary from pixel to pixel so that the file does not compress to almost nothing,
    // and half of it still holds the header but not all the pixels.
    sample::Bytes png = sample::WritePng(sample::Image::Generate(
        64, 64, [](int x, int y) { return RgbaColour(static_cast<uint8_t>(x * y), static_cast<uint8_t>(x), 0); }));
    png.resize(png.size() / 2);
    bundle.Write("Art/cut.png", png);
    sample::Bytes pvr = ToBytes(HandLaidPvr());
    // One byte less leaves 19 of the 20 data bytes that the header promises.
    pvr.pop_back();
    bundle.Write("Art/cut.pvr", pvr);
    bundle.WriteText("Art/cut.tga", "neither kind");

    for (const char* extension : {".png", ".pvr", ".tga"}) {
        EXPECT_EQ(Load("cut", extension), nullptr) << extension;
        const pglTextureRecord* record = Request("cut", extension)->loaderJob;
        PumpFrame();
        // A failed job still counts as uploaded, but its GL name stays 0. Code that asks whether
        // the work is done must therefore ask separately whether there is a texture.
        EXPECT_TRUE(record->IsUploaded()) << extension;
        EXPECT_EQ(record->name, 0u) << extension;
    }
}

TEST_F(TextureFileThread, AnEmptyFileIsNamedAndTakenForOneThatGaveNothing) {
    bundle.WriteText("Art/blank.png", "");
    bundle.WriteText("Art/blank.pvr", "");
    bundle.WriteText("Art/bare.png", "");
    const LogCapture log;
    Texture* png = Request("blank", ".png");
    Texture* pvr = Request("blank", ".pvr");
    EXPECT_EQ(Load("bare", ".png"), nullptr);
    PumpFrame();
    EXPECT_EQ(Sample(png), kMagenta);
    EXPECT_EQ(Sample(pvr), kGrey);
    // The lines may come in any order, but each must come exactly once, so a file reported twice
    // would fail here too.
    EXPECT_THAT(log.lines, testing::UnorderedElementsAre("Art/blank.png: the texture file is empty or cannot be read",
                                                         "Art/blank.pvr: the texture file is empty or cannot be read",
                                                         "Art/bare.png: the texture file is empty or cannot be read"));
}

TEST_F(TextureFileThread, AReleasedTextureIsTakenBackForTwoFramesAndThenDeleted) {
    WriteSolidPng("Art/sign.png", kRed);
    Texture* texture = Load("sign", ".png");
    const GLuint name = texture->GetBinding().name;
    // The file changes behind the loaded texture, so the colour tells the two cases apart: red
    // means the old texture was taken back, blue means the file was read again.
    WriteSolidPng("Art/sign.png", kBlue);

    ReleaseTexture(texture);
    PumpFrame();
    PumpFrame();
    texture = Request("sign", ".png");
    EXPECT_EQ(Sample(texture), kRed);

    ReleaseTexture(texture);
    PumpFrame();
    PumpFrame();
    // Two pumps after the release the GL texture must still exist, because a request may take it
    // back until then. The third pump deletes it.
    EXPECT_TRUE(glIsTexture(name));
    PumpFrame();
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(Sample(Load("sign", ".png")), kBlue);
}

TEST_F(TextureFileThread, ALoadInMidFrameLeavesTheBoundTextureAlone) {
    WriteSolidPng("Art/a.png", kRed);
    WriteSolidPng("Art/b.png", kBlue);
    Texture* bound = Load("a", ".png");
    Sample(bound);
    // Uploading b needs a texture binding of its own. If the load left b bound without the
    // renderer knowing, the next sample of a would show blue.
    Load("b", ".png");
    EXPECT_EQ(Sample(bound), kRed);
}

TEST_F(TextureFileThread, MipSkipDropsTopLevelsOnlyWhenThereAreEnough) {
    // The file has two levels, red and then blue. A skip of 1 leaves the blue one; a skip of 2
    // would leave nothing, so no level is dropped and red shows again. Each skip uses its own file
    // name, as a repeated name could return the texture already loaded.
    const Desktop::Pixel expected[] = {kRed, kBlue, kRed};
    for (int32_t skip = 0; skip < 3; ++skip) {
        gPglBudgets.textureMipSkip = skip;
        bundle.Write("Art/" + std::to_string(skip) + ".pvr", ToBytes(HandLaidPvr()));
        EXPECT_EQ(Sample(Load(std::to_string(skip), ".pvr")), expected[skip]) << skip;
    }
}

TEST_F(TextureFileThread, EveryPvrPixelTypeKeepsItsColours) {
    // Channels of only 0 or 255 come through 4-bit, 5-bit and 1-bit storage unchanged, so exact
    // comparison works for each type.
    const auto image =
        sample::Image::Generate(8, 4, [](int x, int) { return x < 4 ? RgbaColour(255, 0, 0) : RgbaColour(0, 0, 255); });
    for (const PvrPixelType type : {PvrPixelType::Rgba8888, PvrPixelType::Rgba4444, PvrPixelType::Rgba5551}) {
        const std::string name = std::to_string(static_cast<int>(type));
        bundle.Write("Art/" + name + ".pvr", sample::WritePvr(image, {type}));
        Texture* texture = Load(name, ".pvr");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(Sample(texture, 0.25f), kRed) << name;
        EXPECT_EQ(Sample(texture, 0.75f), kBlue) << name;
    }

    // One green DXT1 block behind the short header.
    bundle.Write("Art/dxt.pvr", ToBytes({44, 4, 4, 0, 0x20, 8, 4, 0, 0, 0, 0, 0x000007E0, 0}));
    // The header is 11 words, or 44 bytes. The block's first colour, 0x07E0, is pure green in
    // 5-6-5 form, and its zero index word gives that colour to all 16 pixels.
    EXPECT_EQ(Sample(Load("dxt", ".pvr")), kGreen);
    // Without the extension the file is refused and not converted. The restart must also have
    // dropped the texture loaded above, or the next load would find it.
    RestartWithout({GLExtension::S3tc});
    EXPECT_EQ(Load("dxt", ".pvr"), nullptr);
}

TEST_F(TextureFileThread, ACubeMapKeepsEveryFaceAndRefusesUnequalOnes) {
    for (int face = 0; face < 6; ++face) {
        // Red goes from 0 to 200 in steps of 40, so two faces that changed places would be
        // noticed.
        WriteSolidPng("Art/sky" + std::to_string(face) + ".png", {static_cast<uint8_t>(40 * face), 9, 0, 255});
        // Face 3 is 4 pixels in size and the others are 2, which must make the whole cube fail.
        WriteSolidPng("Art/odd" + std::to_string(face) + ".png", kRed, face == 3 ? 4 : 2);
    }
    EXPECT_EQ(Load("odd", ".png", true), nullptr);

    const Display::TextureBinding sky = Load("sky", ".png", true)->GetBinding();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (GLenum face = 0; face < 6; ++face) {
        // Each face is attached to a framebuffer and read back directly, so the check does not
        // depend on how a shader picks a cube face.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, sky.name,
                               0);
        Desktop::Pixel pixel{};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        EXPECT_EQ(pixel, (Desktop::Pixel{static_cast<uint8_t>(40 * face), 9, 0, 255}));
    }
}

TEST_F(TextureFileThread, ANamedTextureIsFoundByTheIdOfTheTextureItStandsFor) {
    bundle.Write("Low/png_sign.pvr", ToBytes(HandLaidPvr()));
    pglNamedTextureMap& named = *pglNamedTextureMap::Get();
    // The first path is the file that is read; the hash of the second is the key under which Find
    // returns it.
    named.Load("Low/png_sign.pvr", "Art/sign.pvr");
    named.Load("Low/absent.pvr", "Art/absent.pvr");

    // Art/sign.pvr does not exist: the request serves only to get its loader id.
    EXPECT_EQ(Sample(named.Find(Request("sign", ".pvr")->GetLoaderId())), kRed);
    // A file that cannot be loaded still leaves an entry, with loader id 0, while an id that was
    // not loaded at all gives null.
    EXPECT_EQ(named.Find(pglHashPath("Art/absent.pvr"))->GetLoaderId(), 0u);
    EXPECT_EQ(named.Find(pglHashPath("Art/other.pvr")), nullptr);
}

TEST_F(TextureFileThread, TwoThreadsMayRequestAndReleaseTheSameTextures) {
    constexpr int kFiles = 3;
    for (int i = 0; i < kFiles; ++i) {
        WriteSolidPng("Art/" + std::to_string(i) + ".png", kGreen);
    }
    std::atomic<bool> finished = false;
    std::thread other([&] {
        for (int i = 0; !finished; ++i) {
            Texture* texture = Load(std::to_string(i % kFiles), ".png");
            EXPECT_NE(texture, nullptr);
            ReleaseTexture(texture);
            pglSleepMs(i % 2);
        }
        EXPECT_EQ(Load("absent", ".png"), nullptr);
    });
    for (int i = 0; i < 60; ++i) {
        // Each file is used for seven rounds in a row (0 to 6 the first, 7 to 13 the second), so
        // textures are taken back soon after a release and are also left alone for longer than the
        // two-frame delay.
        Texture* texture = Request(std::to_string(i / 7 % kFiles), ".png");
        const Desktop::Pixel shown = Sample(texture);
        // Both colours are right: green if the other thread's load or an earlier pump has uploaded
        // the texture, grey if not.
        EXPECT_TRUE(shown == kGreen || shown == kGrey);
        ReleaseTexture(texture);
        PumpFrame();
    }
    finished = true;
    other.join();

    for (int i = 0; i < kFiles; ++i) {
        // With requests and releases in balance, a new request must hold the only reference. A
        // higher count would mean that a release was lost between the threads.
        EXPECT_EQ(Request(std::to_string(i), ".png")->refCount, 1);
    }
}

TEST(PvrFile, TheWriterMatchesAHandLaidFile) {
    std::vector<uint32_t> allRed = HandLaidPvr();
    // The writer makes its second level from the red image, so only the last word, blue in the
    // hand-laid file, has to change.
    allRed.back() = 0xFF0000FF;
    EXPECT_EQ(sample::WritePvr(sample::Image(2, 2, {255, 0, 0})), ToBytes(allRed));
}

TEST(PvrFile, AHeaderThatPromisesMoreThanTheFileHoldsIsRefused) {
    // The unaltered file must pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(ParsePvrHeader(ToBytes(HandLaidPvr())));
    // Each entry changes one word of a valid file. Width 0x80000002 times height 2 wraps to 4 in
    // 32 bits, the pixel count of the valid 2 x 2 image, so a size worked out in 32 bits would let
    // it through. Likewise a mip count of 0xFFFFFFFF plus one wraps to 0.
    const std::pair<HeaderWord, uint32_t> damage[] = {
        {HeaderSize, 48},       {Height, 0},    {Height, 3},    {Width, 0x80000002}, {MipCount, 2},
        {MipCount, 0xFFFFFFFF}, {Flags, 0x312}, {Flags, 0x113}, {Bits, 8},           {Surfaces, 2},
        {Surfaces, 0xFFFFFFFF},
    };
    for (const auto& [word, value] : damage) {
        std::vector<uint32_t> file = HandLaidPvr();
        file[word] = value;
        EXPECT_FALSE(ParsePvrHeader(ToBytes(file))) << "word " << word << " = " << value;
    }
    // Three words end inside the header itself, so the parser must check the length before it
    // reads the later fields.
    EXPECT_FALSE(ParsePvrHeader(ToBytes({52, 2, 2})));
}

} // namespace
