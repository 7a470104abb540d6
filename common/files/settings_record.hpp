// GLOB.DAT: the settings of a new game, one record of 82 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/stored_forms.hpp"

namespace duke {

inline constexpr const char* kSettingsFileName = "GLOB.DAT";

struct SettingsRecord {
  static constexpr std::size_t kSize = 82;

  std::int16_t maxPlayers = 0;
  std::int16_t initialGold = 0;
  std::int16_t brigandsPerManAtArms = 0;
  std::int16_t brigandsPerSpace = 0;
  std::int16_t brigandsOnMap = 0;
  std::int16_t extraNumber = 0;
  std::int16_t treacheryPerDay = 0;
  std::int16_t manAtArmsCost = 0;
  std::int16_t keepAttacksPerDay = 0;
  std::int16_t duelsPerDay = 0;
  std::int16_t initialSwordsmanship = 0;
  std::int16_t initialLeadership = 0;
  std::int16_t initialReputation = 0;
  std::int32_t initialPeasants = 0;
  std::int32_t initialMenAtArms = 0;
  std::int32_t initialWheat = 0;
  ShortString extraText;  // kExtraTextCapacity
  std::uint8_t extraFlag = 0;

  static constexpr std::size_t kExtraTextCapacity = 42;

  [[nodiscard]] RecordBytes<kSize> toBytes() const;
  [[nodiscard]] static SettingsRecord fromBytes(const RecordBytes<kSize>& bytes);
  // Each field by its name, in file order, for the tools that show records.
  void visitFields(FieldVisitor& visitor) const;
  // Each field at its offset, for a writer or a reader of the stored form.
  template <typename Io, typename Record>
  static void layout(Io& io, Record& r);
  bool operator==(const SettingsRecord&) const = default;
};

[[nodiscard]] SettingsRecord makeDefaultSettings();

// One editable setting: the field it fills, its question and its range.
struct SettingParameter {
  std::string_view field;  // the field's name, for messages
  std::string_view label;  // the question, before its range
  std::int16_t minimum;
  std::int16_t maximum;
  std::int16_t suggestion;  // shown in square brackets; not the default
  // Stores an accepted answer; a 32-bit field is widened with its sign.
  void (*store)(SettingsRecord& record, std::int16_t value);
  // "label (minimum-maximum) [suggestion] : ", written exactly so.
  std::string prompt;
};

// How many settings are editable: the rows of settingsParameters().
inline constexpr std::size_t kSettingCount = 15;

// The editable settings in the order the editor asks them.
[[nodiscard]] const std::array<SettingParameter, kSettingCount>& settingsParameters();

}  // namespace duke
