#pragma once

// What the level's text files have in common.

#include "base/Vector.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace sample {

/// Columns that read back as exactly these numbers.
std::string FormatColumns(std::initializer_list<float> numbers);
std::string FormatColumns(const CVector& point);

/// Gives the word back; throws when it is empty, too long or more than one column.
const std::string& CheckedWord(const std::string& word, size_t maxLength);

/// Appends nothing for a section without lines.
void AppendSection(std::string& file, std::string_view keyword, std::string_view lines);

} // namespace sample
