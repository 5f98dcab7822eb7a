#include "home/visitor_figure.h"

#include <algorithm>

VisitorFigure::VisitorFigure() { present_.push_back(this); }

VisitorFigure::~VisitorFigure() { std::erase(present_, this); }

std::vector<engine::Weak<VisitorFigure>> VisitorFigure::CurrentControllers() {
  std::vector<engine::Weak<VisitorFigure>> figures;
  figures.reserve(present_.size());
  // A figure destroyed this frame still has its memory until the frame's end; its handle reads
  // none already.
  for (auto* figure : present_)
    if (figure->Alive()) figures.emplace_back(figure);
  return figures;
}
