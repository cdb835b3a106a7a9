// The account service's texts. Activating a language makes hal::Localisation answer from its table.
#pragma once

#include <string_view>

void TvText_de_Activate();
void TvText_en_Activate();
void TvText_es_Activate();
void TvText_fr_Activate();
void TvText_it_Activate();
void TvText_ja_Activate();
void TvText_ko_Activate();
void TvText_ru_Activate();

/// Activates the table of exactly this two-letter, lower-case code; any other code gets English.
void TvText_ActivateLanguage(std::string_view code);
