// The one chain of formula cells of the whole store.
#include "core/cellmgr/cmrecalc_internal.h"

#include "core/cellmgr/cmstore_internal.h"

CMChainState gCMChain;

namespace {

void Unlink(CMFormulaRecord* r)
{
    CMChainState& c = gCMChain;
    if (r->previous)
        r->previous->next = r->next;
    else if (c.head == r)
        c.head = r->next;
    if (r->next)
        r->next->previous = r->previous;
    else if (c.tail == r)
        c.tail = r->previous;
    if (c.resume == r) c.resume = r->next;
    if (c.secondStart == r) c.secondStart = r->next;
    if (c.leftDirty == r) c.leftDirty = r->next;
    if (c.dependencyResume == r) c.dependencyResume = r->next;
    r->previous = r->next = nullptr;
}

// A record taken out with its sheets, or kept by the journal, is in no chain any more.
bool InChain(const CMFormulaRecord* r) { return r->previous || r->next || gCMChain.head == r; }

}  // namespace

CMFormulaRecord* CMChainHead() { return gCMChain.head; }
CMFormulaRecord* CMChainTail() { return gCMChain.tail; }
uint32_t CMChainCount() { return gCMChain.count; }

void CMRelinkRequest()
{
    gCMChain.relinkNeeded = true;
    if (gCMChain.relinkRequested) return;
    gCMChain.relinkRequested = true;
    const CMStoreHooks* h = CMStoreGetHooks();
    if (h && h->readyTask) h->readyTask(0);
}

void CMFormulaChainAppend(CMFormulaRecord* r)
{
    CMChainState& c = gCMChain;
    r->next = nullptr;
    r->previous = c.tail;
    if (c.tail)
        c.tail->next = r;
    else
        c.head = r;
    c.tail = r;
    ++c.count;
}

void CMFormulaChainRemove(CMFormulaRecord* r)
{
    // An open natural-order pass holds records in its own lists: it gives the chain back
    // whole first and is run again later.
    CMOrderSettle();
    if (!InChain(r)) return;
    r->orderLink = nullptr;
    Unlink(r);
    --gCMChain.count;
    gCMChain.resuming = false;
    gCMChain.walkInProgress = false;
    CMRelinkRequest();
}

void CMChainRemoveSheets(uint32_t firstSheet, uint32_t lastSheet)
{
    CMOrderSettle();
    bool any = false;
    for (CMFormulaRecord* r = gCMChain.head; r;) {
        CMFormulaRecord* next = r->next;
        uint32_t sheet = CMAddrSheet(r->address);
        if (sheet >= firstSheet && sheet <= lastSheet) {
            r->orderLink = nullptr;
            Unlink(r);
            --gCMChain.count;
            any = true;
        }
        r = next;
    }
    if (any) CMRelinkRequest();
}

void CMSheetsRelinkFormulas(uint32_t first, uint32_t count)
{
    CMStoreState& s = CMStore();
    for (uint32_t sheet = first; sheet < first + count && sheet < s.sheetsUsed; ++sheet) {
        CMColumnTable* t = s.table[sheet].columns;
        for (int32_t c = 0; t && c <= t->lastColumn; ++c) {
            const CMColumnEntry& col = t->columns[c];
            for (uint32_t i = 0; col.blocks && i < col.count; ++i) {
                CMCellBlock* b = col.blocks[i];
                for (uint32_t k = 0; b && k < b->slotCount; ++k) {
                    if ((CMBlockTypes(b)[k] & kCMKindMask) != kCMKindFormula) continue;
                    auto* r = reinterpret_cast<CMFormulaRecord*>(uintptr_t(CMBlockPayloads(b)[k]));
                    if (InChain(r)) continue;
                    CMFormulaChainAppend(r);
                    CMFormulaMarkDirty(r);
                }
            }
        }
    }
    CMRelinkRequest();
}
