// The table of range objects, document properties and named values lent to the information
// @functions.
#include "core/atfunc/atinfoservices.h"

namespace {

constexpr ATInfoServices kNone{};
const ATInfoServices* g_services = &kNone;

}  // namespace

void ATSetInfoServices(const ATInfoServices* services) { g_services = services ? services : &kNone; }

const ATInfoServices* ATGetInfoServices() { return g_services; }
