// The weather, the game clock and the pace of time, as the script forces, keeps and restores them.

#include "base/FrameTimer.h"
#include "effects/GameClock.h"
#include "effects/sky/WeatherCycle.h"
#include "script/CommandTable.h"
#include "script/commands/Topics.h"

void AddWeatherClockCommands(ScriptCommandTable& table) {
    table.Add(354, "SetTimeScale", [](float scale) { CFrameTimer::timeScale = scale; });
    table.Add(450, "GetGameTimer", [](int32_t& time) { time = static_cast<int32_t>(CFrameTimer::gameTime); });

    table.Add(442, "SetForcedWeather", CWeatherCycle::ForceWeather);
    table.Add(443, "ForceWeatherImmediately", CWeatherCycle::ForceWeatherNow);
    table.Add(444, "ReleaseWeather", CWeatherCycle::ReleaseForcedWeather);
    table.Add(598, "StoreWeather", CWeatherCycle::SaveState);
    table.Add(599, "RestoreWeather", CWeatherCycle::RestoreState);
    table.Add(600, "StoreClock", CGameClock::SaveTime);
    table.Add(601, "RestoreClock", CGameClock::RestoreTime);
}
