// GLOB.DAT read back whole, for the tools that list or change the settings
// of a game already made (dukeview answers, dukeset), and a setting's value
// and range as they show them. Reading only, through ReadOnlyFile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/settings_record.hpp"

namespace duke {

// A setting's value in a record, by its row of the parameter table.
[[nodiscard]] std::int64_t settingValue(const SettingsRecord& record,
                                        const SettingParameter& parameter);
[[nodiscard]] inline bool inRange(const SettingParameter& parameter, std::int64_t value) {
  return value >= parameter.minimum && value <= parameter.maximum;
}
// "10-100": the range as the question shows it.
[[nodiscard]] std::string rangeText(const SettingParameter& parameter);
// "maxPlayers (10-100)": the setting as an answers line names it after its
// number (dukeview answers writes it, its check quotes it).
[[nodiscard]] std::string nameAndRange(const SettingParameter& parameter);
// "maxPlayers is 5, outside its range 10 to 100", for the setting of this
// row, when its value is outside; else empty.
[[nodiscard]] std::string outOfRange(const SettingsRecord& record,
                                     const SettingParameter& parameter);

struct SettingsFile {
  bool read = false;       // the record is there; else missing or reason tells why not
  bool missing = false;    // nothing by that name
  bool wrongSize = false;  // a plain file, but not the one record: reason says its size
  std::string reason;      // the system's reason, "not a regular file", or the size
  std::string bytes;       // the file's bytes, when read
  SettingsRecord record;   // when read
};

// The settings file at path, read whole: a plain file of exactly one
// record, or why not.
[[nodiscard]] SettingsFile readSettingsFile(const std::string& path);

}  // namespace duke
