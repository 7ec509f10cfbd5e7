// A file-name object's path set from a text of bounded length.
#include "shell/vrdfilename.h"

#include "shell/base/vrdfilename.h"

#include "framework/kernel/tktext.h"

#include <cstring>

int32_t VRDFileNameSetText(VRDFileName* name, const char* text)
{
    char room[kVRDFileNameTextRoom] = {};
    const size_t length = text ? std::strlen(text) : 0;
    if (length < kVRDFileNameTextRoom) {
        std::memcpy(room, text ? text : "", length);
    } else {
        // Never a split character at the end: the cut goes to the start of the one holding
        // byte 256.
        std::memcpy(room, text, kVRDFileNameTextRoom);
        const uint32_t cut = TKStrCharStart(room + kVRDFileNameTextRoom - 1, room, 1);
        std::memset(room + cut, 0, kVRDFileNameTextRoom - cut);
    }
    name->SetPath(room);
    return name->GetTypeCode();
}
