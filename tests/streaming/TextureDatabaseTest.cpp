/*
 * Checks how CSV tables decide a texture's file path, its drawing properties and whether it is
 * listed as missing. Each test writes its tables into the fixture's bundle and has them loaded
 * before it asks about textures, since the answers come from the loaded tables. Textures made on
 * the way are collected and released in TearDown.
 */
#include "streaming/TextureDatabase.h"

#include "display/Texture.h"
#include "display/pgl/TextureManager.h"
#include "sample/writers/PvrWriter.h"
#include "support/SceneFixture.h"

namespace {

// Each character is added to 31 times the hash so far: for hud, (104 * 31 + 117) * 31 + 100 =
// 103671.
static_assert(TextureNameHash("hud") == 103671 && TextureNameHash("menu") == 3347807);

class TextureDatabase : public testing::Test {
protected:
    void TearDown() override {
        for (Display::Texture* texture : textures) {
            Display::ReleaseTexture(texture);
        }
    }

    Display::Texture* Load(std::string_view dictionary, std::string_view file) {
        return textures.emplace_back(TextureDb_BuildPath(dictionary, file, TextureLoadMode::Background));
    }

    // The count of textures so far serves as the file name, so each call works on a texture of its
    // own. Null means that no properties were found.
    const Display::TextureProperties* PropertiesOf(std::string_view name, std::string_view maskName = {}) {
        Display::Texture* texture = Load("any", std::to_string(textures.size()));
        TextureDb_ApplyMetaData(texture, name, maskName);
        TextureDb_ApplyMetaData(texture, "Fence"); // Too late: only the first call counts.
        return texture->properties.get();
    }

    test::SceneFixture scene;
    std::vector<Display::Texture*> textures;
};

TEST_F(TextureDatabase, KnowsWhereEachImageIs) {
    scene.bundle.WriteText("master_texture_mapping_process_ios.csv",
                           "old/brick.png,town,brick\r\nshared/brick.png,town,brick\n\r\ntwo.png,fields\r" +
                               std::string(600, 'x') + ",town,long\na.b,town,short\nshared/slate.png,town,slate");
    TextureDb_LoadMapping();
    // The third column is the key, whatever the dictionary, and the later brick row wins. The
    // overlong row is passed over, so long falls back to the folder of the dictionary that asks
    // first, farm, and docks then gets the same path: those two cases must stay in this order.
    const std::array<const char*, 3> cases[] = {
        {"hud", "heart.png", "Textures_Shared/hud/heart.png"},
        {"RADAR07", "tile.png", "Textures_Shared/RADAR07/tile.png"},
        {"HUD", "star.png", "Textures_PVR/HUD/star.pvr"},
        {"farm", "brick.png", "Textures_PVR/shared/brick.pvr"},
        {"farm", "slate", "Textures_PVR/shared/slate.pvr"},
        {"farm", "short.png", "Textures_PVR/a.b.pvr"},
        {"farm", "long.png", "Textures_PVR/farm/long.pvr"},
        {"docks", "long.png", "Textures_PVR/farm/long.pvr"},
    };
    for (const auto& [dictionary, file, path] : cases) {
        EXPECT_EQ(Load(dictionary, file)->loaderJob.load()->path, path);
    }

    scene.bundle.Write("Textures_PVR_LOD/shared/brick.pvr", sample::WritePvr(sample::Image(2, 2)));
    TextureDb_RegisterLodTextures();
    const Display::Texture* standIn = pglNamedTextureMap::Get()->Find(Load("town", "brick")->GetLoaderId());
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->loaderJob.load()->path, "Textures_PVR_LOD/shared/brick.pvr");
}

TEST_F(TextureDatabase, GathersPropertiesFromTheMetaFiles) {
    scene.bundle.WriteText("texture_meta_data_alpha_test.csv", "Fence,\r\n\r\nno comma\nnet_m,");
    scene.bundle.WriteText("texture_meta_data_no_depth_write.csv", "Fence,\n");
    scene.bundle.WriteText("texture_meta_data_zbias.csv", "noblank,\nFence -1.5,\n");
    TextureDb_LoadMapping();

    for (const char* name : {"Fence", "fence"}) {
        const Display::TextureProperties* fence = PropertiesOf(name, name);
        ASSERT_TRUE(fence);
        EXPECT_TRUE(fence->alphaTest && !fence->alphaBlend && !fence->depthWrite);
        EXPECT_EQ(fence->zBias, -1.5f);
    }
    // FENCE is neither the listed spelling nor all lower case. The other two stand on lines that
    // are skipped, one for want of a comma, one for want of a blank and a value.
    for (const char* name : {"FENCE", "no comma", "noblank"}) {
        EXPECT_EQ(PropertiesOf(name), nullptr) << name;
    }
    // A mask turns blending on, unless the mask itself is listed for alpha testing, as net_m is.
    EXPECT_TRUE(PropertiesOf("Fence", "unlisted_m")->alphaBlend);
    const Display::TextureProperties* net = PropertiesOf("net", "net_m");
    EXPECT_TRUE(net->alphaTest && !net->alphaBlend);
}

TEST_F(TextureDatabase, ListsMissingTexturesWithoutTheirExtension) {
    scene.bundle.WriteText("master_missing_textures_process.csv", "gone.png,town,1\nshort.png,town\n");
    TextureDb_LoadMissingList();
    // The row for short has two fields instead of three and is not taken.
    EXPECT_TRUE(TextureDb_IsListedMissing("gone"));
    EXPECT_FALSE(TextureDb_IsListedMissing("gone.png"));
    EXPECT_FALSE(TextureDb_IsListedMissing("short"));
}

} // namespace
