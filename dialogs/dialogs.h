// The dialogs: one include line per public header.
#pragma once

#include "dialogs/dlgfactory.h"
#include "dialogs/dlgzintstart.h"
