// Checking an answers file, the lines an operator gives to dukedit on its
// standard input: taken as dukedit takes them, key by key through the same
// reading of a script and the same prompt, against the settings table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "finding.hpp"
#include "game_files.hpp"

namespace duke::view {

// More than dukedit needs from any answers file a person writes.
inline constexpr std::uint64_t kAnswersLimit = 65536;

struct AnswersCheck {
  std::vector<Finding> found;  // problems: dukedit would take the file otherwise than written
  std::vector<Finding> notes;  // a form dukedit reads as such, named; no problem
};

// An answers file as readFileStart read it (at most kAnswersLimit bytes).
[[nodiscard]] AnswersCheck checkAnswersStart(const std::string& name, const FileStart& start);

}  // namespace duke::view
