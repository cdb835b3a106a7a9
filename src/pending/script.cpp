/*
 * Answers every sprite lookup with null, whatever number is asked for.
 */
#include "script/ScriptEngine.h"

const CScreenSprite* CScriptEngine::GetSprite(int32_t) {
    return nullptr;
}
