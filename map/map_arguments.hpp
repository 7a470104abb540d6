// dukemap's command line, read without touching anything, so that a fuzz
// target can call it as the program does.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace duke::mapgen {

struct MapArguments {
  enum class Action { makeMap, help, version, wrongUsage };
  Action action = Action::makeMap;
  std::optional<std::uint64_t> seed;  // absent: drawn at random
  std::optional<std::string> output;  // absent: standard output
  bool force = false;
  std::string problem;  // wrongUsage: what is wrong, for one line (no control bytes)
};

// The arguments after the program's name, read left to right: the first
// -h/--help or -V/--version answers unless a wrong argument comes before it.
[[nodiscard]] MapArguments parseMapArguments(std::span<const std::string_view> args);

// A whole number from 0 to 2^64 - 1 in plain decimal digits (leading
// zeros allowed).
[[nodiscard]] std::optional<std::uint64_t> parseSeed(std::string_view text);

}  // namespace duke::mapgen
