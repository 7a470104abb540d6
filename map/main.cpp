// dukemap: writes a fair map source for a new game, made from a seed, to
// standard output or to a file. Standard C++ only, so the same source
// builds wherever the kit does.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "map_generator.hpp"

#ifndef DUKE_VERSION
#define DUKE_VERSION "0"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kFine = 0;
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

constexpr const char* kUsage =
    "Usage: dukemap [--seed N] [-o FILE [--force]]\n"
    "Write a new map source (MAPDATA.DAT) for a DUKEDOMSTRIFE game: ten regions of\n"
    "61 or 62 cells, each one piece around its country's cell.\n"
    "\n"
    "  --seed N       make the map of seed N (0 to 18446744073709551615); without\n"
    "                 it the seed is drawn at random and shown on standard error\n"
    "  -o FILE        write the map to FILE instead of standard output\n"
    "  --force        with -o: replace FILE if it exists\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "The same seed gives the same map within a major version of the kit.\n"
    "Exit status: 0 when the map is written, 1 when it could not be, 2 for wrong\n"
    "usage.\n";

int usageError(const std::string& message) {
  std::cerr << "dukemap: " << message << " (try 'dukemap --help')\n";
  return kBadUsage;
}

int failure(const std::string& what, const std::string& reason) {
  std::cerr << "dukemap: " << what << ": " << reason << "\n";
  return kFailed;
}

std::optional<std::uint64_t> parseSeed(const std::string& text) {
  if (text.empty() || text.size() > 20) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::string systemReason(int error) { return error != 0 ? std::strerror(error) : "write failed"; }

int writeToStandardOutput(const std::string& text) {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);  // the line ends are CR LF already
#endif
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
  if (!written) return failure("standard output", systemReason(errno));
  return kFine;
}

// A name beside the file that nothing has yet.
fs::path temporaryBeside(const fs::path& file) {
  const fs::path folder = file.parent_path();
  for (unsigned n = 0;; ++n) {
    fs::path candidate =
        folder / ("." + file.filename().string() + ".dukemap-" + std::to_string(n));
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
  }
}

// Through a temporary file in the same folder, renamed into place once
// complete, so FILE is either the old one or the whole new map.
int writeToFile(const std::string& text, const std::string& name, bool force) {
  const fs::path file(name);
  std::error_code ec;
  if (!force && fs::exists(fs::symlink_status(file, ec))) {
    return failure(name, "exists; give --force to replace it");
  }
  const fs::path temporary = temporaryBeside(file);
  errno = 0;
  std::FILE* out = std::fopen(temporary.string().c_str(), "wb");
  if (out == nullptr) return failure(name, systemReason(errno));
  bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  written = std::fflush(out) == 0 && written;
  const int error = errno;
  written = std::fclose(out) == 0 && written;
  if (!written) {
    const int reason = error != 0 ? error : errno;
    fs::remove(temporary, ec);
    return failure(name, systemReason(reason));
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return failure(name, ec.message());
  }
  return kFine;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::uint64_t> seed;
  std::optional<std::string> output;
  bool force = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kUsage;
      return kFine;
    }
    if (arg == "-V" || arg == "--version") {
      std::cout << "dukemap (DUKEDOMSTRIFE setup kit) " DUKE_VERSION "\n";
      return kFine;
    }
    if (arg == "--force") {
      force = true;
    } else if (arg == "--seed" || arg.rfind("--seed=", 0) == 0) {
      std::string value;
      if (arg == "--seed") {
        if (i + 1 >= argc) return usageError("--seed needs a number");
        value = argv[++i];
      } else {
        value = arg.substr(7);
      }
      if (seed) return usageError("--seed given twice");
      seed = parseSeed(value);
      if (!seed) {
        return usageError("the seed is a whole number from 0 to 18446744073709551615, not '" +
                          value + "'");
      }
    } else if (arg == "-o") {
      if (i + 1 >= argc) return usageError("-o needs the FILE to write");
      if (output) return usageError("-o given twice");
      output = argv[++i];
      if (output->empty()) return usageError("-o needs the FILE to write");
    } else if (!arg.empty() && arg[0] == '-') {
      return usageError("unknown option '" + arg + "'");
    } else {
      return usageError("unexpected argument '" + arg + "'");
    }
  }
  if (force && !output) return usageError("--force belongs to -o FILE");
  if (!seed) {
    std::random_device source;
    seed = source();
    std::cerr << "dukemap: seed " << *seed << "\n";
  }
  const std::string text = duke::mapgen::mapSourceText(duke::mapgen::generateMap(*seed).regions);
  return output ? writeToFile(text, *output, force) : writeToStandardOutput(text);
}
