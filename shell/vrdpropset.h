// The document property sets of a file read without opening the document: one small stream
// per property in the file's root storage, {16-bit number, 16-bit length, data}, numbered from
// 384 in native files and by the number alone in files of type 7; and the document
// information loaded into a container when it is opened. Nothing here shows an error: a
// missing or damaged property is simply absent. User-interface thread only.
#pragma once

#include "framework/kernel/tkpath.h"
#include "framework/kernel/tkstorage.h"
#include "framework/windows/tkwzintmaster.h"
#include "shell/vrdframeworktool.h"

#include <cstdint>
#include <string>

// A text of the application tool's resource module, read without the application; empty when
// the module has none.
std::string VRDToolText(uint32_t id);

// Whether the file type keeps its streams in a container (native and type 7).
bool VRDUsesCompoundStorage(int32_t typeCode);
// The resource id of the stream that holds the property number (as the file numbers it) of
// a file of the type, or 0 when the file has no such stream.
uint32_t VRDPropStreamId(uint16_t number, int32_t typeCode);

// Reads the record's number; when it is the number, the length; when that fits the buffer
// (with terminate, below its size), the value; 1 when exactly the length was read (then
// terminated when asked). Anything else answers 0 and leaves the buffer as read.
uint32_t VRDReadPropRecord(TKcStream* stream, char* buffer, uint32_t size, uint16_t number, bool terminate);

// The stream of the property named by the resource id: opened (mode 2) or created; null when
// it does not exist. Other errors are raised.
TKcStream* VRDOpenPropStream(TKcStorageRoot* root, uint32_t resourceId, uint32_t mode);

// One property of a file (number 0 to 12), read without opening the document: 1 with the
// text in buffer, terminated; 0 when the file, its stream or a fitting record is missing.
// When the file's texts are in another code page they are converted into the interface's,
// within the buffer.
uint32_t VRDReadDocProperty(TKPathRecord* name, int32_t typeCode, char* buffer, uint32_t size,
                            uint16_t number);

// The property of the file the name object names, by the type code of its name: as
// VRDReadDocProperty, and 0 for a null name or buffer or a file that is not accessible.
uint32_t TKFileReadDocProperty(VRDFileName* name, char* buffer, uint32_t size, uint16_t number);

// What the window framework's ZintMaster list dialog asks of files: the full name of a name in
// a directory (file-name objects, every part parsed) and the document properties of ZintMaster
// files (file type 6). Registered with the application's services.
const TKZintMasterFileServices* VRDZintMasterFiles();

// Loads the document information into the container's properties, each text under its
// limit; with convert the texts come from the file's code page. 1, or 0 when a stream ended
// early. "NoDocInfo" reads nothing and sets the revision count to 0.
uint32_t VRDLoadDocInfo(VRDcCNVardle* doc, TKcStorageRoot* root, int32_t typeCode, bool convert);
