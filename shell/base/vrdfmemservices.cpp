// The FMEM object's file services, as the engine's start-up registered them.
#include "shell/base/vrdfmemservices.h"

namespace {

const FMEMFileServices* gServices = nullptr;

}  // namespace

void FMEMSetFileServices(const FMEMFileServices* services) { gServices = services; }
const FMEMFileServices* FMEMGetFileServices() { return gServices; }
