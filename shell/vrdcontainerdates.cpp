// A document's companion dates: CreationDate and ModifiedDate are date-time objects of the
// scripting objects, made through the document's own object creation and bound to its
// CreationDateVal and ModifiedDateVal.
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkargs.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"
#include "framework/kernel/tktool.h"

#include <iterator>

namespace {

}  // namespace

void VRDcCNVardle::DatesPart::Invoke(TKMemberCall& call)
{
    const uint32_t slot = call.id - kVRDTraitHasDaTimeObj;
    if (call.reason == kTKCallCommand || slot >= std::size(doc_->dates)) return;
    if (call.reason == kTKCallSet) {
        TKReportError(kTKErrReadOnly, nullptr, nullptr, nullptr, 0, 0);
        TKThrow(kTKErrReadOnly);
    }
    TKPtrCell* cell = &doc_->dates[slot];
    if (!cell->object) {
        // Made plain: the date-time object binds itself to the date its source member names.
        TKArgList args(1);
        args.SetLong(0, int32_t(call.id));
        TKcObject* made =
            doc_->CreateObject(kVRDDateTimeClass, doc_, args.Records(), kTKCreatePlain, 0, true);
        auto* safe = TKCastTo<TKcSafeObj>(made, kTKcSafeObjId);
        if (!safe) TKThrow(kTKErrNotSupported);  // no tool makes date-time objects
        TKPtrSet(cell, safe);
    }
    TKValueClear(call.value);
    TKValueSet(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(cell->object)),
               kTKValReference);
    call.value->flags = 0;
}
