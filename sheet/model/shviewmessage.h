// The view messages a worksheet sends the window parts of its view data: the titles changed
// and the position saved, which the model asks for when sheets are grouped or inserted.
#pragma once

#include "framework/ids/ids.h"

#include <cstdint>

class SHcMVDS;
class SHViewDataBase;

// The sheets whose view data take over the titles of a sender (the data of kSHMsgTitlesChanged);
// without a sender the views only lay their titles out again.
struct SHTitlesMessage {
    uint32_t firstSheet, lastSheet;
    SHViewDataBase* sender;
};

// SHSendViewMessage: the message with its record to the window parts of every view data of
// the worksheet.
void SHSendViewMessage(SHcMVDS* ws, uint32_t message, uintptr_t data);
// The message to the parts of the view data of the worksheet's current view (the view it was
// activated in last); nothing without one.
void SHSendActiveViewMessage(SHcMVDS* ws, uint32_t message, uintptr_t data);
