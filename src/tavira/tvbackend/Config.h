// The words that every address of the service is built from, fixed by the back end's start.
#pragma once

#include <cstdint>
#include <string>

/// Fills the record once; later calls change nothing.
void configInit(const char* titleDirectory, const char* titleName, const char* platform, const char* environment);

const char* configGetEnvironment();
/// "https": member files carry the ticket in their address.
const char* configGetCloudScheme();
const char* configGetServiceVersion();
const char* configGetPlatform();
const char* configGetTitleName();
const char* configGetTitleNameAlt();
const char* configGetTitleDirectory();
/// Assert on an empty value (the record is missing).
const char* configGetArea();
const char* configGetPlatformCode();
bool configHasArea();
/// Read and cleared by the sign-in flow; nothing sets it.
bool configGetFlag();
void configClearFlag();

/// prefix, the title name (the alternative one when the two differ), "/", middle, the area, the platform code only
/// for "ps4" and "xboxone", then suffix.
std::string tvBuildTitleFileName(const char* prefix, const char* middle, const char* suffix);
