// Lookups in the engine's word tables: @function names, information keywords, units and reserved names.
#include "cellengine/cewords.h"

#include "core/formula/fmwords.h"

#include <cstring>
#include <initializer_list>

namespace {

// Null is answered before strlen could read it, and gives -1, the same as an unknown word; the
// keyword, unit, prefix and reserved-name lookups below rely on that.
int32_t IndexIn(FMWordTable table, const char* word)
{
    return word ? FMWordIndex(table, word, uint32_t(std::strlen(word))) : -1;
}

}  // namespace

int32_t CEFunctionIndex(const char* name)
{
    return name ? FMFunctionIndex(name, uint32_t(std::strlen(name))) : -1;
}

const char* CEFunctionName(uint32_t index, bool mainSpelling)
{
    return FMWordText(kFMWordsFunctions, mainSpelling ? FMMainSpelling(index) : index);
}

const char* CEInterchangeFunctionName(uint32_t index, bool mainSpelling)
{
    return FMWordText(kFMWordsInterchange, mainSpelling ? FMMainSpelling(index) : index);
}

int32_t CEInfoKeywordIndex(const char* keyword) { return IndexIn(kFMWordsInfo, keyword); }
int32_t CEUnitIndex(const char* unit) { return IndexIn(kFMWordsUnits, unit); }
int32_t CEUnitPrefixIndex(const char* prefix) { return IndexIn(kFMWordsPrefixes, prefix); }

uint32_t CEIsReservedName(const char* name)
{
    if (!name) return 0;
    if (IndexIn(kFMWordsReserved, name) >= 0) return 1;
    // Characters 2 and 3 lie within the text only from four characters on, so this must come
    // before the marks are compared. "ABXS" passes it and gives 1 by its marks; "AXS" stops here
    // with 0.
    if (std::strlen(name) < 4) return 0;
    for (const char* marks : {"XS", "Q2", "P3"})
        if (name[2] == marks[0] && name[3] == marks[1]) return 1;
    return 0;
}
