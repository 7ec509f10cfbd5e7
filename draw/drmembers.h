// The member table of the drawing's traits as the dispatcher knows them: the push button's
// Click event, so that the scripts name a handler of it.
#pragma once

void DRRegisterMembers();
void DRWithdrawMembers();
