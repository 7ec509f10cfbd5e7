// The start-up of printing.
#include "print/prstartup.h"

#include "print/prsettings.h"

void PRStartup() { PRRegisterMembers(); }

void PRShutdown() { PRUnregisterMembers(); }
