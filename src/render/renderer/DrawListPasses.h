#pragma once

/// Scene constants cannot be set from here until the list is drawn.
void CloseModelListPass();
void CloseWorldListPass();
void RenderModelDrawList();
void RenderWorldDrawList(int pass);
/// Empties both lists and restarts their purge timer.
void FlushDrawLists();
