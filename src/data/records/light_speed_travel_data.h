// The light-speed table: what ending a journey at once costs, in dandelions per minute still to
// travel, band by band of remaining minutes.
#pragma once

#include "data/csv/csv_factory.h"

#include <cstdint>
#include <vector>

namespace Aerivale {

class LightSpeedTravelData {
 public:
  static constexpr const char* COLUMN_TIME_LEFT_MIN = "TimeLeft min";
  static constexpr const char* COLUMN_DANDELION_NEEDED = "Dandelion Needed / min";

  // A band of remaining journey minutes and the dandelions per minute inside it.
  Tabra::CSVRange timeLeftMin{0, 0};
  float dandelionNeeded = 0;

  // The bands in table order. Each load appends its rows; nothing but a shutdown clears it.
  static std::vector<LightSpeedTravelData> dataList;

  static void LoadLightSpeedTravelCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory);
  // Dandelions an immediate return costs with hrs hours still to travel; 0 without bands.
  static int32_t GetRequiredDandelionByTime(float hrs);

  static void ResetAll();
};

inline std::vector<LightSpeedTravelData> LightSpeedTravelData::dataList;

}  // namespace Aerivale
