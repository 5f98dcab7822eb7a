// The friend window's look: the friend in a window onto its own sky with the friendship bar
// beside it, and on the right its name, the time left of its stay and rest, the two souvenirs it
// asks for, the three gifts it gives back, its bonus line and the Give button.
#pragma once

class FriendWindow;

namespace scenes {

class Node;

FriendWindow& BuildFriendWindow(const Node& canvas);

}  // namespace scenes
