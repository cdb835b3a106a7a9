#pragma once

// The names of the companion application's vehicles, which no language translates. Every table holds them as one
// run: the translated tables and the companion rows at the same place in the shared order, English at its own.

#include "tavira/text/TextTable.h"

#include <algorithm>
#include <array>
#include <cstddef>

// clang-format off
inline constexpr std::array<TvTextRow, 86> kTvVehicleNameRows = {{
    {"AldrenAvensKey", "Aldren Avens"},
    {"AldrenFenKey", "Aldren Fen"},
    {"AldrenLinnetKey", "Aldren Linnet"},
    {"AldrenMarl", "Aldren Marl"},
    {"AldrenMeadowKey", "Aldren Meadow"},
    {"AldrenPippinKey", "Aldren Pippin"},
    {"AldrenRowanKey", "Aldren Rowan"},
    {"AldrenSorrel", "Aldren Sorrel"},
    {"AldrenSorrelGTKey", "Aldren Sorrel GT"},
    {"AldrenTeaselKey", "Aldren Teasel"},
    {"AldrenTernKey", "Aldren Tern"},
    {"AldrenTernEstateKey", "Aldren Tern Estate"},
    {"AldrenVetchKey", "Aldren Vetch"},
    {"Showroom", "Arvane Whin"},
    {"AldrenWicketKey", "Aldren Wicket"},
    {"AldrenYarrowKey", "Aldren Yarrow"},
    {"AldrenYarrowSportKey", "Aldren Yarrow Sport"},
    {"ArvaneLumenKey", "Arvane Lumen"},
    {"VoltaKey", "Arvane Volta"},
    {"BVWKontorKey", "BVW Kontor"},
    {"BVWLotseKey", "BVW Lotse"},
    {"BVWPegelKey", "BVW Pegel"},
    {"BellamyMatinsKey", "Bellamy Matins"},
    {"BriscoDroverKey", "Brisco Drover"},
    {"BriscoDroverXLKey", "Brisco Drover XL"},
    {"BriscoMattockKey", "Brisco Mattock"},
    {"PloughKey", "Brisco Plough"},
    {"BriscoStockmanKey", "Brisco Stockman"},
    {"BriscoWainKey", "Brisco Wain"},
    {"CallowayEnsignKey", "Calloway Ensign"},
    {"CallowayEnsignCoupeKey", "Calloway Ensign Coupe"},
    {"PurserKey", "Calloway Purser"},
    {"CallowayYeomanKey", "Calloway Yeoman"},
    {"CallowayYeomanCabrioKey", "Calloway Yeoman Cabrio"},
    {"CindralAureoleKey", "Cindral Aureole"},
    {"CindralHalcyonKey", "Cindral Halcyon"},
    {"ZephyrineKey", "Cindral Zephyrine"},
    {"CorvaneRiptideKey", "Corvane Riptide"},
    {"CorvaneUndertowKey", "Corvane Undertow"},
    {"CorvaneUndertowSSKey", "Corvane Undertow SS"},
    {"DovrinGannetKey", "Dovrin Gannet"},
    {"DovrinGannetRSKey", "Dovrin Gannet RS"},
    {"DovPetrelKey", "Dovrin Petrel"},
    {"DovrinSkuaSportKey", "Dovrin Skua Sport"},
    {"DunmarrCobKey", "Dunmarr Cob"},
    {"DunmarrShireKey", "Dunmarr Shire"},
    {"ElstoAbbotKey", "Elstow Abbot"},
    {"ElstowDeaconKey", "Elstow Deacon"},
    {"ElstowVergerKey", "Elstow Verger"},
    {"ElstowVergerClassicKey", "Elstow Verger Classic"},
    {"EskerMoraineKey", "Esker Moraine"},
    {"EskerMoraineTrailKey", "Esker Moraine Trail"},
    {"EskerTorTourerKey", "Esker Tor Tourer"},
    {"FarrantHobbyKey", "Farrant Hobby"},
    {"FyrrantKestrelKey", "Farrant Kestrel"},
    {"FarrantKestrel400Key", "Farrant Kestrel 400"},
    {"FarrantMerletKey", "Farrant Merlet"},
    {"FennimoreParlourKey", "Fennimore Parlour"},
    {"FennimoreSalonRoyaleKey", "Fennimore Salon Royale"},
    {"GarrowHaulerKey", "Garrow Hauler"},
    {"GArrowTipperKey", "Garrow Tipper"},
    {"GessnerAlmKey", "Gessner Alm"},
    {"GessnerGratKey", "Gessner Grat"},
    {"GessnerGratS4Key", "Gessner Grat S4"},
    {"HalvardFjellEstateKey", "Halvard Fjell Estate"},
    {"AldrenSkarvKey", "Halvard Skarv"},
    {"HalvardViddeKey", "Halvard Vidde"},
    {"HarborTractorKey", "Harbor Tractor"},
    {"HoshidaNamiKey", "Hoshida Nami"},
    {"HoshidaNami600Key", "Hoshida Nami 600"},
    {"HoshidaSoraKey", "Hoshida Sora"},
    {"IbarraBrisa1Key", "Ibarra Brisa"},
    {"IbarraGalernaKey", "Ibarra Galerna"},
    {"IbarraGalerna2Key", "Ibarra Galerna"},
    {"IbarraGalernaSpiderKey", "Ibarra Galerna Spider"},
    {"IsenbrandAmbossKey", "Isenbrand Amboss"},
    {"IsenbrandEsseKey", "Isenbrand Esse"},
    {"JessopErrandKey", "Jessop Errand"},
    {"ParcelJessopKey", "Jessop Parcel"},
    {"JorvikKnarrKey", "Jorvik Knarr"},
    {"JorvikSnekkeKey", "Jorvik Snekke"},
    {"KRMDune-9Key", "KRM Dune-9"},
    {"KrmScrubKey", "KRM Scrub"},
    {"KRMScrub250Key", "KRM Scrub 250"},
    {"KanemiHayateKey", "Kanemi Hayate"},
    {"KanemiKaedeKey", "Kanemi Kaede"},
}};
// clang-format on

/// A table's rows: those before the vehicle names, the names, and those after them.
template <size_t Before, size_t Names, size_t After>
constexpr std::array<TvTextRow, Before + Names + After> TvText_JoinRows(const TvTextRow (&before)[Before],
                                                                        const std::array<TvTextRow, Names>& names,
                                                                        const TvTextRow (&after)[After]) {
    std::array<TvTextRow, Before + Names + After> rows{};
    auto next = std::copy(std::begin(before), std::end(before), rows.begin());
    next = std::copy(names.begin(), names.end(), next);
    std::copy(std::begin(after), std::end(after), next);
    return rows;
}
