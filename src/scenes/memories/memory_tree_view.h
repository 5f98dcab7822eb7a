// The memory tree on the home island: its three looks at one place, and the box a tap lands in.
#pragma once

class MainUI;

namespace engine {
class Object;
}

namespace scenes {

void BuildMemoryTree(MainUI& hub, engine::Object& island);

}  // namespace scenes
