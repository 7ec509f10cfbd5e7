// The scripting sub-object tool (SBOBJ, group 40): the factory of its sub-object and
// collection classes, reached through an owner's child factory.
#pragma once

#include "framework/kernel/tktool.h"

// The tool's object (the caller's); its factory makes each class of sbobj.h, bound to nothing
// until the owner gives it its creation arguments (SBcSubObject::Init).
TKcTool* SBOBJToolCt(uint32_t module);
// The member tables of the owners' sub-object traits, registered for dispatch by id (start-up)
// and removed again.
void SBRegisterMembers();
void SBUnregisterMembers();
