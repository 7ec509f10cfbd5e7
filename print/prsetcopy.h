// Copies between settings objects: what a named settings object keeps passed to the working
// settings and back.
#pragma once

class PRcSetObj;

// Every value of from into to, but its kind, its name and the source that printing resolves
// again; the print range and selection only with ranges, the description only with
// description. The header texts' ranges go with the texts.
void PRSettingsCopy(PRcSetObj* to, const PRcSetObj* from, bool ranges, bool description);
