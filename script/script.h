// The scripting subsystem as far as it is built: the sub-object tool's classes that give
// scripts the borders, frame colour, background and font of an object as objects of their own.
#pragma once

#include "script/sbobj.h"
#include "script/sbrangeobjects.h"
#include "script/sbstartup.h"
#include "script/sbtool.h"
