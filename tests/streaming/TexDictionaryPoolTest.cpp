/*
 * Checks a fixed table of named texture dictionary slots: handing them out, finding them by name,
 * loading into them, counting references and switching the current dictionary. A slot is first
 * added under a name and filled later, and the other calls take its number. The pool is static, so
 * slots last from call to call within a test.
 */
#include "streaming/TexDictionaryPool.h"

#include "render/scene/SceneTexture.h"
#include "sample/writers/TexDictionaryWriter.h"
#include "support/LogCapture.h"
#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace {

using Pool = CTexDictionaryPool;

class TexDictionaryPool : public testing::Test {
    test::TextureStoreScope store;
};

// Slots go out from 2 up to the last, then slot 1; after that AddSlot gives -1 and leaves no name
// behind. Of the two slots freed later, 700 is reused before 5: the one freed first, not the
// lowest.
TEST_F(TexDictionaryPool, HandsOutSlotsFromTwoAndWrapsOnce) {
    for (int slot = 2; slot < Pool::kNumSlots; ++slot) {
        ASSERT_EQ(Pool::AddSlot("t" + std::to_string(slot)), slot);
    }
    EXPECT_EQ(Pool::AddSlot("last"), 1);
    EXPECT_EQ(Pool::AddSlot("full"), -1);
    EXPECT_EQ(Pool::AddSlot("still full"), -1);
    EXPECT_EQ(Pool::FindSlot("full"), -1);

    Pool::RemoveSlot(700);
    Pool::RemoveSlot(5);
    EXPECT_EQ(Pool::FindSlot("t5"), -1);
    EXPECT_EQ(Pool::AddSlot("a"), 700);
    EXPECT_EQ(Pool::AddSlot("b"), 5);
}

TEST_F(TexDictionaryPool, FindsNamesWhateverTheirCaseAndLength) {
    const int hud = Pool::AddSlot("hud");
    const int cut = Pool::AddSlot("a_name_of_23_characters");
    EXPECT_EQ(Pool::FindSlot("HUD"), hud);
    EXPECT_EQ(Pool::FindSlot("hu"), -1);
    EXPECT_EQ(Pool::FindSlot(""), -1);
    EXPECT_EQ(Pool::FindSlot("A_name_of_23_characters"), cut);
    // Only the first 19 of the 23 characters are stored, yet the whole name still finds the slot.
    EXPECT_STREQ(Pool::GetName(cut), "a_name_of_23_charac");
}

TEST_F(TexDictionaryPool, IgnoresSlotsThatAreNotInUse) {
    for (const int slot : {-1, 0, 7, Pool::kNumSlots}) {
        Pool::CreateEmptyDictionary(slot);
        Pool::AddRef(slot);
        Pool::SetCurrent(slot);
        Pool::RemoveSlot(slot);
        EXPECT_FALSE(Pool::SetLoadedDictionary(slot, SceneTexDict::Create()));
        EXPECT_EQ(Pool::GetDictionary(slot), nullptr);
        EXPECT_EQ(Pool::GetRefCount(slot), 0);
    }
    // None of the calls above took a slot, so numbering still begins at 2.
    EXPECT_EQ(Pool::AddSlot("first"), 2);
}

TEST_F(TexDictionaryPool, LoadsFilesAndKeepsTheSlotWhenThatFails) {
    const test::TempBundle bundle;
    const LogCapture log;
    bundle.Write("Models/HUD.TXD", sample::WriteTexDictionary({{"heart"}}));
    bundle.Write("MEM_CARD/hud.txd", sample::WriteTexDictionary({{"star"}}));
    bundle.WriteText("Models/bad.txd", "not a dictionary");
    sample::Bytes cut = sample::WriteTexDictionary({{"heart"}});
    cut.resize(cut.size() / 2);
    bundle.Write("Models/cut.txd", cut);
    const int slot = Pool::AddSlot("hud");

    // With no stream to read, the slot's name picks the file: star comes from MEM_CARD/hud.txd,
    // while the file under Models holds heart.
    EXPECT_TRUE(Pool::LoadFromStream(slot, nullptr));
    EXPECT_TRUE(Pool::GetDictionary(slot)->FindTexture("star"));
    EXPECT_TRUE(Pool::LoadDictionaryFile(slot, "Models/HUD.TXD"));
    EXPECT_FALSE(Pool::LoadDictionaryFile(slot, "Models/bad.txd"));
    EXPECT_FALSE(Pool::LoadDictionaryFile(slot, "Models/cut.txd"));
    EXPECT_FALSE(Pool::LoadDictionaryFile(slot, "Models/absent.txd"));
    // The three failed loads leave the last good dictionary in place, under the slot's name.
    EXPECT_EQ(Pool::GetDictionary(slot)->name, "hud");
    EXPECT_TRUE(Pool::GetDictionary(slot)->FindTexture("heart"));
    // A file that opens but holds no whole dictionary says so; one that does not open is reported where it is opened.
    EXPECT_THAT(log.lines, testing::IsSupersetOf({"Models/bad.txd: holds no whole texture dictionary",
                                                  "Models/cut.txd: holds no whole texture dictionary"}));
}

TEST_F(TexDictionaryPool, OnlyRadarTilesKeepTheirCountWhenInstalled) {
    // The odd capitals show that a radar name is recognised without regard to case.
    for (const auto& [name, count] : {std::pair("RaDaR12", 2), std::pair("generic", 0)}) {
        const int slot = Pool::AddSlot(name);
        Pool::AddRef(slot);
        Pool::AddRef(slot);
        Pool::Release(slot); // Does nothing without a dictionary.
        EXPECT_TRUE(Pool::SetLoadedDictionary(slot, SceneTexDict::Create()));
        EXPECT_EQ(Pool::GetRefCount(slot), count);
    }
}

TEST_F(TexDictionaryPool, PopRestoresThePushedDictionaryWhileItExists) {
    const int outer = Pool::AddSlot("outer");
    const int inner = Pool::AddSlot("inner");
    Pool::CreateEmptyDictionary(outer);
    Pool::CreateEmptyDictionary(inner);
    Pool::SetCurrent(outer);
    for (const bool removed : {false, true}) {
        Pool::PushCurrent();
        EXPECT_EQ(Pool::GetCurrentName(), nullptr);
        Pool::SetCurrent(inner);
        if (removed) {
            // Outer is current again after the first round, so the second round pushes it and then
            // removes it. The check compares with what the slot holds now, which fits both rounds.
            Pool::RemoveDictionary(outer);
        }
        Pool::PopCurrent();
        EXPECT_EQ(SceneTexDict::GetCurrent(), Pool::GetDictionary(outer));
    }
}

} // namespace
