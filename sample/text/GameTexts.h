#pragma once

namespace sample {

class Bundle;

/// The seven language files, made from sample/data/text/, and the fonts that show them.
void AddTextsAndFonts(Bundle& bundle);

} // namespace sample
