// What the baker reports when a source cannot be baked: the file, the line when it is known,
// and what is wrong, printed as `file:line: message` so that editors can jump to it.
#pragma once

#include <stdexcept>
#include <string>

namespace bake {

struct Problem {
  std::string file;
  int line = 0;  // 0 when the fault has no single line
  std::string message;

  std::string Text() const {
    if (file.empty()) return message;
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
  }
};

class BakeError : public std::runtime_error {
 public:
  explicit BakeError(Problem problem) : std::runtime_error(problem.Text()), problem_(std::move(problem)) {}
  BakeError(std::string file, int line, std::string message)
      : BakeError(Problem{std::move(file), line, std::move(message)}) {}
  const Problem& problem() const { return problem_; }

 private:
  Problem problem_;
};

// The line of a byte offset in a text, counting from 1.
inline int LineOf(const std::string& text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
  return line;
}

}  // namespace bake
