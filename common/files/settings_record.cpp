/*
 * Converts the settings of a new game between a SettingsRecord and its 82 stored bytes, and
 * supplies the defaults and the table of editable settings. A single layout function lists the
 * fields; storing, loading and naming each hand it a different accessor, so all three follow one
 * list. A table row changes only the record in memory, through its store function; the bytes
 * follow when toBytes is called.
 */
#include "files/settings_record.hpp"

#include <string>
#include <utility>

namespace duke {

// Record is deduced const for writing and naming, and non-const for reading, so one body serves
// both directions. A number's width comes from its member's type while the offsets are literals:
// widening a 16-bit member would make its bytes overlap the next field.
template <typename Io, typename Record>
void SettingsRecord::layout(Io& io, Record& r) {
  io.number(0, "maxPlayers", r.maxPlayers);
  io.number(2, "initialGold", r.initialGold);
  io.number(4, "brigandsPerManAtArms", r.brigandsPerManAtArms);
  io.number(6, "brigandsPerSpace", r.brigandsPerSpace);
  io.number(8, "brigandsOnMap", r.brigandsOnMap);
  io.number(10, "extraNumber", r.extraNumber);
  io.number(12, "treacheryPerDay", r.treacheryPerDay);
  io.number(14, "manAtArmsCost", r.manAtArmsCost);
  io.number(16, "keepAttacksPerDay", r.keepAttacksPerDay);
  io.number(18, "duelsPerDay", r.duelsPerDay);
  io.number(20, "initialSwordsmanship", r.initialSwordsmanship);
  io.number(22, "initialLeadership", r.initialLeadership);
  io.number(24, "initialReputation", r.initialReputation);
  io.number(26, "initialPeasants", r.initialPeasants);  // 26..29
  io.number(30, "initialMenAtArms", r.initialMenAtArms);
  io.number(34, "initialWheat", r.initialWheat);
  // The length byte stands at 38 and the characters at 39 to 80. A longer text is cut to 42
  // characters when stored, and a stored length above 42 is read as 42.
  io.text(38, "extraText", r.extraText, SettingsRecord::kExtraTextCapacity);  // 38..80
  io.number(81, "extraFlag", r.extraFlag);
  // Ties the text's end to the flag's offset, 38 + 1 + 42 = 81, and the flag's end to the record
  // size, 82. The number offsets before the text are not covered.
  static_assert(38 + 1 + SettingsRecord::kExtraTextCapacity == 81 &&
                81 + 1 == SettingsRecord::kSize);
}

RecordBytes<SettingsRecord::kSize> SettingsRecord::toBytes() const { return storeRecord(*this); }

SettingsRecord SettingsRecord::fromBytes(const RecordBytes<kSize>& bytes) {
  return loadRecord<SettingsRecord>(bytes);
}

void SettingsRecord::visitFields(FieldVisitor& visitor) const {
  FieldNamer namer(visitor);
  layout(namer, *this);
}

SettingsRecord makeDefaultSettings() {
  SettingsRecord s;
  // The default is 50 while the question suggests 30: the two are separate values, and changing
  // one leaves the other.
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

namespace {

// The prompt is built from the row's numbers, so its range cannot drift from
// the range the editor accepts.
SettingParameter makeParameter(std::string_view field, std::string_view label, std::int16_t minimum,
                               std::int16_t maximum, std::int16_t suggestion,
                               void (*store)(SettingsRecord&, std::int16_t)) {
  // For maxPlayers this gives "Maximum number of players (10-100) [30] : ".
  std::string prompt = std::string(label) + " (" + std::to_string(minimum) + "-" +
                       std::to_string(maximum) + ") [" + std::to_string(suggestion) + "] : ";
  return {field, label, minimum, maximum, suggestion, store, std::move(prompt)};
}

}  // namespace

// The one token field becomes both the row's name and the member assigned, so the two cannot
// differ. The lambda captures nothing, which lets it convert to the plain function pointer.
#define DUKE_SETTING(field, label, minimum, maximum, suggestion) \
  makeParameter(#field, label, minimum, maximum, suggestion,     \
                [](SettingsRecord& r, std::int16_t v) { r.field = v; })

// Built on the first call and shared by later ones. A row beyond kSettingCount does not compile,
// but a missing one does, leaving a last row with a null store.
const std::array<SettingParameter, kSettingCount>& settingsParameters() {
  // manAtArmsCost, the eighth field of the file, is asked fourteenth.
  // clang-format off
  static const std::array<SettingParameter, kSettingCount> kParameters = {
      DUKE_SETTING(maxPlayers,           "Maximum number of players",                                    10, 100,   30),
      DUKE_SETTING(initialGold,          "Amount of Gold Florins new players start with",                0,  10000, 1000),
      DUKE_SETTING(brigandsPerManAtArms, "Maximum Number of Brigands For Each Man-At-Arms On Map",       1,  5,     1),
      DUKE_SETTING(brigandsPerSpace,     "Maximum Number of Brigands Per space On Map",                  1,  200,   40),
      DUKE_SETTING(brigandsOnMap,        "Maximum Number of Brigands On Entire Map",                     1,  5000,  1000),
      DUKE_SETTING(treacheryPerDay,      "Number of times per day each player may commit Treachery",     1,  10,    3),
      DUKE_SETTING(keepAttacksPerDay,    "Number of Keeps that may be attacked per day by each Player",  1,  7,     1),
      DUKE_SETTING(duelsPerDay,          "Maximum Duels allowed by each player per day",                 1,  10,    3),
      DUKE_SETTING(initialSwordsmanship, "Starting Swordsmanship value for new players",                 1,  10,    1),
      DUKE_SETTING(initialLeadership,    "Starting Leadership value for new players",                    1,  10,    1),
      DUKE_SETTING(initialReputation,    "Starting Reputation value for new players",                    1,  10,    3),
      DUKE_SETTING(initialPeasants,      "Starting Number of Peasants for new players",                  0,  300,   100),
      DUKE_SETTING(initialMenAtArms,     "Starting Number of Men at Arms for new players",               0,  1000,  25),
      DUKE_SETTING(manAtArmsCost,        "Cost for hiring each Man at Arms",                             5,  1000,  10),
      DUKE_SETTING(initialWheat,         "Starting Amount of Wheat for new players",                     0,  5000,  1000),
  };
  // clang-format on
  return kParameters;
}

#undef DUKE_SETTING

}  // namespace duke
