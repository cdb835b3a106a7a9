#pragma once

// The animation files of the story characters, which the script loads before a scene and frees afterwards. A
// special character's model number chooses the file.

/// Loads at once. A number without a file of its own loads the first animation file.
void RequestSpecialCharAnimBlock(int modelId);
/// Only the numbers of special characters have a file to free.
void ReleaseSpecialCharAnimBlock(int modelId);
/// Whether the character's file has been read; false for a number without a file of its own.
bool IsSpecialCharAnimBlockLoaded(int modelId);
