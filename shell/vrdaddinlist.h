// The stored list of add-ins (the application's stored settings 59 and 60): read into and
// written from a named-item collection, the add-ins it marks opened as the application starts,
// and what the application asks of the add-in manager as it ends.
#pragma once

#include "framework/kernel/tkdispatch.h"

#include <cstdint>

class TKCollection;
class TKcObject;
class VRDcAppl;

// The option (a nesting counter's bit) set on a document opened as an add-in.
inline constexpr uint32_t kVRDAddinDocument = 0x2000000;

// What the application asks of the add-in manager beside its trait's members (the manager's
// Addin part, answered for kSBIfaceMacroCommands).
class VRDcAddinIface : public TKcMemberIface {
public:
    // Closes every loaded add-in and stores the list: 1 when an add-in was closed, else 0.
    virtual uint32_t SaveAndCloseAddins() = 0;

protected:
    ~VRDcAddinIface() = default;
};

// TKReadAddinList: appends one item per stored add-in (its name in the interface's set, its
// stored number) while the numbers last and the next name is not empty; nothing without the
// stored values. The first argument is not used.
void TKReadAddinList(void* ignored, TKCollection* collection);
// TKWriteAddinList: the collection's names (in the system's set, each ended by a 0 byte) and
// values (a 32-bit number each) become the stored list. The first argument is not used.
void TKWriteAddinList(void* ignored, TKCollection* collection);
// Whether the document was opened as an add-in: the user's closing of documents passes it by.
bool VRDIsAddinDocument(TKcObject* document);
// VRDOpenStartupAddins: queues every stored add-in whose number is not 0 to be opened.
void VRDOpenStartupAddins(VRDcAppl* app);
// At the end: the add-in manager, when the application holds one, closes the add-ins and
// stores the list; the scheduler runs once more when one was closed.
void VRDSaveAndCloseAddins(VRDcAppl* app);
