/*
 * Checks the limits of the script's sprite table: numbers 0 to 15 each lead to an entry, the
 * others tried here lead to null.
 */
#include <gtest/gtest.h>

#include "frontend/text/ScreenSprite.h"
#include "script/ScriptEngine.h"

namespace {

TEST(ScriptPictures, EachOfTheSixteenNumbersHasItsOwnSlotAndNoOtherNumberHasOne) {
    for (const int32_t index : {-1, 16, 1000}) {
        EXPECT_EQ(CScriptEngine::GetSprite(index), nullptr) << index;
    }
    const CScreenSprite* first = CScriptEngine::GetSprite(0);
    const CScreenSprite* last = CScriptEngine::GetSprite(15);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    // Fifteen apart means that the sixteen entries lie in one array.
    EXPECT_EQ(last - first, 15);
    EXPECT_FALSE(first->HasPicture()); // Until the script loads one.
}

} // namespace
