#pragma once

// The streamed resources of a level as relocatable images, in an archive of their own: what the streamer reads in
// image-data mode, where a game-data snapshot holds the level's tables.

#include <string_view>

/// Writes every file of the model archive's directory as an image, each as the streamer takes it back: a model's scene
/// objects ("mdl"), a texture dictionary ("tex"), a collision area's models ("col2") or an animation file ("anim").
/// They go into a new archive at `archivePath` in the bundle, with its directory beside it. The files that belong to
/// no model number are loaded by the first special character, which gets its own name, dictionary and place in the
/// archive back afterwards.
/// Run on a level built from the text files, before WriteGameDataSnapshot, so that the snapshot knows each animation
/// file's range. What was not loaded is loaded for its turn and removed again; the vehicle models that were loaded
/// lose their wheels, so the level is not fit to play on afterwards. False, logged, when the archive cannot be
/// written; a resource that does not load is logged and left out.
bool WriteResourceImages(std::string_view archivePath);
