// The CELLENGINE tool's members as the kernel's dispatch knows them: the properties of the
// calculation settings, the document settings and the range objects, by trait, with their names
// and value types, so that they are read and set by id.
#pragma once

void CERegisterMembers();  // the tool's table into the member registry; once at start-up
void CEUnregisterMembers();
