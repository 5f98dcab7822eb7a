/*
 * Keeps one process-wide record of sinks, echo settings and per-level counts, created on first use
 * and guarded by a single mutex. A write updates the count under the lock, then passes the line to
 * standard error and the sinks once the lock is released. LogCapture uses the same path, with a
 * sink that appends to its own vector.
 */
#include "engine/core/log.h"

#include <array>
#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  // Indexed by the numeric value of LogLevel, so Error counts in slot 2; a fourth level needs a
  // larger array.
  std::array<int, 3> counts{};
};

LogState& State() {
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  auto& state = State();
  // Sinks run from this copy after the lock is released. The mutex is not recursive, so a sink
  // that itself logs or removes a sink would otherwise deadlock.
  std::map<int, Sink> sinks;
  bool echo = false;
  {
    std::lock_guard lock(state.mutex);
    ++state.counts[static_cast<size_t>(level)];
    sinks = state.sinks;
    // Relies on the order of the enum: with echoLevel at Warning (1), an Info line (0) is not
    // echoed, yet it is counted and reaches the sinks.
    echo = state.echo && level >= state.echoLevel;
  }
  if (echo) {
    std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
  }
  for (auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextId++;
  state.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  state.sinks.erase(id);
}

void Log::SetEchoToStandardError(bool on) {
  std::lock_guard lock(State().mutex);
  State().echo = on;
}

LogLevel Log::EchoLevel() {
  std::lock_guard lock(State().mutex);
  return State().echoLevel;
}

void Log::SetEchoLevel(LogLevel least) {
  std::lock_guard lock(State().mutex);
  State().echoLevel = least;
}

int Log::Count(LogLevel level) {
  std::lock_guard lock(State().mutex);
  return State().counts[static_cast<size_t>(level)];
}

void Log::Reset() {
  std::lock_guard lock(State().mutex);
  State().counts = {};
}

LogCapture::LogCapture() {
  id_ = Log::AddSink(
      [this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (auto& line : lines_) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

int LogCapture::CountAt(LogLevel level) const {
  int n = 0;
  for (auto& line : lines_) n += line.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
