// What the static table records share: the error that stops start-up for a broken table, the
// reading of effect numbers written inside cells, and the steps every loader takes around the
// one shared factory.
#pragma once

#include "data/csv/csv_factory.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace Aerivale {

// A table the game cannot start with: a repeated id, or (raised by the factory as
// Tabra::CSVOutOfRange) a defined column the header lacks. Start-up ends in its error report.
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Numbers and flags read from texts inside cells (item effects, earn requirements, puzzle rewards)
// count as 0, or false, when they do not parse; nothing is logged.
float EffectFloat(std::string_view text);
int32_t EffectInt(std::string_view text);
// "true" or "false" in any letter case.
bool EffectFlag(std::string_view text);

// The unlock check of the preparation options and the harvest slots: "memoryAmount" asks for owned
// memories, a requirement naming an item for that many of it owned (false when not owned). Only
// ids with "Item_" name an item for a preparation option; for a harvest slot any id containing
// "Item" does. Every other requirement, the empty one included, is met.
enum class ItemRequirementWord { ItemUnderscore, Item };
bool RequirementMet(const std::string& requireObject, int32_t amount, ItemRequirementWord itemWord);

// The member name of an enumeration value, or its number when it names no member.
template <class T>
std::string EnumName(T value) {
  for (auto& [member, number] : Tabra::CSVEnum<T>::members) {
    if (number == static_cast<int>(value)) return std::string(member);
  }
  return std::to_string(static_cast<int>(value));
}

// Reads a table into the shared factory for one loader and resets the factory however the load
// ends, so that a table that raised leaves nothing behind for the next one.
class TableRead {
 public:
  TableRead(Tabra::CSVFactory& factory, std::string_view csvData);
  ~TableRead() { factory_.Reset(); }
  TableRead(const TableRead&) = delete;
  TableRead& operator=(const TableRead&) = delete;

  // False when the text could not be read (logged by the factory): the table has no rows and
  // declaring its columns would only log more.
  bool Loaded() const { return loaded_; }
  int32_t Rows() const { return factory_.ColumnCount(); }

 private:
  Tabra::CSVFactory& factory_;
  bool loaded_;
};

// Adds a row under its key; a key already present raises a TableError naming the table.
template <class Map, class Key, class Row>
void AddUnique(Map& map, const Key& key, Row row, std::string_view table, const std::string& keyText) {
  if (!map.emplace(key, std::move(row)).second) {
    throw TableError("Repeated id \"" + keyText + "\" in the " + std::string(table) + " table");
  }
}

// Empties every table's record containers, so that the tables can be read afresh.
void ResetRecordTables();
// Registers the reset of every record container with the engine's shutdown, once per process.
void RegisterRecordsShutdown();

}  // namespace Aerivale
