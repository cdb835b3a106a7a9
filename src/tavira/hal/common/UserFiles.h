// Whole text files in the player's documents folder, and the platform's hooks of the account link and sign-out.
#pragma once

#include <string>

namespace hal {

/// The player's data folder without a final '/'; empty when it does not exist.
std::string getDocumentsPath();

/// A name is relative to the documents folder and may hold further folders. Absolute names, ".." components and
/// a missing documents folder are refused, as is text that is no UTF-8; each failure is one log line and the
/// result is left as it was.
bool readUserFile(const char* name, std::string& result);
/// Replaces the file through a complete temporary one, so a reader never sees half of it. Failures are logged.
void writeUserFile(const char* name, const std::string& contents);

/// Nothing to do on this platform.
void platformSignOut();

namespace LinkAccounts {
bool isLinkingAccounts();
}

} // namespace hal
