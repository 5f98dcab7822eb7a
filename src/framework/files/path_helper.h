// The app's private files folder and its save folder, the platform's name, and path joining.
// A component so that a scene object may carry it; it holds nothing and does nothing itself.
#pragma once

#include "engine/scene/component.h"

#include <span>
#include <string>

namespace Tavrin {

class PathHelper : public engine::Component {
 public:
  // The canonical path of the app's private files folder.
  static std::string GetPersistenDataPath();
  // GetPersistenDataPath() joined with "Saves".
  static std::string GetLocalSavePath();
  // "OSX", "Android", "iOS", "Switch", and "Windows" for every other platform: the names that
  // downloads and packages are filed under.
  static std::string GetPlatformName();
  // The names joined from the empty text: an empty part adds nothing, a part from the root
  // starts again, and "/" goes between two parts unless the first already ends with one.
  static std::string CombineAsPath(std::span<const std::string> names);

 private:
  static std::string GetTemporaryCachePath();
};

}  // namespace Tavrin
