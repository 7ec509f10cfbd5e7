// The file interface's one running load or save: the filter object that hears it.
#pragma once

class TKcObject;

void CEFilterSetSink(TKcObject* sink);  // null when nothing runs
TKcObject* CEFilterSink();
