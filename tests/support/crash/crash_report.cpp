// A test program that crashes prints where, before it dies by the same signal: CTest then shows
// the stack of a crash that happened once on a loaded machine and not again. The sanitizers
// print their own reports, so under them this stays out of the way.
#include <execinfo.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <initializer_list>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer)
#define AERIVALE_SANITIZED 1
#endif
#endif

namespace {

#ifndef AERIVALE_SANITIZED
void Write(const char* text) {
  // Only calls that are safe inside a signal handler.
  ssize_t ignored = write(STDERR_FILENO, text, strlen(text));
  (void)ignored;
}

void Report(int signal) {
  Write("\n*** the test program crashed: ");
  Write(strsignal(signal));
  Write("; its stack, innermost first:\n");
  void* frames[64];
  int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, STDERR_FILENO);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

[[maybe_unused]] const bool installed = [] {
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now rather than inside the handler
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(signal, Report);
  return true;
}();
#endif

}  // namespace
