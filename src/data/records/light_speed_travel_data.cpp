/*
 * Collects price bands and adds up what the remaining minutes cost across them. Loaded rows stay
 * local until the table is complete, so one that throws leaves the earlier bands as they were.
 */
#include "data/records/light_speed_travel_data.h"

#include "data/records/table_records.h"
#include "engine/core/checked.h"

#include <cmath>

namespace Aerivale {

using Cell = Tabra::CSVFieldInfo::CSVDataType;

void LightSpeedTravelData::LoadLightSpeedTravelCSV(std::string_view csvData, Tabra::CSVFactory& csvFactory) {
  TableRead read(csvFactory, csvData);
  if (!read.Loaded()) return;
  csvFactory.DefineField(COLUMN_TIME_LEFT_MIN, Cell::Range);
  csvFactory.DefineField(COLUMN_DANDELION_NEEDED, Cell::Float);
  std::vector<LightSpeedTravelData> bands;
  for (int row = 0; row < read.Rows(); ++row) {
    LightSpeedTravelData band;
    csvFactory.GetRange(COLUMN_TIME_LEFT_MIN, row, band.timeLeftMin);
    csvFactory.GetFloat(COLUMN_DANDELION_NEEDED, row, band.dandelionNeeded, 0);
    bands.push_back(band);
  }
  dataList.insert(dataList.end(), bands.begin(), bands.end());
}

// With bands 0 to 60 at 1 and 60 to 120 at 0.5, 1.5 hours is 90 minutes: 60 for the first band
// plus 30 * 0.5 gives 75. A fraction is rounded up once, on the total.
int32_t LightSpeedTravelData::GetRequiredDandelionByTime(float hrs) {
  const float minutes = hrs * 60.0f;
  float left = minutes;
  float cost = 0;
  for (auto& band : dataList) {
    if (!(left > 0)) break;
    float low = band.timeLeftMin.Min();
    float high = band.timeLeftMin.Max();
    if (high < minutes) {
      // The whole band lies before the time left.
      cost += (high - low) * band.dandelionNeeded;
      left -= high - low;
    } else if (low <= minutes && minutes <= high) {
      cost += (minutes - low) * band.dandelionNeeded;
      // The band holding the end of the time is the last one charged, so a shared boundary is not
      // counted in two bands.
      break;
    }
  }
  return engine::CeilToInt(cost);
}

void LightSpeedTravelData::ResetAll() { dataList.clear(); }

}  // namespace Aerivale
