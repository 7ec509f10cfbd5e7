// The print tool's member tables as the dispatcher knows them: the print settings' properties
// and commands (%PrintSet, ids 0x1400200 + n), with the types of those the settings serve.
#pragma once

void PRRegisterMembers();
void PRUnregisterMembers();
