// The group of an item: the entry of a container's first level (a page of a workbook, say)
// whose chain of items holds an object.
#pragma once

class TKcObject;

// The first child of the container (a data set) that is the item or holds it at any depth of its
// own children; null when none does or the container is not a data set.
TKcObject* CEFindGroupOfItem(TKcObject* container, TKcObject* item);
