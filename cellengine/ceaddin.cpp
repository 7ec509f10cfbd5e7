// Add-in @functions: the finder the formula engine asks and the quiet calls into the script services.
#include "cellengine/ceaddin.h"

#include "core/cellmgr/cellmgr.h"
#include "core/cellmgr/cmaddr.h"
#include "core/formula/fmrecalc.h"
#include "core/formula/fmsyntax.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkmemory.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"
#include "framework/kernel/tkundo.h"
#include "resources/stringids.h"

#include <cstring>
#include <string>

namespace {

const CEScriptServices* g_services;
char g_finderText[kFMFunctionNameMax + 3];  // the compiler's copy of the last match

void Silent(uint8_t, uint32_t, const char*, uint16_t, uint8_t) {}

// Runs body with the reporter silenced, inside a catching frame with an undo savepoint; the
// old presenter comes back in every case. A raised error gives fallback.
template <typename Result, typename Body>
Result Quietly(Result fallback, Body&& body)
{
    TKErrorReportHook old = TKSetErrorReportHook(Silent);
    Result result = fallback;
    TKCaught caught = TKCatch([&] {
        TKUndoSavepoint();
        result = body();
    });
    TKSetErrorReportHook(old);
    return caught ? fallback : result;
}

// Past a module qualifier in front of a name ("<<module>>name"), which belongs to the name; the
// name itself without one.
const char* PastQualifier(const char* name)
{
    uint16_t length = 0;
    const char* open = TKLoadString(kStrQualifierOpen, &length);
    const size_t openLength = open ? strnlen(open, length) : 0;
    if (!openLength || std::strncmp(name, open, openLength) != 0) return name;
    const char* close = TKLoadString(kStrQualifierClose, &length);
    const std::string closing = close ? std::string(close, strnlen(close, length)) : std::string();
    const char* found = closing.empty() ? nullptr : std::strstr(name + openLength, closing.c_str());
    return found ? found + closing.size() : name;
}

// The document of the cell whose formula is being evaluated.
const CEDocument* EvaluatedDoc()
{
    return CEFindFileByNumber(int16_t(CMSheetFileIndex(CMAddrSheet(FMEvalCellAddr()))));
}

}  // namespace

void CESetScriptServices(const CEScriptServices* services) { g_services = services; }

uint32_t CEAddInCall(const char* name, uint32_t length, uint32_t count)
{
    const CEDocument* doc = EvaluatedDoc();
    if (!doc || !g_services || !g_services->runFunction) return 0;
    return Quietly(0u, [&] { return g_services->runFunction(doc, name, length, count); });
}

uint32_t CEIsAddInName(const char* name)
{
    const CEDocument* doc = CEGetActiveDoc();
    if (!name || !doc || !g_services || !g_services->findFunction) return 0;
    uint16_t declared = 0;
    return Quietly(0u, [&] {
        return uint32_t(g_services->findFunction(doc, name, uint32_t(std::strlen(name)), &declared));
    });
}

uint32_t CEFindAddIn(char** out, const char** cursor, uint16_t* declared, int16_t fileId)
{
    const CEDocument* doc = CEFindFileByNumber(fileId);
    if (!doc || !g_services || !g_services->findFunction) return 0;
    const char* name = *cursor;
    const char* end = PastQualifier(name);
    while (*end && !FMIsFormulaDelimiter(*end)) ++end;
    uint32_t length = uint32_t(end - name);
    if (length == 0 || length > kFMFunctionNameMax) return 0;
    *declared = 0;
    if (!Quietly(false, [&] { return g_services->findFunction(doc, name, length, declared); })) return 0;
    bool paren = *end == '(';
    char* text = static_cast<char*>(TKMemAlloc(kTKGeneralPool, length + 3, 0, kTKCleanupNone));
    if (!text) return 0;
    text[0] = '@';
    std::memcpy(text + 1, name, length);
    uint32_t written = length + 1;
    if (paren) text[written++] = '(';
    text[written] = '\0';
    *out = text;
    *cursor = end;
    return written + 1;
}

uint16_t CERunScriptText(const char* text)
{
    if (!text || !g_services || !g_services->runCommand) return 0;
    return Quietly(uint16_t(0), [&] { return g_services->runCommand(text); });
}

bool CEAddInFinder(const char** cursor, int16_t fileId, FMAddInMatch* out)
{
    char* text = nullptr;
    uint16_t declared = 0;
    uint32_t length = CEFindAddIn(&text, cursor, &declared, fileId);
    if (!length) return false;
    std::memcpy(g_finderText, text, length);
    TKMemFree(text);
    *out = {g_finderText, uint16_t(length), declared};
    return true;
}
