/*
 * Reads a settings file as one fixed-size record and words its number fields and their ranges for
 * messages. readSettingsFile hands each failed open, size check or read back as a reason in its
 * result, while settingValue throws on a field name the record does not know.
 */
#include "files/settings_file.hpp"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "files/read_only_file.hpp"

namespace duke {

std::int64_t settingValue(const SettingsRecord& record, const SettingParameter& parameter) {
  // Each row names a number field of the layout (the records test holds it).
  const std::optional<std::int64_t> value = numberNamed(record, parameter.field);
  if (!value) throw std::logic_error("no setting " + std::string(parameter.field));
  return *value;
}

std::string rangeText(const SettingParameter& parameter) {
  return std::to_string(parameter.minimum) + "-" + std::to_string(parameter.maximum);
}

std::string nameAndRange(const SettingParameter& parameter) {
  std::string text(parameter.field);
  return text.append(" (").append(rangeText(parameter)).append(")");
}

std::string outOfRange(const SettingsRecord& record, const SettingParameter& parameter) {
  const std::int64_t value = settingValue(record, parameter);
  // Empty text means the value is in range; with a range of 1 to 8, a 9 gives "... is 9, outside
  // its range 1 to 8".
  if (inRange(parameter, value)) return {};
  return std::string(parameter.field) + " is " + std::to_string(value) + ", outside its range " +
         std::to_string(parameter.minimum) + " to " + std::to_string(parameter.maximum);
}

SettingsFile readSettingsFile(const std::string& path) {
  SettingsFile file;
  ReadOnlyFile opened;
  if (!opened.open(path)) {
    file.missing = opened.missing();
    file.reason = opened.missing() ? "missing" : opened.reason();
    return file;
  }
  // Checked before reading, since the buffer holds one record and a longer file would fill it
  // without a sign of the rest.
  if (opened.size() != SettingsRecord::kSize) {
    file.wrongSize = true;
    file.reason = std::to_string(opened.size()) + " bytes; the settings are one record of " +
                  std::to_string(SettingsRecord::kSize) + " bytes";
    return file;
  }
  RecordBytes<SettingsRecord::kSize> bytes{};
  std::size_t got = 0;
  if (!opened.read(bytes, got)) {
    file.reason = opened.reason();
    return file;
  }
  // A read that meets the end early still succeeds, so only the count shows it.
  if (got != bytes.size()) {  // cut short since it was opened
    file.reason = "ends after " + std::to_string(got) + " of its " +
                  std::to_string(SettingsRecord::kSize) + " bytes";
    return file;
  }
  // Reached only with a whole record, so each return above leaves bytes and record unfilled.
  file.read = true;
  file.bytes.assign(bytes.begin(), bytes.end());
  file.record = SettingsRecord::fromBytes(bytes);
  return file;
}

}  // namespace duke
