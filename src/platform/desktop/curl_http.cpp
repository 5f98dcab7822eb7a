/*
 * Runs HTTP requests with libcurl, each accepted one on its own worker thread, and hands progress
 * and results to the main thread through the world's Post. Get, GetToFile and PostForm fill a
 * Transfer and pass it to Start, which refuses bad addresses or launches Run. The libcurl
 * callbacks collect the answer while Run blocks; Run then settles the outcome, and Deliver calls
 * the caller's onDone. Atomics carry signals between the threads, and the mutex guards the worker
 * list. CancelAll drops the results of the listed transfers and waits for their threads.
 */
#include "platform/desktop/curl_http.h"

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "platform/desktop/curl_support.h"
#include "platform/net/address.h"

#include <curl/curl.h>

#include <atomic>
#include <cstdio>
#include <filesystem>

namespace platform::desktop {

namespace {
// An error page kept for the caller's message is cut here; the rest is not needed.
constexpr size_t kErrorBodyLimit = 64 * 1024;
}  // namespace

// Shared by the caller, the worker's lambda and the posted tasks, so it lives until the last of
// them lets go; a caller may drop its handle without ending the request.
struct CurlHttp::Transfer final : HttpRequest, std::enable_shared_from_this<Transfer> {
  enum class Kind { Get, File, Post };
  Kind kind = Kind::Get;
  std::string url, path, form;
  double timeout = 9999;
  bool cache = false;
  OnProgress onProgress;
  OnDone onDone;

  // Ends the transfer early but, unlike discarded, still lets onDone run.
  std::atomic<bool> cancelled{false};
  std::atomic<bool> discarded{false};  // a shutdown or CancelAll: the result is dropped
  std::atomic<bool> workerDone{false};
  std::atomic<bool> progressPending{false};
  std::atomic<int64_t> received{0}, total{-1};
  bool finished = false;  // main thread only

  // Worker-side state.
  CURL* handle = nullptr;
  std::FILE* file = nullptr;
  std::string partPath;
  // Belongs to the worker until Run posts Deliver, then to the main thread; that handover is why
  // it needs no lock.
  HttpResponse response;

  void Cancel() override { cancelled = true; }
  bool Finished() const override { return finished; }

  void Run();
  void PostProgress();
  void Deliver();
};

namespace {

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttp::Transfer*>(user);
  std::string_view line(data, size * count);
  // A status line starts every response, also each one of a redirect chain: keep the last.
  if (line.substr(0, 5) == "HTTP/") {
    // The text after the second space is kept: "HTTP/1.1 404 Not Found" gives "Not Found", and a
    // line that ends after the code gives an empty text.
    auto first = line.find(' ');
    auto second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    std::string text;
    if (second != std::string_view::npos) text = line.substr(second + 1);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    t->response.statusText = text;
    t->response.body.clear();  // only the last response of a redirect chain counts
  }
  return size * count;
}

long StatusOf(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttp::Transfer*>(user);
  size_t bytes = size * count;
  if (t->cancelled) return CURL_WRITEFUNC_ERROR;
  long status = StatusOf(t->handle);
  bool good = status >= 200 && status < 300;
  if (good && t->kind == CurlHttp::Transfer::Kind::File) {
    // Opened at the first good chunk, so an error page never creates or overwrites the part file.
    if (!t->file) {
      t->file = std::fopen(t->partPath.c_str(), "wb");
      if (!t->file) {
        t->response.error = "cannot write " + t->path;
        return CURL_WRITEFUNC_ERROR;
      }
    }
    if (std::fwrite(data, 1, bytes, t->file) != bytes) {
      t->response.error = "cannot write " + t->path;
      return CURL_WRITEFUNC_ERROR;
    }
  } else if (good || t->response.body.size() < kErrorBodyLimit) {
    // For an error page with 60000 bytes kept, a chunk of 10000 adds just 5536 to reach 65536. The
    // function still returns the full count, as a different number would make libcurl abort.
    t->response.body.append(data, good ? bytes : std::min(bytes, kErrorBodyLimit - t->response.body.size()));
  }
  if (good) {
    curl_off_t length = -1;
    curl_easy_getinfo(t->handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    t->total = length;
    t->received += static_cast<int64_t>(bytes);
    t->PostProgress();
  }
  return bytes;
}

int OnTick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Called at least once a second, also while nothing arrives: a cancel ends a stalled request.
  return static_cast<CurlHttp::Transfer*>(user)->cancelled ? 1 : 0;
}

}  // namespace

void CurlHttp::Transfer::PostProgress() {
  // exchange returns the old flag: the first chunk posts a report, and later ones return here
  // until that report has started.
  if (!onProgress || progressPending.exchange(true)) return;
  // One report in flight at a time; it reads the latest counts when it runs.
  engine::World::Instance().Post([self = shared_from_this()] {
    // Cleared before the counts are read, so bytes that come in afterwards can post a new report
    // instead of being missed.
    self->progressPending = false;
    if (self->discarded || self->cancelled || self->finished) return;
    self->onProgress(HttpProgress{self->received, self->total});
  });
}

void CurlHttp::Transfer::Run() {
  EnsureCurl();
  handle = curl_easy_init();
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  if (!cache) {
    headers = curl_slist_append(headers, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
  }
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  ApplyCommonOptions(handle, timeout);
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
  // libcurl calls the tick function just when NOPROGRESS is 0; without this line a cancel would go
  // unseen while nothing arrives.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnTick);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
  if (kind == Kind::Post) {
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    // libcurl keeps the pointer and makes no copy, so form must stay unchanged until the transfer
    // ends.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
  }
  // Data goes to a neighbouring file that is renamed at the end, so path never shows a
  // half-written download.
  if (kind == Kind::File) partPath = path + ".part";

  CURLcode code = curl_easy_perform(handle);
  long status = StatusOf(handle);
  response.status = static_cast<int>(status);
  response.outcome = ClassifyTransfer(code, status, cancelled);
  // Closing writes out buffered data and can itself fail, for example on a full disk. It stands
  // before the outcome in the test, so the file is closed after failed transfers too, and it must
  // come before the rename.
  if (file && std::fclose(file) != 0 && response.outcome == HttpOutcome::Success) {
    response.outcome = HttpOutcome::FileError;
    response.error = "cannot write " + path;
  }
  file = nullptr;
  if (kind == Kind::File) {
    std::error_code ec;
    if (response.outcome == HttpOutcome::Success) {
      if (!std::filesystem::exists(partPath, ec)) {
        // An empty body still makes its file.
        if (std::FILE* empty = std::fopen(partPath.c_str(), "wb")) std::fclose(empty);
      }
      std::filesystem::rename(partPath, path, ec);
      if (ec) {
        response.outcome = HttpOutcome::FileError;
        response.error = "cannot write " + path + ": " + ec.message();
      }
    }
    std::filesystem::remove(partPath, ec);
  }
  if (response.error.empty()) {
    switch (response.outcome) {
      case HttpOutcome::Success: break;
      case HttpOutcome::HttpError:
        response.error = "the server answered " + std::to_string(status) +
                         (response.statusText.empty() ? "" : " " + response.statusText);
        break;
      case HttpOutcome::Cancelled: response.error = "cancelled"; break;
      default: response.error = errorText[0] ? errorText : curl_easy_strerror(code); break;
    }
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(handle);
  handle = nullptr;
  if (response.outcome != HttpOutcome::Success && response.outcome != HttpOutcome::Cancelled)
    engine::Log::Warningf("HTTP {} failed: {} ({})", RedactAddress(url), response.error,
                          HttpOutcomeName(response.outcome));
  engine::World::Instance().Post([self = shared_from_this()] { self->Deliver(); });
  // Set last, so that when Reap sees it the join waits only for the thread to return.
  workerDone = true;
}

void CurlHttp::Transfer::Deliver() {
  if (discarded) return;
  // Set before the call, so onDone already sees Finished() as true.
  finished = true;
  if (onDone) onDone(response);
}

CurlHttp::CurlHttp() { EnsureCurl(); }

CurlHttp::~CurlHttp() { CancelAll(); }

std::shared_ptr<HttpRequest> CurlHttp::Get(const std::string& url, OnProgress onProgress, OnDone onDone) {
  auto t = std::make_shared<Transfer>();
  t->kind = Transfer::Kind::Get;
  t->url = url;
  t->onProgress = std::move(onProgress);
  t->onDone = std::move(onDone);
  return Start(std::move(t));
}

std::shared_ptr<HttpRequest> CurlHttp::GetToFile(const std::string& url, const std::string& path,
                                                 OnProgress onProgress, OnDone onDone) {
  auto t = std::make_shared<Transfer>();
  t->kind = Transfer::Kind::File;
  t->url = url;
  t->path = path;
  t->onProgress = std::move(onProgress);
  t->onDone = std::move(onDone);
  return Start(std::move(t));
}

std::shared_ptr<HttpRequest> CurlHttp::PostForm(const std::string& url, FormFields fields, OnDone onDone) {
  auto t = std::make_shared<Transfer>();
  t->kind = Transfer::Kind::Post;
  t->url = url;
  // Fields keep their order: a with 1 and b with 2 give a=1&b=2. Names and values are encoded
  // separately, so the joining "=" and "&" stay as they are.
  for (const auto& [name, value] : fields) {
    if (!t->form.empty()) t->form += '&';
    t->form += PercentEncode(name, false) + "=" + PercentEncode(value, false);
  }
  t->onDone = std::move(onDone);
  return Start(std::move(t));
}

std::shared_ptr<HttpRequest> CurlHttp::Start(std::shared_ptr<Transfer> t) {
  // Copied here, so a later change of the settings leaves running requests alone.
  t->timeout = timeoutSeconds_;
  t->cache = responseCache_;
  if (!IsWebAddress(t->url)) {
    // Not even a connection is made; the result still arrives on the main thread, as any other.
    t->response.outcome = HttpOutcome::Refused;
    t->response.error = "not an http or https address: " + RedactAddress(t->url);
    engine::Log::Warningf("HTTP request refused: {}", t->response.error);
    engine::World::Instance().Post([t] { t->Deliver(); });
    return t;
  }
  std::lock_guard lock(mutex_);
  Reap(false);
  workers_.push_back(Worker{std::thread([t] { t->Run(); }), t});
  return t;
}

void CurlHttp::Reap(bool all) {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (all || it->transfer->workerDone) {
      // A thread must be joined before its object is destroyed, or the program terminates.
      if (it->thread.joinable()) it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

void CurlHttp::CancelAll() {
  std::vector<Worker> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& w : workers) {
    // Both flags are set on all workers before the first join, so they wind down together.
    // discarded goes first: a transfer that ends because of cancelled already has its result
    // dropped.
    w.transfer->discarded = true;
    w.transfer->cancelled = true;
  }
  for (auto& w : workers)
    if (w.thread.joinable()) w.thread.join();
}

}  // namespace platform::desktop

namespace platform {

Http& Http::Instance() {
  static desktop::CurlHttp* instance = [] {
    auto* http = new desktop::CurlHttp();  // lives for the process; a shutdown only resets it
    engine::World::Instance().AtShutdown([http] {
      http->CancelAll();
      // The same values a new Transfer carries, so settings made before a shutdown do not reach
      // requests after it.
      http->SetTimeout(9999);
      http->SetResponseCache(false);
    });
    return http;
  }();
  return *instance;
}

}  // namespace platform
