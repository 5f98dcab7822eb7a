// The tutorial-review table: the entries of the settings window's tutorial replay, each a group of
// tutorial dialogue lines that stays locked until a tutorial checkpoint is done.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Aerivale {

class ReviewTutorialData {
 public:
  using Ref = std::shared_ptr<const ReviewTutorialData>;

  // The screen transition the dialogue player makes after a line.
  enum class Transition : int32_t { None = 0, FadeWhite = 1, FadeBlack = 2 };

  // One line of an entry.
  struct ReviewDialog {
    std::string id;  // a row of the tutorial dialogue table
    // The next row as the table names it; the replay plays the lines in list order instead.
    std::string next;
    Transition transition = Transition::None;
  };

  static constexpr const char* keyID = "Review ID";
  static constexpr const char* keyDialog = "Review Dialog";
  static constexpr const char* keyDialogNext = "Review Next";
  static constexpr const char* keyTransition = "Transition";
  static constexpr const char* keyUnlockByCheckpoint = "Unlock By Checkpoint";

  // Also the name of the entry's button picture.
  std::string ID;
  std::vector<ReviewDialog> groupOfDialog;
  // "" for an entry that is always unlocked.
  std::string unlockByCheckpoint;

  // Every entry by id, in the order of its first row: the order the window shows them in.
  static Tabra::CSVMap<std::string, Ref> reviewTutorialList;

  // Reads the table: rows of one id join one entry, whose checkpoint is the first one its rows
  // name. A column the header lacks raises.
  static void LoadReviewTutorialCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);

  // No checkpoint, or the current player has done it.
  bool Unlocked() const;

  static void ResetAll();
};

inline Tabra::CSVMap<std::string, ReviewTutorialData::Ref> ReviewTutorialData::reviewTutorialList;

}  // namespace Aerivale

template <>
struct Tabra::CSVEnum<Aerivale::ReviewTutorialData::Transition> {
  static constexpr std::string_view name = "ReviewTutorialData.Transition";
  static constexpr std::pair<std::string_view, int> members[] = {
      {"None", 0}, {"FadeWhite", 1}, {"FadeBlack", 2}};
};
