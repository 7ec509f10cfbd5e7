// The member tables of the drawing's traits as the dispatcher knows them: the members of drawn
// objects by id and their events (a push button's Click), so that scripts name them.
#pragma once

void DRRegisterMembers();
void DRWithdrawMembers();
