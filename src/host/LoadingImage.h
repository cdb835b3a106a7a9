#pragma once

// The loading picture that the host lays over the finished frame. It needs nothing of the game's own drawing, and stays
// up for as long as something asks for it in every tick.

/// Does nothing unless `show` is set. There is no bar to show the progress.
void LoadingImage_Show(bool show, float progress);
/// The next showing takes the next picture.
void LoadingImage_Hide();

void LoadingImage_ClearRequest();
bool LoadingImage_WasRequested();

/// Covers the window, when the picture is up.
void LoadingImage_Draw(int windowWidth, int windowHeight);
