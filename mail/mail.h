// The mail routing (subsystem 17) as far as it is built: the CORVEX tool and its binding to the
// mail provider library.
#pragma once

#include "mail/mlerror.h"
#include "mail/mlprovider.h"
#include "mail/mltool.h"
