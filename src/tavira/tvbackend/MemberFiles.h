#pragma once

// Files in the signed-in player's cloud storage, and the title's public cloud files ("titles:" paths). One operation
// at a time; a finished get keeps its data until the caller frees it.

#include <cstdint>

void memberFileInit();
/// The avatar's record; nothing uses it yet.
void avatarInit();
/// One step per tick.
void memberFileUpdate();

// Each start answers 0 while busy or while downloaded data is still held.
int32_t memberFileGet(const char* path);
int32_t memberFileExists(const char* path);
/// The bytes are copied.
int32_t memberFileUpload(const char* path, const char* contentType, const uint8_t* bytes, int32_t count);
/// An upload whose published copy's address comes back in `memberFileGetPublishedLocation`.
int32_t memberFilePublish(const char* path, const char* contentType, const uint8_t* bytes, int32_t count);

bool memberFileIsBusy();
/// -2 no ticket or a failed reply, -1 no memory (or no ticket for a publish), -100 no such file on a get.
int32_t memberFileGetError();
/// The downloaded file, followed by a zero byte that the length does not count.
const uint8_t* memberFileGetData();
int32_t memberFileGetLength();
void memberFileFreeData();
/// The answer of the last existence request.
bool memberFileGetExists();
const char* memberFileGetPublishedLocation();

int32_t memberFileIsWatchedChanged(const char* name);
void memberFileClearChanged(const char* name);
/// The value of a "vos.cloud.file.changed" event: "/members/tv/<account id>/<file>".
void memberFileChangedNotice(const char* value);
