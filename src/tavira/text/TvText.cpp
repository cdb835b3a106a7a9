#include "tavira/text/TvText.h"

namespace {

struct Translation {
    std::string_view code;        ///< Two lower-case letters, matched whole.
    void (*activate)() = nullptr; ///< Makes the language's table the active one.
};

constexpr Translation kTranslations[] = {
    {"de", TvText_de_Activate}, {"es", TvText_es_Activate}, {"fr", TvText_fr_Activate}, {"it", TvText_it_Activate},
    {"ja", TvText_ja_Activate}, {"ko", TvText_ko_Activate}, {"ru", TvText_ru_Activate},
};

} // namespace

void TvText_ActivateLanguage(std::string_view code) {
    for (const Translation& translation : kTranslations) {
        if (translation.code == code) {
            translation.activate();
            return;
        }
    }
    TvText_en_Activate();
}
