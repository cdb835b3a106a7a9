#pragma once

namespace sample {

class Bundle;

/// The HUD's weapon icons, number atlas, bars and sights, the radar's frame and sprites, and the dictionary "hud".
void AddHudPictures(Bundle& bundle);

} // namespace sample
