#pragma once

// Files in the signed-in player's cloud storage, and the title's public cloud files.

void memberFileInit();
/// The avatar's record; nothing uses it yet.
void avatarInit();
/// One step per tick.
void memberFileUpdate();
/// The value of a "vos.cloud.file.changed" event: "/members/tv/<account id>/<file>".
void memberFileChangedNotice(const char* value);
