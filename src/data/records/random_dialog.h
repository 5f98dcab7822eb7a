// The random-dialogue table: what the portal's crystal, Veyla and each visitor say when tapped,
// and the preparation window's travel tips, each line with the progress under which it is offered
// and the progress that withdraws it.
#pragma once

#include "data/csv/csv_factory.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Aerivale {

class RandomDialog {
 public:
  using Ref = std::shared_ptr<const RandomDialog>;

  static constexpr const char* keyID = "ID";
  static constexpr const char* keyShow = "Show";
  static constexpr const char* keyRemove = "Remove";
  static constexpr const char* keyType = "Type";

  // A condition on the player's progress: a kind and its value, as a key-value cell writes them.
  //   memoryCount  a range: the owned memory count lies in it, both ends included
  //   memoryID     a range of memory numbers: one of "Memory_034" ... is owned
  //   item         ids joined by "/" (alternatives) and "&" (requirements): see CheckRequirement
  //   afterEnding  a boolean: whether the ending has been watched
  // Any other kind, the empty one included, is always met.
  struct Condition {
    std::string requireObject;
    std::string value;

    // ("", ""): always met.
    static const Condition Empty;

    Condition() = default;
    // Reads the value's range or flag here, once, so that a malformed value is logged once, at
    // loading; a condition is made whole by this constructor, not by setting its fields.
    Condition(std::string requireObject, std::string value);

    // Whether the condition is met by the current player's progress now. An "item" condition
    // needs the first id or any id after a "/" owned, and every id after a "&" owned.
    bool CheckRequirement() const;
    // A "memoryID" range that lacks an end, or whose ends lie beyond the whole numbers: the walk
    // over its numbers would never finish, so it is a fault of the table and is never met.
    bool Unbounded() const;
    // "Require: <kind> Amount: <value>", for logs.
    std::string ToString() const;

   private:
    Tabra::CSVRange range_;
    bool flag_ = false;
  };

  std::string id;
  Condition showCondition;
  Condition removeCondition;
  // "Tree" (the portal's crystal), "Veyla", "TravenTip" or a visitor's friend id.
  std::string type = "Tree";

  // Every row in file order, read once at start-up.
  static std::vector<Ref> randomDialogs;

  // Reads the table; a column the header lacks raises. A row with an unbounded "memoryID"
  // condition is logged as an error and never offered.
  static void LoadRandomDialogCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // The rows of that type available now, in table order: the show condition is met, and the
  // remove condition is empty or not met. A new list of the shared rows.
  static std::vector<Ref> RetrieveRandomDialogList(std::string_view type);
  // The line a speaker says next: the first of `lines` not yet read, or, when all are read, the
  // one at `rotation`, which then moves on; lines withdrawn since it last moved make it wrap.
  // None when there are no lines.
  static Ref NextLine(const std::vector<Ref>& lines, int& rotation,
                      const std::function<bool(const std::string&)>& read);

  static void ResetAll();
};

inline const RandomDialog::Condition RandomDialog::Condition::Empty{};
inline std::vector<RandomDialog::Ref> RandomDialog::randomDialogs;

}  // namespace Aerivale
