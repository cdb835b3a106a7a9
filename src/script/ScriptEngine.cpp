/*
 * Sets up the script engine, and runs its threads once per call of Process. Threads live in a
 * fixed array and move between an idle and an active list: StartThread takes one from the idle
 * list and puts it at the head of the active one, which RunThreads then walks. Init must have
 * loaded a script first, or Process does nothing. Work on cars, held entities and old texts comes
 * before the threads, and coronas are registered after them.
 */
#include "script/ScriptEngine.h"

#include "base/Convert.h"
#include "base/FrameTimer.h"
#include "base/Log.h"
#include "base/ScopedValue.h"
#include "effects/sky/CoronaList.h"
#include "host/save/SaveGame.h"

namespace {

using Engine = CScriptEngine;

constexpr float kCoronaDrawDistance = 450.0f;
constexpr float kCoronaNearBias = 1.5f;

void ResetThreads() {
    // Both heads are emptied first, since the old links mean nothing once the threads are reset.
    // Each thread is then put in front of the one before, so the last of the array is the first to
    // be started.
    Engine::IdleThreads = nullptr;
    Engine::ActiveThreads = nullptr;
    for (CScriptThread& thread : Engine::threads) {
        thread.Reset();
        Engine::AddToList(thread, Engine::IdleThreads);
    }
    Engine::IsProcessing = false;
}

void ResetMissionState() {
    Engine::cleanupList = {};
    Engine::UpsideDownCars.fill({});
    Engine::StuckCars.fill({});
    Engine::StoredCarWasTaken = true;
    Engine::StoredCarHandle = kNoScriptHandle;
    Engine::LastMissionPassedTime = -1;
    Engine::PedGroups.fill({});
    Engine::NextPedGroupId = 0;
    Engine::LastClaimedPed = kNoScriptHandle;
    Engine::lastHintHelpText = {};
    Engine::MissionRunning = false;
    Engine::AutoSavePending = false;
    Engine::SkipSubroutineCounter = 0;
    Engine::taxiDispatchRadio = false;
    Engine::musicPointVolume = 0;
}

void ClearTexts() {
    Engine::ScriptTexts.fill({});
    Engine::TextRecordCount = 0;
}

void ResetShownThings() {
    Engine::radarDebugOn = false;
    Engine::ScriptCoronas.clear();
    Engine::ScriptSpheres.fill({});
    ClearTexts();
    Engine::textClearing = ScriptTextClearing::Never;
    Engine::ScriptSprites.fill({});
    Engine::spriteRecordCount = 0;
    Engine::ModelSwaps.fill({});
    Engine::HiddenEntities.fill(nullptr);
}

void ClearHudWhenAsked() {
    // Once clears a single time and falls back to Never; any other setting clears again on every
    // call. This happens before the threads run, so texts they add in the same frame are kept.
    if (Engine::textClearing == ScriptTextClearing::Never) {
        return;
    }
    ClearTexts();
    for (ScriptSprite& sprite : Engine::ScriptSprites) {
        sprite.inUse = false;
        sprite.drawBeforeFade = false;
    }
    Engine::spriteRecordCount = 0;
    if (Engine::textClearing == ScriptTextClearing::Once) {
        Engine::textClearing = ScriptTextClearing::Never;
    }
}

void RunThreads() {
    const auto elapsedMs = static_cast<int32_t>(CFrameTimer::TimeStepMs());
    const ScopedValue processing(Engine::IsProcessing, true);
    for (CScriptThread* thread = Engine::ActiveThreads; thread != nullptr;) {
        // The successor is noted before Process, because a thread that ends or moves to another
        // list has its links rewritten. The Id is noted too, as an active flag alone cannot tell
        // whether the slot was ended and started anew: a successor noted as 7 that now has Id 12
        // stops the walk.
        CScriptThread* next = thread->Next;
        const int32_t nextId = next != nullptr ? next->Id : 0;
        for (const size_t timer : {CScriptThread::kTimerA, CScriptThread::kTimerB}) {
            // Both timers advance by the same step for every thread reached, and wrap round rather
            // than overflow.
            thread->Locals[timer] = WrappingAdd(thread->Locals[timer], elapsedMs);
        }
        // The allowance is renewed for each thread, so a long turn of one takes nothing from the
        // next.
        Engine::commandsLeftInTurn = Engine::kMaxCommandsInTurn;
        thread->Process();

        // A successor that was ended in this turn no longer leads to the rest, which wait for the next frame.
        thread = next != nullptr && next->IsActive && next->Id == nextId ? next : nullptr;
    }
}

void RegisterCoronas() {
    for (const ScriptCorona& corona : Engine::ScriptCoronas) {
        // Alpha is forced to 255 whatever the stored colour has, and the size is passed on
        // negated: a stored 2 goes in as -2.
        CCoronaList::RegisterCorona({.owner = OwnerKeyOf(&corona),
                                     .colour = corona.colour.WithAlpha(255),
                                     .position = {corona.position.x, corona.position.y, corona.position.z, 1.0f},
                                     .flareType = corona.flare,
                                     .size = -corona.size,
                                     .drawDistance = kCoronaDrawDistance,
                                     .nearBias = kCoronaNearBias,
                                     .reflection = true},
                                    static_cast<CoronaTexture>(corona.type));
    }
}

} // namespace

bool CScriptEngine::Init(bool fromSave) {
    ResetThreads();
    ResetMissionState();
    ResetShownThings();
    Shutdown();
    // The save is read only after the script has loaded, and only when asked for. A failure of
    // either gives false, with the engine's state already reset.
    const bool loaded = LoadScript() && (!fromSave || SaveGame_ReadBlocks());
    collisionIslandPair = {};
    return loaded;
}

void CScriptEngine::Process() {
    if (!IsLoaded()) {
        return;
    }
    UpdateUpsideDownCars();
    UpdateStuckCars();
    cleanupList.Process();
    DrawScriptSpheres();
    // The countdown comes before the threads, so a 3 left by one frame is seen as 2 by the threads
    // of the next, and it stops at 0.
    if (SkipSubroutineCounter > 0) {
        --SkipSubroutineCounter;
    }
    ClearHudWhenAsked();
    RunThreads();
    RegisterCoronas();
    radarDebugOn = false;
}

CScriptThread* CScriptEngine::StartThread(uint32_t offset) {
    CScriptThread* thread = IdleThreads;
    // Callers must expect null here: the number of threads is fixed, and none is made when all are
    // in use.
    if (thread == nullptr) {
        LogError("%s: no thread is free to start at offset %u", kFileName, offset);
        return nullptr;
    }
    RemoveFromList(*thread, IdleThreads);
    thread->Id = NextThreadId;
    NextThreadId = WrappingAdd(NextThreadId, 1);
    // The start offset, the links and the active flag are all set after Reset, so that it cannot
    // undo them.
    thread->Reset();
    thread->Ip = offset;
    // Going in at the head puts the new thread behind a walk already under way, so one started by
    // a running thread gets its first turn in the next frame.
    AddToList(*thread, ActiveThreads);
    thread->IsActive = true;
    return thread;
}

void CScriptEngine::AddToList(CScriptThread& thread, CScriptThread*& head) {
    // The thread must not be on any list at this point, since both its links are overwritten.
    thread.Next = head;
    thread.Prev = nullptr;
    if (head != nullptr) {
        head->Prev = &thread;
    }
    head = &thread;
}

// The head given must be that of the list the thread is on, because removing the first thread
// writes to it. The removed thread keeps its old links until AddToList replaces them.
void CScriptEngine::RemoveFromList(CScriptThread& thread, CScriptThread*& head) {
    (thread.Prev != nullptr ? thread.Prev->Next : head) = thread.Next;
    if (thread.Next != nullptr) {
        thread.Next->Prev = thread.Prev;
    }
}

std::string_view CScriptEngine::GetFirstThreadName() {
    return ActiveThreads != nullptr ? ActiveThreads->GetName() : std::string_view();
}

bool CScriptEngine::IsOnMission() {
    // An offset of 0 means that no variable has been named. Only the exact value 1 counts, so 2 is
    // not on a mission.
    return OnMissionVariable != 0 && GetGlobalInt(OnMissionVariable) == 1;
}
