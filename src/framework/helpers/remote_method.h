// A tag for a method that can be called from afar: the type it belongs to and the protocol text
// it answers. Held beside the method it describes (a table of handlers, a registration); nothing
// in the game reads it yet.
#pragma once

#include <string>
#include <typeindex>
#include <utility>

namespace Tavrin::RMI {

class RemoteMethod {
 public:
  RemoteMethod(std::type_index type, std::string protocol)
      : typeClass_(type), protocol_(std::move(protocol)) {}

  std::type_index TypeClass() const { return typeClass_; }
  const std::string& Protocol() const { return protocol_; }

 private:
  std::type_index typeClass_;
  std::string protocol_;
};

}  // namespace Tavrin::RMI
