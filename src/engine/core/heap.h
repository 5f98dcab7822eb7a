// How the process's heap treats large blocks. Pictures are decoded, uploaded and let go one after
// another (a photo album read from end to end); by default the C library raises its threshold for
// giving large blocks their own pages each time one is freed, after which such blocks stay in the
// heap once freed and the resident memory climbs with every picture viewed. A fixed threshold
// keeps every block of a megabyte or more on pages of its own, returned to the system when freed.
#pragma once

namespace engine {

// Called once at start, before the first picture; does nothing where the C library has no such
// setting.
void ReturnLargeBlocksToSystem();

}  // namespace engine
