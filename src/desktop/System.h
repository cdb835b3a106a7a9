#pragma once

// Facts about the computer and its user.

#include <cstdint>
#include <string>
#include <string_view>

namespace Desktop {

/// The sample bundle, which the build puts beside the executable.
std::string GetDefaultBundleFolder();
/// "halden" in the user's data home; empty when the environment names no home.
std::string GetDefaultUserFolder();

// Each logs one line when its folder cannot serve.
/// A bundle is a folder that can be read and has something in it.
bool CheckBundleFolder(const std::string& folder);
/// Creates the folder when it is missing.
bool PrepareUserFolder(const std::string& folder);

/// A language code with an optional region, such as "de" or "pt-BR".
std::string GetPreferredLanguage();
/// An empty code goes back to the desktop's language.
void OverridePreferredLanguage(std::string_view code);

/// Bytes.
uint64_t GetPhysicalMemory();

/// Has sound mixed into no device, unless the environment already picks an OpenAL driver. Call before any is opened.
void SilenceSoundOutput();

/// Hands the link to the user's browser. Logs a failure.
bool OpenUrl(const std::string& url);

} // namespace Desktop
