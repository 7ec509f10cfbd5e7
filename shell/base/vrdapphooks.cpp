// The application's hooks, as the application object set them.
#include "shell/base/vrdapphooks.h"

namespace {

const VRDAppHooks* gHooks = nullptr;

}  // namespace

void VRDSetAppHooks(const VRDAppHooks* hooks) { gHooks = hooks; }
const VRDAppHooks* VRDGetAppHooks() { return gHooks; }
