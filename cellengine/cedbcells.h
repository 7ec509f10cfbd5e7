// The cell engine's services to the database engine: cells' format codes and their classes.
#pragma once

#include "core/dbase/dbase.h"

const DBCellServices* CEDbCellServices();  // the engine's table, registered at start-up
