#include "files/settings_record.hpp"

namespace duke {

RecordBytes<SettingsRecord::kSize> SettingsRecord::toBytes() const {
  RecordBytes<kSize> out{};
  put16(out, 0, maxPlayers);
  put16(out, 2, initialGold);
  put16(out, 4, brigandsPerManAtArms);
  put16(out, 6, brigandsPerSpace);
  put16(out, 8, brigandsOnMap);
  put16(out, 10, extraNumber);
  put16(out, 12, treacheryPerDay);
  put16(out, 14, manAtArmsCost);
  put16(out, 16, keepAttacksPerDay);
  put16(out, 18, duelsPerDay);
  put16(out, 20, initialSwordsmanship);
  put16(out, 22, initialLeadership);
  put16(out, 24, initialReputation);
  put32(out, 26, initialPeasants);
  put32(out, 30, initialMenAtArms);
  put32(out, 34, initialWheat);
  putShortString(out, 38, extraText.text(), 42);  // 38..80
  put8(out, 81, extraFlag);
  static_assert(81 + 1 == kSize);
  static_assert(38 + 1 + 42 == 81);
  return out;
}

SettingsRecord makeDefaultSettings() {
  SettingsRecord s;
  s.maxPlayers = 50;
  s.initialGold = 1000;
  s.brigandsPerManAtArms = 1;
  s.brigandsPerSpace = 40;
  s.brigandsOnMap = 1000;
  s.extraNumber = 0;
  s.treacheryPerDay = 3;
  s.manAtArmsCost = 10;
  s.keepAttacksPerDay = 1;
  s.duelsPerDay = 3;
  s.initialSwordsmanship = 1;
  s.initialLeadership = 1;
  s.initialReputation = 3;
  s.initialPeasants = 100;
  s.initialMenAtArms = 25;
  s.initialWheat = 1000;
  s.extraText = "";
  s.extraFlag = 1;
  return s;
}

#define DUKE_SETTING(field, prompt, minimum, maximum)                                         \
  SettingParameter {                                                                          \
#field, prompt, minimum, maximum, [](SettingsRecord & r, std::int16_t v) { r.field = v; } \
  }

const std::array<SettingParameter, 15>& settingsParameters() {
  // manAtArmsCost, the eighth field of the file, is asked fourteenth.
  static const std::array<SettingParameter, 15> kParameters = {
      DUKE_SETTING(maxPlayers, "Maximum number of players (10-100) [30] : ", 10, 100),
      DUKE_SETTING(initialGold,
                   "Amount of Gold Florins new players start with (0-10000) [1000] : ", 0, 10000),
      DUKE_SETTING(brigandsPerManAtArms,
                   "Maximum Number of Brigands For Each Man-At-Arms On Map (1-5) [1] : ", 1, 5),
      DUKE_SETTING(brigandsPerSpace,
                   "Maximum Number of Brigands Per space On Map (1-200) [40] : ", 1, 200),
      DUKE_SETTING(brigandsOnMap, "Maximum Number of Brigands On Entire Map (1-5000) [1000] : ", 1,
                   5000),
      DUKE_SETTING(treacheryPerDay,
                   "Number of times per day each player may commit Treachery (1-10) [3] : ", 1, 10),
      DUKE_SETTING(keepAttacksPerDay,
                   "Number of Keeps that may be attacked per day by each Player (1-7) [1] : ", 1,
                   7),
      DUKE_SETTING(duelsPerDay, "Maximum Duels allowed by each player per day (1-10) [3] : ", 1,
                   10),
      DUKE_SETTING(initialSwordsmanship,
                   "Starting Swordsmanship value for new players (1-10) [1] : ", 1, 10),
      DUKE_SETTING(initialLeadership, "Starting Leadership value for new players (1-10) [1] : ", 1,
                   10),
      DUKE_SETTING(initialReputation, "Starting Reputation value for new players (1-10) [3] : ", 1,
                   10),
      DUKE_SETTING(initialPeasants,
                   "Starting Number of Peasants for new players (0-300) [100] : ", 0, 300),
      DUKE_SETTING(initialMenAtArms,
                   "Starting Number of Men at Arms for new players (0-1000) [25] : ", 0, 1000),
      DUKE_SETTING(manAtArmsCost, "Cost for hiring each Man at Arms (5-1000) [10] : ", 5, 1000),
      DUKE_SETTING(initialWheat, "Starting Amount of Wheat for new players (0-5000) [1000] : ", 0,
                   5000),
  };
  return kParameters;
}

#undef DUKE_SETTING

}  // namespace duke
