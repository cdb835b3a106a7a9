/*
 * Readies the streaming code with one empty dictionary, turns the props a test describes into a
 * bundle on disk, and steps the streamer over it. Props and dictionaries must be added before
 * LoadLevel, which finishes the level and writes the bundle; StreamFrames comes after it.
 */
#include "support/LevelFixture.h"

#include "sample/writers/TexDictionaryWriter.h"
#include "streaming/CdStream.h"
#include "streaming/DataFileLoader.h"
#include "streaming/ResourceStreamer.h"
#include "streaming/TexDictionaryPool.h"
#include "streaming/anim/AnimStore.h"

namespace test {

LevelFixture::LevelFixture() {
    CdStream_Init(kCdStreamChannelCount);
    CAnimStore::Initialise();
    // The slot may be there already, so it is looked up before it is added.
    int generic = CTexDictionaryPool::FindSlot("generic");
    if (generic == CTexDictionaryPool::kNoSlot) {
        generic = CTexDictionaryPool::AddSlot("generic");
    }
    CTexDictionaryPool::CreateEmptyDictionary(generic);
    CTexDictionaryPool::AddRef(generic);
    CTexDictionaryPool::SetCurrent(generic);
}

LevelFixture::~LevelFixture() {
    // The streamer goes first, while the stream beneath it is still running.
    CResourceStreamer::Shutdown();
    CdStream_Shutdown();
    CAnimStore::Shutdown();
}

int LevelFixture::AddProp(const std::string& name, const std::string& dictionary, float drawDistance) {
    level.AddStreamedModel(name, BoxModelFile(name));
    return level.definitions.Add(sample::ObjectDefinition{{level.NewMapModel(), name, dictionary}, {drawDistance}});
}

void LevelFixture::AddDictionary(const std::string& name) {
    level.AddStreamedDictionary(name, sample::WriteTexDictionary({}));
}

sample::Bytes LevelFixture::BoxModelFile(const std::string& name) {
    // A box 2 units along each side, standing on z = 0.
    return WriteModel(sample::Model::Simple(name, sample::Mesh().AddBox({-1.0f, -1.0f, 0.0f}, {1.0f, 1.0f, 2.0f})));
}

void LevelFixture::LoadLevel() {
    level.Finish();
    bundle.Write(folder.Path());
    folder.Remount();
    CDataFileLoader::ReadLevelFile(sample::kLevelFile);
}

void LevelFixture::StreamFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        CResourceStreamer::Update();
        CdStream_WaitUntilIdle();
    }
}

} // namespace test
