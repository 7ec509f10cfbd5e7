// The start-up of printing: what it lends the dispatcher, the documents and the worksheet.
#pragma once

// Every document's print interface; the print pages of worksheet ranges and range collections.
// Shutdown takes them back. The member tables live with the PRINT tool.
void PRStartup();
void PRShutdown();
