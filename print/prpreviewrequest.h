// The previewer's requests: what a notice to a previewed print model asks the previewer to do,
// and how deferred requests gather until the previewer runs between window messages.
#pragma once

#include <cstdint>

enum : uint8_t {
    kPRRequestPaginate = 0x01,  // divide the pages again, then refresh
    kPRRequestKeepPage = 0x02,  // the shown page stays over a refresh
    kPRRequestRepaint = 0x04,  // place the page window in the page view again
    kPRRequestRefresh = 0x08,  // refresh the page view and compose the shown page again
    kPRRequestDefer = 0x10,  // gather the other bits and run later
    kPRRequestRange = 0x20,  // the print range of a source of several ranges again
    kPRRequestCheck = 0x40,  // divide again only when the source's extents changed
    kPRRequestResolve = 0x80,  // the settings resolved from their source again
};

// The request that a notice with its argument makes of a model that has a view: a change of
// the source's cells or drawing checks it later; a change of the model divides at once; a
// refresh divides later, resolving the source first when its argument is 1; a new printer's
// device data asks nothing; any other notice divides later.
uint8_t PRPreviewRequestFor(uint32_t notice, uintptr_t argument);
// The pending flags after one more deferred request: its bits but the defer bit added.
uint8_t PRPreviewDefer(uint8_t pending, uint8_t flags);
