// The whole-file write of the platform seam swept call by call, for every
// program that writes through it (dukemap -o, dukeset): each call on a way
// through the write, by its name and count, failed with an errno or held
// while a signal comes. A program's test lists its ways and what each
// failure must lead to; the calls, their numbers and the runs are here.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "support/strace.hpp"

namespace duke::testing {

// What each call on the path does, for what its failure must lead to.
enum class WriteRole {
  openFolder,
  check,   // the file looked at before anything is written
  create,  // the temporary file, exclusively
  keepOwner,
  keepMode,
  write,
  flush,
  close,
  recheckOpen,  // the file read again before the move, to see it unchanged
  recheckRead,
  recheckClose,
  move,  // into place: refusing the file when no replacement is asked for
  link,  // the fallback that refuses it too
  unlinkTemporary,
  lateCheck,  // the last resort's look, without hard links
  flushFolder,
  closeFolder,
  closeRefused,  // the folder, closed after the file was found there
  message,       // the line on standard error
};

struct PathCall {
  const char* name;
  int nth;  // the nth call of that name on the path
  WriteRole role;
};

// A way through a write, with the calls on its path in order.
struct WriteWay {
  const char* name;
  bool existing;                  // the file is there before the run
  std::vector<std::string> args;  // the program's
  std::vector<std::string> base;  // injections that choose the way
  std::vector<PathCall> path;
};

// The calls every write makes: the folder opened, the file looked at, the
// temporary file created; its data; the folder flushed and closed.
inline const std::vector<PathCall> kWriteStart = {{"openat", 1, WriteRole::openFolder},
                                                  {"newfstatat", 1, WriteRole::check},
                                                  {"openat", 2, WriteRole::create}};
inline const std::vector<PathCall> kWriteKeep = {{"fchown", 1, WriteRole::keepOwner},
                                                 {"fchmod", 1, WriteRole::keepMode}};
inline const std::vector<PathCall> kWriteData = {
    {"write", 1, WriteRole::write}, {"fsync", 1, WriteRole::flush}, {"close", 1, WriteRole::close}};
inline const std::vector<PathCall> kWriteEnd = {{"fsync", 2, WriteRole::flushFolder},
                                                {"close", 2, WriteRole::closeFolder}};

inline std::vector<PathCall> joined(std::initializer_list<std::vector<PathCall>> parts) {
  std::vector<PathCall> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// What the sweeps log, by name, and their numbers on x86_64.
inline constexpr const char* kWriteCalls =
    "openat,newfstatat,fchown,fchmod,write,read,fsync,close,renameat,renameat2,linkat,unlinkat";
inline const std::map<std::string, long> kWriteCallNumbers = {
    {"read", 0},       {"write", 1},      {"close", 3},    {"fsync", 74},
    {"fchmod", 91},    {"fchown", 93},    {"openat", 257}, {"newfstatat", 262},
    {"unlinkat", 263}, {"renameat", 264}, {"linkat", 265}, {"renameat2", 316},
};

// The errnos each call is failed with.
inline const std::vector<int> kWriteErrors = {ENOSPC, EIO,    EACCES, EROFS,  EDQUOT, EINTR,
                                              ENOENT, EEXIST, EXDEV,  EMFILE, EFBIG};

// The write's calls as this build makes them, with strace's count of each
// from the start of the program: the path starts at the folder's open
// (the current folder: the writers are given a plain name).
inline std::vector<LoggedCall> loggedWritePath(const std::string& program, const fs::path& folder,
                                               const WriteWay& way) {
  return callsFrom(traceCalls(program, folder, kWriteCalls, way.base, way.args),
                   "openat(AT_FDCWD, \".\", ");
}

// A pointer into logged, which must outlive it.
const LoggedCall* findOnPath(std::vector<LoggedCall>&&, const PathCall&) = delete;
inline const LoggedCall* findOnPath(const std::vector<LoggedCall>& logged, const PathCall& call) {
  int seen = 0;
  for (const LoggedCall& c : logged) {
    if (c.name == call.name && ++seen == call.nth) return &c;
  }
  return nullptr;
}

// The names on a logged path, leaving out the calls that the way's own
// injections made fail (they choose the way; they are not on its path).
inline std::vector<std::string> pathNames(const std::vector<LoggedCall>& logged,
                                          const WriteWay& way) {
  std::vector<std::string> names;
  for (const LoggedCall& call : logged) {
    bool injected = false;
    for (const std::string& option : way.base)
      injected = injected || option.rfind("inject=" + call.name + ":", 0) == 0;
    if (!injected) names.push_back(call.name);
  }
  return names;
}

inline std::vector<std::string> wayNames(const WriteWay& way) {
  std::vector<std::string> names;
  for (const PathCall& call : way.path) names.emplace_back(call.name);
  return names;
}

// The strace options that fail the logged call with error, after the way's.
inline std::vector<std::string> failing(const WriteWay& way, const LoggedCall& call, int error) {
  std::vector<std::string> options = way.base;
  options.insert(options.end(), {"-e", "inject=" + call.name + ":error=" + strerrorname_np(error) +
                                           ":when=" + std::to_string(call.when)});
  return options;
}

// The strace options that hold the logged call for microseconds.
inline std::vector<std::string> holding(const LoggedCall& call, int microseconds) {
  return {"-e", "inject=" + call.name + ":delay_enter=" + std::to_string(microseconds) +
                    ":when=" + std::to_string(call.when)};
}

// The first argument of a logged call, as /proc shows it.
inline unsigned long long firstArgument(const LoggedCall& call) {
  const std::string args = call.text.substr(call.text.find('(') + 1);
  if (args.rfind("AT_FDCWD", 0) == 0) return 0xffffff9cULL;  // -100 as a 32-bit int
  return std::stoull(args);
}

// Waits until a held run is inside the logged call.
inline bool heldIn(const TracedRun& run, const LoggedCall& call) {
  return run.waitInCall(kWriteCallNumbers.at(call.name), firstArgument(call));
}

}  // namespace duke::testing
