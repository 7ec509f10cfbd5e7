// The built-in mail provider library (component 1100): its session, identity and the outbox it
// sends into, a Maildir under the per-user drive (C:\Mail\outbox): a message is written into
// tmp/, then renamed into new/, its file readable by the user alone. No message leaves the
// machine from here.
#pragma once

#include <string>

// Enters the provider's fifteen entries as the built-in library of component 1100.
void MLRegisterOutboxProvider();
// The Linux folder of the outbox, and of the inbox that mailCheck counts (new/).
std::string MLOutboxFolder();
std::string MLInboxFolder();
