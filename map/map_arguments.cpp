/*
 * Turns the argument list into one MapArguments in a single pass, printing nothing itself. Help,
 * version and the first problem return at once; a problem goes back through wrong in a fresh
 * record, so no seed or file name read earlier comes with it. Seed text goes through parseSeed,
 * whose empty result becomes a problem here.
 */
#include "map_arguments.hpp"

#include "files/shown_name.hpp"
#include "files/usage.hpp"

namespace duke::mapgen {

namespace {

MapArguments wrong(std::string problem) {
  MapArguments arguments;
  arguments.action = MapArguments::Action::wrongUsage;
  arguments.problem = std::move(problem);
  return arguments;
}

}  // namespace

std::optional<std::uint64_t> parseSeed(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before the multiplication, which could wrap round: with 1844674407370955161 so far, a
    // 5 still fits and gives 2^64 - 1, while a 6 lowers the limit to 1844674407370955160 and is
    // refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

MapArguments parseMapArguments(std::span<const std::string_view> args) {
  MapArguments arguments;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (isHelpSwitch(arg)) {
      arguments.action = MapArguments::Action::help;
      return arguments;
    }
    if (arg == "-V" || arg == "--version") {
      arguments.action = MapArguments::Action::version;
      return arguments;
    }
    if (arg == "--force") {
      arguments.force = true;
    } else if (arg == "--seed" || arg.starts_with("--seed=")) {
      std::string_view value;
      if (arg == "--seed") {
        if (i + 1 >= args.size()) return wrong("--seed needs a number");
        // Takes the next argument whatever it looks like, so --seed --help is a bad number, not a
        // call for help.
        value = args[++i];
      } else {
        value = arg.substr(7);
      }
      if (arguments.seed) return wrong("--seed given twice");
      arguments.seed = parseSeed(value);
      if (!arguments.seed) {
        return wrong("the seed is a whole number from 0 to 18446744073709551615, not '" +
                     shownName(value) + "'");
      }
    } else if (arg == "-o") {
      if (i + 1 >= args.size()) return wrong("-o needs the FILE to write");
      if (arguments.output) return wrong("-o given twice");
      arguments.output = std::string(args[++i]);
      if (arguments.output->empty()) return wrong("-o needs the FILE to write");
    } else if (!arg.empty() && arg[0] == '-') {
      return wrong("unknown option '" + shownName(arg) + "'");
    } else {
      return wrong("unexpected argument '" + shownName(arg) + "'");
    }
  }
  // Waits for the end of the loop, so --force may stand before or after -o.
  if (arguments.force && !arguments.output) return wrong("--force belongs to -o FILE");
  return arguments;
}

}  // namespace duke::mapgen
