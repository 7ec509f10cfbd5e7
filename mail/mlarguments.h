// What the mail objects read from their script arguments and the tool's texts: a text counts
// when it is given, not empty and not "0".
#pragma once

#include "framework/kernel/tkvalue.h"
#include "mail/mlprovider.h"

#include <cstdint>
#include <string>
#include <vector>

class VRDcCNVardle;

bool MLGiven(const TKValue* args, uint32_t count, uint32_t i);
std::string MLTextOf(const TKValue* args, uint32_t count, uint32_t i);  // empty unless a text
bool MLTextGiven(const TKValue* args, uint32_t count, uint32_t i);
int32_t MLNumberOf(const TKValue* args, uint32_t count, uint32_t i);  // 0 when not given
// The elements of a list text, separated by commas or semicolons, without their blanks.
std::vector<std::string> MLElements(const std::string& list);

// What both mail objects read alike from the first six send arguments: the recipients (1) with
// their addresses (2), the attachment name (4), message words F (5) and H (6: 256 gives 0, 257
// or missing 1, any other 2). The note (3) is each object's own.
void MLTakeFirstArguments(MailMessage* message, const TKValue* args, uint32_t count);

char** MLOneText(const std::string& text);  // a one-element array of a copy, general pool
MailRecipientEntry* MLNewEntry();  // zeroed, general pool
std::string MLToolText(uint32_t id);  // a text of the tool's language module, or empty
std::string MLPreferencesUserName();  // the preferences' user name, or empty
// The first send's attachment name: the prefix before the first name, else the prefix as the
// message's one attachment name.
void MLNameAttachment(MailMessage* message, const std::string& prefix);
// The workbook saved as a copy into the temporary file, in its own file's type when that is a
// container file, else the native one; a failed write raises its code.
class MailAttachmentTemp;
void MLSaveWorkbookCopy(VRDcCNVardle* container, MailAttachmentTemp& attachment);
