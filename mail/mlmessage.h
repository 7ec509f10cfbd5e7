// The provider message built from a routing slip and the slip built from a message as it was
// sent. The message's texts and arrays are owned by it (general pool) until MLFreeMessage.
#pragma once

#include "mail/mlprovider.h"
#include "mail/mlslip.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

// The temporary file that carries the workbook: its full DOS path and its name.
struct MailAttachmentFile {
    std::string path;
    std::string name;
};

// A copy of text in the general pool (null for null).
char* MLCopyText(const char* text);
// A new message whose texts and entries are all empty; freed by MLFreeMessage.
MailMessage* MLNewMessage();
// Frees every text and entry of the message, then the message (null is ignored).
void MLFreeMessage(MailMessage* message);
// Replaces a text of a message with a copy of text.
void MLReplaceText(char** field, const std::string& text);
// Replaces the recipient entries with the names and addresses given (an empty address: none),
// current index 0.
struct MailNameAddress {
    std::string name, address;
};
void MLReplaceRecipients(MailMessage* message, const std::vector<MailNameAddress>& recipients);

// The message that passes the workbook on along the slip, stamped at now (local time): the
// recipient the workbook leaves gets the stamp, later ones none, earlier ones keep theirs; with
// the return flag, an entry more for the way back once the position reaches the count. The
// slip's send counter goes up.
MailMessage* MLMessageFromSlip(MailSlip* slip, const MailAttachmentFile& file, time_t now);
// The slip of a message as sent over the previous slip (or none), in or outside a range copy:
// a routed message gives its recipients in a list, active once the position is not 0; a
// plain one count 1, position 0 and no list.
std::unique_ptr<MailSlip> MLSlipFromMessage(const MailSlip* previous, const MailMessage& message,
                                            bool rangeCopy);
