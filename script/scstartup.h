// The start-up of the scripts' tasks: the queue of script calls deferred while a command runs,
// which the command dispatch runs as the command ends, and the member table of the documents'
// script modules.
#pragma once

void SCStartup();
void SCShutdown();  // every deferred call is discarded
