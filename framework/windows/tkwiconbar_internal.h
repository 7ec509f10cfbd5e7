// What the icon bar's files share: messages to the control, texts between the code pages,
// the frame's properties and the bracket of the framework's own changes to the control.
#pragma once

#include "framework/kernel/tkvalue.h"
#include "framework/windows/tkwiconbar.h"

#include <string>

// A message to the bar's control; 0 while there is none.
LRESULT TKIconSend(TKcSMIL* bar, UINT message, WPARAM mp1 = 0, LPARAM mp2 = 0);
// A text of the control in the framework's code page, cut to size bytes (null: empty).
std::string TKIconText(const char* platformText, size_t size);
// A framework text in the platform's code page, cut to size bytes.
std::string TKIconPlatformText(const char* text, size_t size);
// The text of a string id of the bar (its own for the ids whose blocks are taken); empty when missing.
std::string TKIconResourceText(uint32_t id);
// Gives a menu item the status text of a string id of the bar (its own texts as owned texts).
void TKIconSetItemHelp(TKcItem* item, uint32_t id);
TKcObject* TKIconTopObject(TKcSMIL* bar);  // the frame's top-level object
TKcFrameState* TKIconFrameState(TKcSMIL* bar);  // the state the bar belongs to, or null
// Reads a property of the top-level object; false when it cannot be read.
bool TKIconReadProperty(TKcSMIL* bar, uint32_t id, TKValue* value);
void TKIconWriteProperty(TKcSMIL* bar, uint32_t id, uint32_t number);  // errors but out of memory ignored

// While it lives the bar's notifications are ignored (state bit 0x08); nests.
class TKIconChanging {
public:
    explicit TKIconChanging(TKcSMIL* bar);
    ~TKIconChanging();
    TKIconChanging(const TKIconChanging&) = delete;
    TKIconChanging& operator=(const TKIconChanging&) = delete;

private:
    TKcSMIL* bar;
    bool had;
};

// The frame's handling of a command icon's value (its message id): the command it stands for
// runs through the bar's command-target part; nothing when no object serves it.
void TKIconBarRunCommandIcon(TKcSMIL* bar, uint16_t messageId);
// Notification 49: edits the current icon's action; the record gets its action text after.
void TKIconBarEditAction(TKcSMIL* bar, TKIconActionEdit* edit);
bool TKIconAnySetShown(TKcSMIL* bar);  // whether the control shows any set the bar has a record of
void TKIconEnableSets(TKcSMIL* bar, bool on);  // every set of the bar's records
// The frame's parts follow the space that the bar's shown sets take.
void TKIconBarLayoutFrame(TKcSMIL* bar);
