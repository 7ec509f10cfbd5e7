// The member tables of the framework's tool (group 0) as far as the shell serves them: the
// application interface, and the window, bars and refresh parts of application view data.
// Registered with the other services at start-up, withdrawn at the end.
#pragma once

void VRDRegisterMemberTables();
void VRDWithdrawMemberTables();
