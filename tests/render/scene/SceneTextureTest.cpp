/*
 * Checks how scene textures are found by name, shared and released, with dictionaries that a
 * fixture scene puts into the pool. Lookups go through Find, whose owner pointer gives one
 * reference back when it ends, so the expected counts are the dictionary's reference plus those of
 * the pointers still alive. Later tests follow the same counting through materials and shared
 * display images, and copy a dictionary through its image record.
 */
#include "render/scene/SceneTexture.h"

#include "display/Texture.h"
#include "display/pgl/TextureRecord.h"
#include "render/scene/SceneMaterial.h"
#include "streaming/TexDictionaryPool.h"
#include "support/SceneFixture.h"

namespace {

using TexturePtr = SceneOwner<SceneTexture>;

const sample::Image kImage(1, 1, {255, 0, 0});

TexturePtr Find(std::string_view name, TextureLoadMode mode = TextureLoadMode::Immediate) {
    return TexturePtr(SceneTexture::Find(name, mode));
}

// Gives an empty string for no texture or no display image. The loader job is read unchecked, so a
// display texture must still have its job when this is called.
std::string PathOf(const TexturePtr& texture) {
    return texture && texture->displayTexture != nullptr ? texture->displayTexture->loaderJob.load()->path : "";
}

TEST(SceneTexture, SearchesTheCurrentDictionaryThenTheGenericOne) {
    test::SceneFixture scene;
    scene.AddDictionary("generic", {{"road", kImage}, {"kerb", kImage}});
    const int town = scene.AddDictionary("town", {{"Road", kImage}});
    scene.AddDictionary("farm", {{"barn", kImage}, {"ROAD", kImage}});

    CTexDictionaryPool::SetCurrent(town);
    // Names match without regard to case, but the path keeps the dictionary's spelling: "ROAD"
    // finds "Road".
    EXPECT_EQ(PathOf(Find("ROAD")), "Textures_PVR/town/Road.pvr");
    EXPECT_EQ(PathOf(Find("Kerb")), "Textures_PVR/generic/kerb.pvr");
    EXPECT_FALSE(Find("silo"));

    // Destroying the current dictionary leaves none current, and then the newest dictionary wins.
    CTexDictionaryPool::RemoveDictionary(town);
    EXPECT_EQ(SceneTexDict::GetCurrent(), nullptr);
    EXPECT_EQ(PathOf(Find("road")), "Textures_PVR/farm/ROAD.pvr");
}

TEST(SceneTexture, AMaskNamesTheFileAndAnUnlistedNameGetsATextureOfItsOwn) {
    test::SceneFixture scene;
    scene.AddDictionary("town", {});
    SceneTexDict::GetCurrent()->AddTexture(SceneTexture::Create("abc", "abc_m"));
    const TexturePtr masked = Find("abc", TextureLoadMode::Background);
    EXPECT_EQ(PathOf(masked), "Textures_PVR/town/abc_m.pvr");
    EXPECT_TRUE(masked->displayTexture->properties->alphaBlend);
    // One reference is the dictionary's and one is held by masked.
    EXPECT_EQ(masked->refCount, 2);

    const TexturePtr loose = Find(std::string(40, 'x'), TextureLoadMode::Background);
    // The name is cut from 40 to 31 characters. The folder is still the current dictionary's,
    // though the texture joins no dictionary.
    EXPECT_EQ(PathOf(loose), "Textures_PVR/town/" + std::string(31, 'x') + ".pvr");
    EXPECT_EQ(loose->dictionary, nullptr);
    EXPECT_EQ(loose->refCount, 1);
}

TEST(SceneTexture, EachHolderOfASharedImageReleasesItOnce) {
    test::SceneFixture scene;
    const int first = scene.AddDictionary("first", {{"wall", kImage}});
    const TexturePtr kept = Find("wall");
    CTexDictionaryPool::RemoveSlot(first);
    EXPECT_EQ(kept->dictionary, nullptr);

    scene.AddDictionary("second", {{"wall", kImage}, {"roof", kImage}});
    // The result is a bare pointer to the dictionary's own texture, so it is unlinked before it is
    // destroyed.
    SceneTexture* twin = SceneTexture::FindOrLoad("wall", TextureLoadMode::Immediate);
    ASSERT_EQ(twin->displayTexture, kept->displayTexture);
    SceneTexDict::RemoveTexture(twin);
    SceneTexture::Destroy(twin);
    EXPECT_EQ(kept->displayTexture->refCount, 1);

    // Here the texture is still linked, and destroying it must take it out of the list.
    SceneTexture::Destroy(SceneTexDict::GetCurrent()->firstTexture);
    EXPECT_EQ(SceneTexDict::GetCurrent()->firstTexture, nullptr);
}

TEST(SceneTexture, AMaterialGivesUpTheEnvironmentMapThatItReplaces) {
    const TexturePtr first(SceneTexture::Create("first"));
    const TexturePtr second(SceneTexture::Create("second"));
    SceneRef<SceneMaterial> material(SceneMaterial::Create());
    material->SetEnvMap(first.get(), 1.0f);
    material->SetEnvMap(second.get(), 1.0f);
    // Created with 1, raised to 2 by the material and back to 1 once second takes its place.
    EXPECT_EQ(first->refCount, 1);
    material.reset();
    EXPECT_EQ(second->refCount, 1);
}

TEST(SceneTexture, ADictionaryIsCopiedOutOfItsImageRecord) {
    const SceneOwner<SceneTexDict> source(SceneTexDict::Create());
    source->name = "RADAR07";
    source->AddTexture(SceneTexture::Create("older", "older_m"));
    source->AddTexture(SceneTexture::Create("tile"));
    std::vector<uint8_t> record = source->ToImageRecord();

    const SceneOwner<SceneTexDict> copy(SceneTexDict::CreateFromImageRecord(record));
    EXPECT_EQ(copy->name, "RADAR07");
    // The texture added last heads the list, and the copy keeps that order.
    EXPECT_EQ(copy->firstTexture->name, "tile");
    EXPECT_EQ(copy->FindTexture("older")->maskName, "older_m");
    record.pop_back();
    EXPECT_EQ(SceneTexDict::CreateFromImageRecord(record), nullptr);
}

} // namespace
