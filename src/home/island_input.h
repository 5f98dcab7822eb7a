// The island's input rule for a tap on one of its objects (the portal and its crystal, the
// facilities' buildings): no window open, no dialogue playing, no lesson running, no camera drag or
// pinch during the touch, and the publisher's play time left.
#pragma once

bool IslandTapAllowed();
