// The hooks through which the formula engine reaches add-in @functions that scripts define:
// the scripting side registers its services; every call runs quietly in a catching frame, so a
// failure there is an answer of 0, never an error of the formula.
#pragma once

#include "cellengine/cedoc.h"
#include "core/formula/fmwords.h"

#include <cstdint>

// What the scripting tool offers for a document; every entry may be null, and so may the table.
struct CEScriptServices {
    // Runs the add-in named by name (length bytes) on the count arguments on top of the value
    // stack, leaving its one result in their place; 0 when it failed.
    uint32_t (*runFunction)(const CEDocument* doc, const char* name, uint32_t length,
                            uint32_t count) = nullptr;
    // True when the document knows an add-in @function of that name, with its declared count.
    bool (*findFunction)(const CEDocument* doc, const char* name, uint32_t length,
                         uint16_t* declared) = nullptr;
    uint16_t (*runCommand)(const char* text) = nullptr;  // the scripting command on the application
};
void CESetScriptServices(const CEScriptServices* services);  // the table stays the caller's

// Runs an add-in for the document whose cell is being evaluated (the evaluator's hook form).
uint32_t CEAddInCall(const char* name, uint32_t length, uint32_t count);
// 1 when the active document's scripts know an add-in @function of that name.
uint32_t CEIsAddInName(const char* name);
// Offers the name at *cursor (with a module qualifier in front of it when it has one) to the
// scripts of the document of fileId. For an add-in @function
// *out is a new text (general pool, the caller's): "@", the name, and "(" when one follows the
// name; the cursor moves past the name and the answer is the text's length plus one. 0 otherwise.
uint32_t CEFindAddIn(char** out, const char** cursor, uint16_t* declared, int16_t fileId);
uint16_t CERunScriptText(const char* text);  // the scripting command's answer; 0 when it fails
// The formula compiler's finder over CEFindAddIn (for FMSetAddInFinder).
bool CEAddInFinder(const char** cursor, int16_t fileId, FMAddInMatch* out);
