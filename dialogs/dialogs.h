// The dialogs: one include line per public header.
#pragma once

#include "dialogs/dlgdroptext.h"
#include "dialogs/dlgfactory.h"
#include "dialogs/dlgfilechoice.h"
#include "dialogs/dlgfindspell.h"
#include "dialogs/dlgfunctions.h"
#include "dialogs/dlggotoobject.h"
#include "dialogs/dlgitems.h"
#include "dialogs/dlglists.h"
#include "dialogs/dlgnamelist.h"
#include "dialogs/dlgpasteoptions.h"
#include "dialogs/dlgpopups.h"
#include "dialogs/dlgrangefill.h"
#include "dialogs/dlgrangename.h"
#include "dialogs/dlgsortkeys.h"
#include "dialogs/dlgtable.h"
#include "dialogs/dlgzintstart.h"
