// The scripting subsystem as far as it is built: the sub-object tool's classes that give
// scripts the borders, frame colour, background and font of an object as objects of their own;
// the engine boundary, object handles and the object bridge; script tasks and deferred events,
// and a document's script module.
#pragma once

#include "script/idemodule.h"
#include "script/sbobj.h"
#include "script/sbrangeobjects.h"
#include "script/sbstartup.h"
#include "script/sbtool.h"
#include "script/scbridge.h"
#include "script/scstartup.h"
#include "script/sctask.h"
#include "script/seengine.h"
#include "script/vhandle.h"
#include "script/wkvitool.h"
