#include "sample/text/GameTexts.h"

#include "base/StringUtil.h"
#include "sample/Bundle.h"
#include "sample/text/CodePage.h"
#include "sample/text/FontPictures.h"
#include "sample/text/Typeface.h"
#include "sample/writers/TextFileWriter.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace sample {
namespace {

constexpr std::array kLanguages = {"ENGLISH", "FRENCH", "GERMAN", "ITALIAN", "SPANISH", "RUSSIAN", "JAPANESE"};
constexpr size_t kRussian = 5;
constexpr size_t kJapanese = 6;

using Translations = std::array<std::u32string, kLanguages.size()>;
/// By block, then by key. The main block's name is empty.
using Catalogue = std::map<std::string, std::map<std::string, Translations>>;

std::vector<std::string> SplitColumns(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream stream(line);
    for (std::string column; std::getline(stream, column, '|');) {
        columns.emplace_back(Trim(column));
    }
    return columns;
}

void AddRow(std::map<std::string, Translations>& block, const std::string& key, const std::vector<std::string>& columns,
            int ordinal) {
    constexpr std::string_view kOrdinalMark = "{n}";
    Translations translations;
    for (size_t language = 0; language < translations.size(); ++language) {
        std::string text = columns[columns.size() == 2 ? 1 : 1 + language];
        if (const size_t mark = text.find(kOrdinalMark); mark != std::string::npos) {
            text.replace(mark, kOrdinalMark.size(), std::to_string(ordinal));
        }
        translations[language] = DecodeUtf8(text);
    }
    if (!block.emplace(key, translations).second) {
        throw std::runtime_error("The text " + key + " is defined twice");
    }
}

/// A key that ends in "{first..last}" stands for a row for each number, written as wide as the first.
void AddRows(std::map<std::string, Translations>& block, const std::vector<std::string>& columns) {
    const std::string& key = columns[0];
    const size_t open = key.find('{');
    int first = 0;
    int last = 0;
    int firstEnd = 0;
    if (open == std::string::npos || std::sscanf(key.c_str() + open, "{%d%n..%d}", &first, &firstEnd, &last) != 2) {
        AddRow(block, key, columns, 1);
        return;
    }
    for (int number = first; number <= last; ++number) {
        AddRow(block, key.substr(0, open) + FormatString("%0*d", firstEnd - 1, number), columns, number - first + 1);
    }
}

void ReadSource(Catalogue& catalogue, const Bytes& source) {
    std::string block;
    std::istringstream lines(std::string(source.begin(), source.end()));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line[0] == '[') {
            block = line.substr(1, line.find(']') - 1);
            continue;
        }
        const std::vector<std::string> columns = SplitColumns(line);
        if (columns.size() != 2 && columns.size() != 1 + kLanguages.size()) {
            throw std::runtime_error("A text needs one column or seven: " + line);
        }
        AddRows(catalogue[block], columns);
    }
}

CodePage CodePageOf(const Catalogue& catalogue, size_t language) {
    if (language != kRussian && language != kJapanese) {
        return CodePage::Latin();
    }
    std::u32string allText;
    for (const auto& [name, block] : catalogue) {
        for (const auto& [key, translations] : block) {
            allText += translations[language];
        }
    }
    return CodePage::Covering(allText);
}

Bytes WriteLanguage(const Catalogue& catalogue, size_t language, const CodePage& page) {
    TextBlock mainTexts;
    std::map<std::string, TextBlock> missionBlocks;
    for (const auto& [name, block] : catalogue) {
        for (const auto& [key, translations] : block) {
            (name.empty() ? mainTexts : missionBlocks[name])[key] = page.Encode(translations[language]);
        }
    }
    return WriteTextFile(mainTexts, missionBlocks);
}

} // namespace

void AddTextsAndFonts(Bundle& bundle) {
    Catalogue catalogue;
    for (const std::filesystem::path& path : bundle.ListSources("sample/data/text", ".txt")) {
        ReadSource(catalogue, bundle.ReadSource(path));
    }
    for (size_t language = 0; language < kLanguages.size(); ++language) {
        bundle.AddFile(FormatString("TEXT/%s.KXT", kLanguages[language]),
                       WriteLanguage(catalogue, language, CodePageOf(catalogue, language)));
    }
    AddStandardFonts(bundle);
    AddRussianFont(bundle, CodePageOf(catalogue, kRussian));
    AddJapaneseFont(bundle, CodePageOf(catalogue, kJapanese));
}

} // namespace sample
