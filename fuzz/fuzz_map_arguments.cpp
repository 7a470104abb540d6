// dukemap's command line over any arguments (the input split at NUL bytes):
// it never crashes; wrong usage always says what, on one line with no
// control byte; a run it accepts reads back the same from its plain
// spelling; and a seed is taken exactly when it is a whole number from 0 to
// 2^64 - 1, checked against a model written here from that rule.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "map_arguments.hpp"

namespace {

using duke::mapgen::MapArguments;

// Decimal digits only, leading zeros allowed, the value within 64 bits: by
// long division of the text against 2^64 - 1.
std::optional<std::uint64_t> seedModel(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  constexpr std::string_view kMost = "18446744073709551615";
  if (text.size() > kMost.size() || (text.size() == kMost.size() && text > kMost))
    return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  return value;
}

bool sameRun(const MapArguments& a, const MapArguments& b) {
  return a.action == b.action && a.seed == b.seed && a.output == b.output && a.force == b.force;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  for (std::size_t start = 0; start <= input.size() && args.size() < 16;) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    args.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  const MapArguments got = duke::mapgen::parseMapArguments(args);
  switch (got.action) {
    case MapArguments::Action::wrongUsage:
      if (got.problem.empty()) std::abort();
      for (const char c : got.problem) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) std::abort();
      }
      break;
    case MapArguments::Action::makeMap: {
      if (got.force && !got.output) std::abort();
      if (got.output && got.output->empty()) std::abort();
      std::vector<std::string> plain;
      const std::string seed = got.seed ? std::to_string(*got.seed) : std::string();
      if (got.seed) plain.insert(plain.end(), {"--seed", seed});
      if (got.output) plain.insert(plain.end(), {"-o", *got.output});
      if (got.force) plain.emplace_back("--force");
      const std::vector<std::string_view> again(plain.begin(), plain.end());
      // An output named like an option reads differently after -o only if
      // the parser took it as one: it must not.
      if (!sameRun(duke::mapgen::parseMapArguments(again), got)) std::abort();
      break;
    }
    case MapArguments::Action::help:
    case MapArguments::Action::version:
      break;
  }
  if (args.size() == 1 && args[0].starts_with("--seed=")) {
    const std::optional<std::uint64_t> want = seedModel(args[0].substr(7));
    if (want != got.seed || (want.has_value() != (got.action == MapArguments::Action::makeMap)))
      std::abort();
  }
  if (duke::mapgen::parseSeed(input) != seedModel(input)) std::abort();
  return 0;
}
