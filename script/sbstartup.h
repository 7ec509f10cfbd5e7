// The start-up of the scripting: what it lends the dispatcher, the worksheet ranges and the
// value conversions.
#pragma once

// The sub-object tool's member table with the dispatcher, and the script sub-objects of ranges
// and range collections, and the handles' targets for object values. Shutdown takes them back.
void SBStartup();
void SBShutdown();
