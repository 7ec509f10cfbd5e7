// The start-up of the scripting: what it lends the dispatcher and the worksheet ranges.
#pragma once

// The sub-object tool's member table with the dispatcher, and the script sub-objects of ranges
// and range collections. Shutdown takes them back.
void SBStartup();
void SBShutdown();
