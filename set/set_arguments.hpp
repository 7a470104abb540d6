// dukeset's command line, read without touching anything, so that the
// tests and a fuzz target can call it as the program does: the options and
// the assignments NAME=VALUE, each checked against the parameter table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/settings_record.hpp"

namespace duke::set {

// One assignment, checked: the table's row it sets and the value.
struct Assignment {
  const SettingParameter* parameter = nullptr;
  std::int16_t value = 0;
};

struct SetArguments {
  enum class Action { change, list, help, version, wrongUsage };
  Action action = Action::list;
  bool dryRun = false;
  std::vector<Assignment> assignments;  // in the order given
  // wrongUsage: one line each, every wrong argument (no control bytes:
  // the caller shows them escaped).
  std::vector<std::string> problems;
};

// The arguments after the program's name. -h, --help, /? and -? anywhere
// answer with the usage, -V and --version with the version, before
// anything else is looked at; otherwise every argument is checked and all
// the problems are kept. With no assignment the action is list.
[[nodiscard]] SetArguments parseSetArguments(std::span<const std::string_view> args);

// The setting whose name is nearest to name (fewest edits, letter case
// counted as half an edit), for "did you mean".
[[nodiscard]] const SettingParameter& nearestSetting(std::string_view name);

}  // namespace duke::set
