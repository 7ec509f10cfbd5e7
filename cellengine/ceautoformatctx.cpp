// The registered maker of the documents' format-inference objects, and each document's object.
#include "cellengine/ceautoformatctx.h"

#include "cellengine/cefolder.h"
#include "cellengine/ceformattool.h"

namespace {

// Holds one registered table of hooks and uses it to make and free each document's inference
// object. Only the pointer is kept, so the table must stay alive while it is registered.
const CEAutoFormatHooks* gHooks = nullptr;

}  // namespace

void CESetAutoFormatHooks(const CEAutoFormatHooks* hooks) { gHooks = hooks; }

const CEAutoFormatHooks* CEGetAutoFormatHooks() { return gHooks; }

CEAutoFormatCtx* CEGetAutoFormatCtx(CLcFolder* document)
{
    if (!document) return nullptr;
    if (!document->autoFormat && document->record) {
        CENumberFormatToolGet();
        if (gHooks) document->autoFormat = gHooks->create(document->record);
    }
    return document->autoFormat;
}

void CEFreeAutoFormatCtx(CLcFolder* document)
{
    if (!document->autoFormat) return;
    if (gHooks) gHooks->destroy(document->autoFormat);
    // With the pointer cleared, a later request makes a fresh object.
    document->autoFormat = nullptr;
}
