// The picture command's file: asked for with the open dialog before the drag places it.
#pragma once

struct TKValue;

// The picture file chosen by the user into args[0] (its name) and args[1] (the picture type
// of the file kind chosen, 25 to 30); false when the dialog is cancelled. A file that does not
// open as a picture is refused by the insertion.
bool DRAskPictureFile(TKValue* args);
