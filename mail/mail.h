// The mail routing (subsystem 17) as far as it is built: the CORVEX tool and its binding to the
// mail provider library, and the built-in provider that sends into the outbox,
// the routing slip with its records, and the routing object that keeps them with a workbook
// and sends it.
#pragma once

#include "mail/mlapp.h"
#include "mail/mlattach.h"
#include "mail/mlerror.h"
#include "mail/mlmessage.h"
#include "mail/mloutbox.h"
#include "mail/mlprovider.h"
#include "mail/mlroute.h"
#include "mail/mlslip.h"
#include "mail/mltool.h"
