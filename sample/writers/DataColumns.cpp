/*
 * Helpers for the text files: they format floats as columns, check single words and wrap lines in
 * a section that closes with "end".
 */
#include "sample/writers/DataColumns.h"

#include "base/StringUtil.h"

#include <charconv>
#include <stdexcept>

namespace sample {

std::string FormatColumns(std::initializer_list<float> numbers) {
    std::string text;
    for (const float number : numbers) {
        char digits[32] = {};
        // Gives the shortest text that reads back as the same float, whatever the locale: 0.1f
        // becomes "0.1". It writes no terminator, so the length comes from `end`.
        const char* end = std::to_chars(std::begin(digits), std::end(digits), number).ptr;
        text.append(text.empty() ? "" : ", ").append(digits, end - digits);
    }
    return text;
}

std::string FormatColumns(const CVector& point) {
    return FormatColumns({point.x, point.y, point.z});
}

const std::string& CheckedWord(const std::string& word, size_t maxLength) {
    if (word.empty() || word.size() > maxLength || word.find_first_of(" ,\t\r\n\"") != std::string::npos) {
        throw std::invalid_argument(FormatString("'%s' is not one word of 1 to %zu letters", word.c_str(), maxLength));
    }
    // This is the caller's own string and not a copy, so it must outlive any use of the result.
    return word;
}

void AppendSection(std::string& file, std::string_view keyword, std::string_view lines) {
    if (!lines.empty()) {
        file.append(keyword).append("\n").append(lines).append("end\n");
    }
}

} // namespace sample
