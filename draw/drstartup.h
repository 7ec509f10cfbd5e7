// The start-up of the drawing: what it lends the worksheet.
#pragma once

// The worksheets' anchor lists and drawing models; the ranges' designer frames and the carrying
// of frames and drawings with their cells; the rectangle of a range that a frame takes; the
// frame records of worksheets' streams; what the notice relay tells the drawing; and the names
// of the drawing's members. Shutdown takes them back.
void DRStartup();
void DRShutdown();
