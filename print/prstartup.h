// The start-up of printing: what it lends the dispatcher.
#pragma once

// The print settings' member table with the dispatcher; shutdown takes it back.
void PRStartup();
void PRShutdown();
