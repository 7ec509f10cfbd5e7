// Language ids of the speller and the dictionary file names that stand for them.
#include "platform/speller/speller.h"

#include <cstring>

namespace {

struct Language {
    uint16_t id;
    const char* name;
};

// Both lookups scan from the top and stop at the first match, so an id or a name must stand here
// only once.
constexpr Language kLanguages[] = {
    {1029, "cs_CZ"}, {1030, "da_DK"}, {1031, "de_DE"}, {1032, "el_GR"}, {1033, "en_US"}, {1035, "fi_FI"},
    {1036, "fr_FR"}, {1038, "hu_HU"}, {1040, "it_IT"}, {1043, "nl_NL"}, {1044, "nb_NO"}, {1045, "pl_PL"},
    {1046, "pt_BR"}, {1049, "ru_RU"}, {1053, "sv_SE"}, {1055, "tr_TR"}, {2057, "en_GB"}, {2070, "pt_PT"},
    {3081, "en_AU"}, {3082, "es_ES"}, {4105, "en_CA"}, {2055, "de_CH"}, {3079, "de_AT"}, {2060, "fr_BE"},
    {3084, "fr_CA"}, {2068, "nn_NO"},
};

}  // namespace

// The match is exact, case included: "de_DE" gives 1031, "de_de" gives 0. A null name also gives
// 0, which no row uses as an id.
uint16_t SPLanguageOfName(const char* name)
{
    for (const Language& l : kLanguages)
        if (name && std::strcmp(l.name, name) == 0) return l.id;
    return 0;
}

// An id outside the table gives null, so test the result before using it as a string.
const char* SPNameOfLanguage(uint16_t language)
{
    for (const Language& l : kLanguages)
        if (l.id == language) return l.name;
    return nullptr;
}
