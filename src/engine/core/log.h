// The engine's log: one line at a time at one of three levels, to standard error and to any
// sinks a program or test adds. Lines carry no time stamp or prefix of their own.
#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view line);
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }

  template <class... Args>
  static void Infof(fmt::format_string<Args...> f, Args&&... args) {
    Info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warningf(fmt::format_string<Args...> f, Args&&... args) {
    Warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Errorf(fmt::format_string<Args...> f, Args&&... args) {
    Error(fmt::format(f, std::forward<Args>(args)...));
  }

  // Adds a sink and returns its id for RemoveSink. Sinks are called on the writing thread.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Standard error is on by default; tests and tools turn it off to keep their output clean.
  static void SetEchoToStandardError(bool on);
  static LogLevel EchoLevel();
  static void SetEchoLevel(LogLevel least);
  // Lines written at each level since start or the last Reset.
  static int Count(LogLevel level);
  static void Reset();
};

// Collects the lines written while it lives; the tests' way to see what was logged.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level) const;
  int CountAt(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  int id_;
  std::vector<Line> lines_;
};

}  // namespace engine
