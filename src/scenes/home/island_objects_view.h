// The live objects on the island's ground: the dandelion field, the portal with its crystal, the
// trade square's stall, and the props that dispelled key memories bring. Each builder fills the hub's
// references.
#pragma once

class MainUI;

namespace engine {
class Object;
}

namespace scenes {

// One plant per dandelion slot of a save, in slot order, and the field's leaves.
void BuildDandelionField(MainUI& hub, engine::Object& island);
// The portal, its particles and the talking crystal beside it.
void BuildPortal(MainUI& hub, engine::Object& island);
// The trade square's market stall on its floating islet; the hub's trade square window must be
// built first, as the stall opens it.
void BuildTradeSquareStall(MainUI& hub, engine::Object& island);
// Every dispel prop, each shown once its key memory is dispelled.
void BuildDispelProps(engine::Object& island);

}  // namespace scenes
