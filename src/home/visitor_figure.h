// What Veyla asks of the visitors' figures on the island, which she walks up to and greets.
#pragma once

#include "engine/core/weak.h"
#include "engine/scene/component.h"

#include <string>
#include <vector>

// A visiting friend's figure on the island, as Veyla greets it: she walks up to it, and it turns
// to her and smiles, or beams with hearts once the friendship is full. Every figure counts as
// present from its creation to its destruction.
class VisitorFigure : public engine::Component {
 public:
  VisitorFigure();
  ~VisitorFigure() override;

  // The friend's id in the friend table.
  virtual const std::string& FriendID() const = 0;
  virtual void LookVeyla() = 0;
  virtual void Happy(bool withHeart, bool withSound) = 0;
  virtual void Smile(bool withHeart) = 0;

  // The figures present now, in order of arrival; a new list.
  static std::vector<engine::Weak<VisitorFigure>> CurrentControllers();

 private:
  static inline std::vector<VisitorFigure*> present_;
};
