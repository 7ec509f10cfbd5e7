// Recording of dispatched calls: commands and property sets handed to the recorder as
// script statements.
#include "framework/kernel/tkdispatch_internal.h"

#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tknroot.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tkresource.h"

#include <string>

namespace {

inline constexpr size_t kStatementBytes = 2870;
inline constexpr uint32_t kAppPathText = 0x3F0307;   // how scripts name the application

// Sends the statement; a recorder that runs out of memory does not stop the command.
void Hand(uint32_t recordId, TKcObject* object, const char* statement)
{
    const TKDispatchServices& hooks = TKDispatchHooks();
    if (!hooks.record) TKDispatchRaise(kTKErrNoRecorder);
    TKCaught caught = TKCatch([&] { hooks.record(recordId, object, statement); });
    if (caught && caught.code != kTKErrOutOfMemory) TKThrow(caught.code);
}

void Record(uint32_t recordId, TKcObject* object, const char* member, const uint32_t* types, const TKValue* values,
            uint32_t count, uint32_t flags)
{
    char name[kTKNameBytes] = "";
    TKObjectNameText(object, name, sizeof name);
    std::string path;
    if (!name[0]) {
        uint16_t length = 0;
        const char* app = TKLoadString(kAppPathText, &length);
        if (app) {
            path = app;
            TKResourceRelease(app);
        }
    }
    char statement[kStatementBytes];
    if (TKBuildScriptStatement(name[0] ? name : nullptr, member ? member : "", path.c_str(), statement,
                               sizeof statement, types, values, count, flags))
        Hand(recordId, object, statement);
}

}  // namespace

void TKRecordCommandCall(TKcObject* object, uint32_t id, const TKValue* args, uint32_t count)
{
    const TKCommandRecord* record = TKLookupCommand(id, 255);
    uint32_t n = count < record->argCount ? count : record->argCount;
    if (n > 15) n = 15;
    Record(kTKRecordCommands, object, TKCommandName(id), record->argTypes, args, n, 0);
}

void TKRecordPropertySet(TKcObject* object, uint32_t id, const TKValue* value)
{
    uint32_t typeWord = TKMemberTypeWord(id) | kTKTypeLast;
    Record(kTKRecordProperties, object, TKMemberName(id), &typeWord, value, 1, kTKStatementSet);
}
