// The document's format-inference object for the automatic format of formula results. The
// inference lives in the UDF layer above the engine, which registers how the object is made
// and freed; the document only keeps it.
#pragma once

#include "cellengine/cedoc.h"

class CEAutoFormatCtx;
class CLcFolder;

struct CEAutoFormatHooks {
    CEAutoFormatCtx* (*create)(const CEDocument* document) = nullptr;  // for the document's file
    void (*destroy)(CEAutoFormatCtx* context) = nullptr;
};

// The UDF tool registers its table when it is made and takes it back when it goes (static;
// null clears).
void CESetAutoFormatHooks(const CEAutoFormatHooks* hooks);
const CEAutoFormatHooks* CEGetAutoFormatHooks();

// The document's inference object, made on first use for its file (asking for the number-format
// catalogue first, so that a UDF tool still to be loaded registers its table); null while the
// document has no file or no inference is registered. It stays the document's.
CEAutoFormatCtx* CEGetAutoFormatCtx(CLcFolder* document);
// Frees the document's inference object; its file's record is about to close.
void CEFreeAutoFormatCtx(CLcFolder* document);
