// Recording of dispatched calls: commands and property sets handed to the recorder as
// argument records, the member's name first.
#include "framework/kernel/tkdispatch_internal.h"

#include "framework/kernel/tkconvert.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkvalue_internal.h"

namespace {

inline constexpr uint32_t kRecordedArgs = 16;  // the name and up to 15 values

// Record copies that own what they hold; freed on every way out.
class Recorded {
public:
    Recorded()
    {
        for (TKValue& r : records) TKValueInitRecord(&r);
    }
    ~Recorded()
    {
        for (TKValue& r : records) TKValueClear(&r);
    }
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;

    void Name(const char* name) { TKValueSetString(&records[0], name ? name : "", 0); }
    void Value(uint32_t i, const TKValue* value)
    {
        TKValueToArg(value, &records[i], nullptr, nullptr);
        bool empty = (value->flags & (kTKValEmpty | kTKValMissing)) || value->type == kTKValNone;
        if (!empty && !TKValueIsObjectType(value->type) && value->type != kTKValText)
            TKValueConvert(&records[i], kTKValText, 0, nullptr, 0);
    }

    TKValue records[kRecordedArgs];
};

// A recorder that runs out of memory does not stop the command.
void Hand(uint32_t recordId, TKcObject* object, uint32_t id, const TKValue* args, uint32_t count)
{
    const TKDispatchServices& hooks = TKDispatchHooks();
    if (!hooks.record) TKDispatchRaise(kTKErrNoRecorder);
    TKCaught caught = TKCatch([&] { hooks.record(recordId, object, id, args, count); });
    if (caught && caught.code != kTKErrOutOfMemory) TKThrow(caught.code);
}

}  // namespace

void TKRecordCommandCall(TKcObject* object, uint32_t id, const TKValue* args, uint32_t count)
{
    Recorded recorded;
    recorded.Name(TKCommandName(id));
    for (uint32_t i = 0; i < count && i + 1 < kRecordedArgs; ++i) recorded.Value(i + 1, &args[i]);
    Hand(kTKRecordCommands, object, id, recorded.records, kRecordedArgs);
}

void TKRecordPropertySet(TKcObject* object, uint32_t id, const TKValue* value)
{
    Recorded recorded;
    recorded.Name(TKMemberName(id));
    recorded.Value(1, value);
    Hand(kTKRecordProperties, object, id, recorded.records, 2);
}
