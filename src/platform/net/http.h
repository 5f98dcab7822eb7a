// The game's HTTP client: GET with progress, GET into a file and POST of form fields, each run on
// a worker thread with its progress and result delivered on the main thread in the frame's event
// step. One time-out and one cache switch hold for every request. Only http and https addresses
// are sent; anything else fails at once without a request.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class HttpOutcome {
  Success,          // the server answered with a 2xx status
  HttpError,        // the server answered with another status
  ConnectionError,  // no connection, or it broke before the response was whole
  TimedOut,         // the request time-out passed
  Cancelled,        // the caller cancelled it
  Refused,          // not an http or https address: nothing was sent
  FileError,        // the response could not be written to its file
};
const char* HttpOutcomeName(HttpOutcome outcome);

struct HttpProgress {
  int64_t received = 0;
  int64_t total = -1;  // -1 while the server has not told the length (a chunked response)
  // received / total in [0, 1], or -1 when the total is unknown.
  double Fraction() const;
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::ConnectionError;
  int status = 0;          // the HTTP status, 0 when none arrived
  std::string statusText;  // the status line's reason ("Not Found"), when the server sent one
  std::string body;        // the body; empty for a GET into a file
  std::string error;       // what went wrong, in words; never holds keys or signed queries
  bool Succeeded() const { return outcome == HttpOutcome::Success; }
};

// A request on its way; dropping the handle does not cancel it.
class HttpRequest {
 public:
  virtual ~HttpRequest() = default;
  // Stops the request. Its result still arrives: Cancelled, or what it was when the request had
  // already ended. Progress reports stop at once.
  virtual void Cancel() = 0;
  // True once the result has been delivered.
  virtual bool Finished() const = 0;
};

class Http {
 public:
  using OnProgress = std::function<void(const HttpProgress&)>;
  using OnDone = std::function<void(const HttpResponse&)>;
  using FormFields = std::vector<std::pair<std::string, std::string>>;

  // The client of the running game. A shutdown cancels its requests and drops their results.
  static Http& Instance();

  virtual ~Http() = default;

  // The whole body arrives in the response. `onProgress` may be empty.
  virtual std::shared_ptr<HttpRequest> Get(const std::string& url, OnProgress onProgress, OnDone onDone) = 0;
  // The body goes to `path`, which takes its name only once the body is whole; on any failure the
  // file is left as it was. The response's body holds an error page when there was one.
  virtual std::shared_ptr<HttpRequest> GetToFile(const std::string& url, const std::string& path,
                                                 OnProgress onProgress, OnDone onDone) = 0;
  // Form fields, URL-encoded in order; no fields sends an empty form.
  virtual std::shared_ptr<HttpRequest> PostForm(const std::string& url, FormFields fields, OnDone onDone) = 0;

  // Cancels every request, waits for their threads and drops their results.
  virtual void CancelAll() = 0;

  // Seconds a whole request may take (the game sets 9999), for requests started afterwards.
  void SetTimeout(double seconds) { timeoutSeconds_ = seconds; }
  double Timeout() const { return timeoutSeconds_; }
  // With the cache off, every request asks the server and any cache between for fresh content.
  void SetResponseCache(bool on) { responseCache_ = on; }
  bool ResponseCache() const { return responseCache_; }

 protected:
  double timeoutSeconds_ = 9999;
  bool responseCache_ = false;
};

}  // namespace platform
