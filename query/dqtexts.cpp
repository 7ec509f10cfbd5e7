// Text services of the query tables around their definitions: whether a text starts like a
// formula, a table reference split into its file, table and field parts, a table added by its
// range name, and a field's name in the forms criteria use.
#include "query/dqa.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kReferenceRoom = 790;

// Appends part (n bytes) and its terminator at *at; false when it does not fit before end.
bool Put(char** at, const char* end, const char* part, size_t n)
{
    if (size_t(end - *at) < n + 1) return false;
    std::memcpy(*at, part, n);
    (*at)[n] = 0;
    *at += n + 1;
    return true;
}

}  // namespace

uint32_t DQIsFormulaStart(const char* text) { return text && *text && std::strchr("#(+-=@", *text) ? 1 : 0; }

uint32_t DQSplitTableName(const char* text, char* buffer, const char** file, const char** table,
                          const char** field, uint32_t size)
{
    size_t n = std::strlen(text);
    if (n > kReferenceRoom) return kDCLErrTextRoom;
    // The file part ends with the last ">" that follows another.
    size_t fileEnd = 0;
    for (size_t i = 1; i < n; ++i)
        if (text[i] == '>' && text[i - 1] == '>') fileEnd = i + 1;
    const char* rest = text + fileEnd;
    size_t restLength = n - fileEnd;
    const char* dot = nullptr;
    for (size_t i = 0; field && i < restLength; ++i)
        if (rest[i] == '.') dot = rest + i;
    char* at = buffer;
    const char* end = buffer + size;
    *file = nullptr;
    if (fileEnd) {
        *file = at;
        if (!Put(&at, end, text, fileEnd)) return kDCLErrTextRoom;
    }
    *table = at;
    if (!Put(&at, end, rest, dot ? size_t(dot - rest) : restLength)) return kDCLErrTextRoom;
    if (field) {
        *field = at;
        const char* part = dot ? dot + 1 : rest;
        if (!Put(&at, end, part, size_t(rest + restLength - part))) return kDCLErrTextRoom;
    }
    return 0;
}

uint32_t DQAddTableByName(DCLContext* c, const char* rangeName, const char* fileText, DCLTableEntry** out)
{
    DCLTableEntry t{};
    std::snprintf(t.rangeName, sizeof t.rangeName, "%s", rangeName);
    std::snprintf(t.fileText, sizeof t.fileText, "%s", fileText ? fileText : "");
    return DQAStatusCode(c, DCLAddTable(c, &t, out));
}

uint32_t DQFieldNameText(DCLContext* c, DCLFieldEntry* field, char* buffer, uint32_t size, uint32_t form)
{
    if (size < kReferenceRoom) return kDCLErrTextRoom;
    if (form <= 2) return DCLGetFieldName(c, field, buffer, size, form);
    if (form != 3) return 0;
    char file[kDCLFileTextRoom + 3] = {};
    if (uint32_t rc = DCLGetFileName(c, field->table->fileId, file, 0, 1, sizeof file))
        return DQAStatusCode(c, rc);
    char name[kReferenceRoom];
    if (uint32_t rc = DCLGetFieldName(c, field, name, sizeof name, 2)) return rc;
    int n = std::snprintf(buffer, size, "%s%s.%s", file, field->table->rangeName, name);
    return n < 0 || uint32_t(n) >= size ? uint32_t(kDCLErrTextRoom) : 0;
}
