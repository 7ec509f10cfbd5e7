// A document's companion dates: CreationDate and ModifiedDate are date-time objects of the
// scripting objects, made through the document's own object creation and bound to its
// CreationDateVal and ModifiedDateVal.
#include "shell/vrddocprops.h"
#include "shell/vrdframeworktool.h"

#include "framework/ids/ids.h"
#include "framework/kernel/tkbinding.h"
#include "framework/kernel/tkerror.h"
#include "framework/kernel/tkframe.h"
#include "framework/kernel/tkreport.h"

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
        TKcObject* made = doc_->CreateObject(kVRDDateTimeClass, 0, 0, 0, 0, false);
        auto* bindable =
            made ? static_cast<TKcMemberBindable*>(made->CastTo(kTKTraitMemberBinding)) : nullptr;
        auto* safe = TKCastTo<TKcSafeObj>(made, kTKcSafeObjId);
        if (!bindable || !safe) TKThrow(kTKErrNotSupported);  // no tool makes date-time objects
        const TKMemberBinding map[] = {{kVRDSeconds, slot ? kVRDDocModifiedDateVal : kVRDDocCreationDateVal}};
        bindable->Bind(doc_, call.id, map, 1);
        TKPtrSet(cell, safe);
    }
    TKValueClear(call.value);
    TKValueSet(call.value, reinterpret_cast<uintptr_t>(static_cast<TKcObject*>(cell->object)),
               kTKValReference);
    call.value->flags = 0;
}
