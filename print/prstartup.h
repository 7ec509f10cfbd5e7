// The start-up of printing: what it lends the dispatcher, the documents and the worksheet.
#pragma once

// The print settings' member table with the dispatcher; every document's print interface; the
// print pages of worksheet ranges and range collections. Shutdown takes them back.
void PRStartup();
void PRShutdown();
