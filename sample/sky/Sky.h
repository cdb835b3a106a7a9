#pragma once

namespace sample {

class Bundle;

/// "Data/TIMECYC.DAT": the colours of every hour in every weather.
void AddTimeCycle(Bundle& bundle);

/// The "particle" dictionary and its pictures.
void AddEffectTextures(Bundle& bundle);

} // namespace sample
