/*
 * Words are taken in two passes. The first looks only for a help or version switch and returns at
 * once on finding one; the second puts each word through a chain of checks, where the first failed
 * check adds one problem line and ends the work on that word. A word that passes becomes an
 * assignment pointing at its row of the settings table, and those row addresses also serve to spot
 * duplicates. The action is settled last, from what the second pass collected.
 */
#include "set_arguments.hpp"

#include <algorithm>
#include <cctype>

#include "files/text_number.hpp"
#include "files/usage.hpp"

namespace duke::set {

namespace {

bool isHelp(std::string_view arg) { return isHelpSwitch(arg); }

bool isVersion(std::string_view arg) { return arg == "-V" || arg == "--version"; }

const SettingParameter* settingNamed(std::string_view name) {
  for (const SettingParameter& parameter : settingsParameters())
    if (parameter.field == name) return &parameter;
  return nullptr;
}

// A field of the record that is no setting: one the game keeps.
bool isGameField(std::string_view name) {
  class Namer final : public FieldVisitor {
   public:
    explicit Namer(std::string_view wanted) : wanted_(wanted) {}
    void number(std::string_view field, std::int64_t) override {
      found = found || field == wanted_;
    }
    void text(std::string_view field, const std::string&) override {
      found = found || field == wanted_;
    }
    // Lists are passed over, so the name of a list field is reported as an unknown setting, not as
    // one the game keeps.
    void numbers(std::string_view, const std::vector<std::int64_t>&) override {}
    void texts(std::string_view, const std::vector<std::string>&) override {}
    bool found = false;

   private:
    std::string_view wanted_;
  };
  Namer namer(name);
  // Only the field names matter here, so a default record will do. Settings are not filtered out:
  // the caller asks only after settingNamed has found nothing.
  SettingsRecord{}.visitFields(namer);
  return namer.found;
}

// std::tolower is undefined for negative values, which a plain char above 7F can be, hence the
// cast.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits from a to b, in halves: a letter of the other case costs 1, any
// other change 2.
std::size_t distance(std::string_view a, std::string_view b) {
  // One row of the edit table is reused: before pass i, row[j] is the cost of turning the first i
  // - 1 characters of a into the first j of b. From "A" to "ab" the row goes from 0 2 4 to 2 1 3:
  // one case change and one insertion, 3 halves.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = 2 * j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Keeps the previous pass's value at j - 1, which row[j - 1] no longer holds once overwritten.
    std::size_t diagonal = row[0];
    row[0] = 2 * i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change =
          a[i - 1] == b[j - 1] ? 0 : (lower(a[i - 1]) == lower(b[j - 1]) ? 1 : 2);
      const std::size_t best = std::min({row[j] + 2, row[j - 1] + 2, diagonal + change});
      diagonal = row[j];
      row[j] = best;
    }
  }
  return row[b.size()];
}

}  // namespace

const SettingParameter& nearestSetting(std::string_view name) {
  const auto& all = settingsParameters();
  // The table must not be empty, as the result is dereferenced. On a tie the earlier row wins.
  return *std::min_element(all.begin(), all.end(),
                           [&](const SettingParameter& a, const SettingParameter& b) {
                             return distance(name, a.field) < distance(name, b.field);
                           });
}

SetArguments parseSetArguments(std::span<const std::string_view> args) {
  SetArguments parsed;
  for (const std::string_view arg : args) {
    if (isHelp(arg)) return {SetArguments::Action::help, false, {}, {}};
    if (isVersion(arg)) return {SetArguments::Action::version, false, {}, {}};
  }
  std::vector<const SettingParameter*> seen;
  for (const std::string_view arg : args) {
    const std::string text(arg);
    if (arg == "--dry-run") {
      parsed.dryRun = true;
      continue;
    }
    // The first '=' splits the word, so a second one belongs to the value.
    const std::size_t equals = arg.find('=');
    if (equals == std::string_view::npos) {
      parsed.problems.push_back(arg.size() > 1 && arg[0] == '-'
                                    ? "unknown option '" + text + "'"
                                    : "'" + text + "' is not NAME=VALUE");
      continue;
    }
    const std::string_view name = arg.substr(0, equals);
    const std::string_view value = arg.substr(equals + 1);
    const SettingParameter* parameter = settingNamed(name);
    if (parameter == nullptr && isGameField(name)) {
      parsed.problems.push_back(std::string(name) +
                                " is kept by the game itself; dukeset changes only the settings");
      continue;
    }
    if (parameter == nullptr) {
      parsed.problems.push_back("no setting named '" + std::string(name) + "'; did you mean " +
                                std::string(nearestSetting(name).field) + "?");
      continue;
    }
    if (std::find(seen.begin(), seen.end(), parameter) != seen.end()) {
      parsed.problems.push_back(std::string(parameter->field) + " is given twice");
      continue;
    }
    // Noted before the value is checked, so a setting whose first value was refused still counts
    // as given.
    seen.push_back(parameter);
    const NumberParse number = textToNumber(value);
    if (!number.ok) {
      parsed.problems.push_back(text + ": '" + std::string(value) + "' is not a whole number");
      continue;
    }
    // Compared before the cast to 16 bits, which would turn 65541 into 5.
    if (number.value < parameter->minimum || number.value > parameter->maximum) {
      parsed.problems.push_back(text + ": outside the range of " + std::string(parameter->field) +
                                ", " + std::to_string(parameter->minimum) + " to " +
                                std::to_string(parameter->maximum));
      continue;
    }
    parsed.assignments.push_back({parameter, static_cast<std::int16_t>(number.value)});
  }
  // One problem outweighs all good assignments. With neither, the action stays list, even after
  // --dry-run.
  if (!parsed.problems.empty()) {
    parsed.action = SetArguments::Action::wrongUsage;
  } else if (!parsed.assignments.empty()) {
    parsed.action = SetArguments::Action::change;
  }
  return parsed;
}

}  // namespace duke::set
