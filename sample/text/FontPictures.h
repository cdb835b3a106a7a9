#pragma once

namespace sample {

class Bundle;
class CodePage;

/// The four standard fonts and their dictionary, fitted to the game's width tables.
void AddStandardFonts(Bundle& bundle);

// A language font's picture and metrics file.
void AddRussianFont(Bundle& bundle, const CodePage& page);
void AddJapaneseFont(Bundle& bundle, const CodePage& page);

} // namespace sample
