// The data tables the loading routine reads, by the name of their text asset, each with its
// loader, in the one order the start-up reads them: a later table may read an earlier one, and
// every table is read before the save is loaded and filled from them.
#pragma once

#include <string_view>
#include <vector>

namespace Tabra {
class CSVFactory;
}

struct StartUpTable {
  const char* name;
  void (*load)(std::string_view csvData, Tabra::CSVFactory& csvFactory);
};

const std::vector<StartUpTable>& StartUpTables();
