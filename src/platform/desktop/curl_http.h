// The desktop HTTP client on libcurl: one worker thread per request, results posted to the
// main thread through the world.
#pragma once

#include "platform/net/http.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::desktop {

class CurlHttp final : public Http {
 public:
  CurlHttp();
  ~CurlHttp() override;  // cancels and joins every request

  std::shared_ptr<HttpRequest> Get(const std::string& url, OnProgress onProgress, OnDone onDone) override;
  std::shared_ptr<HttpRequest> GetToFile(const std::string& url, const std::string& path,
                                         OnProgress onProgress, OnDone onDone) override;
  std::shared_ptr<HttpRequest> PostForm(const std::string& url, FormFields fields, OnDone onDone) override;
  void CancelAll() override;

  struct Transfer;

 private:
  std::shared_ptr<HttpRequest> Start(std::shared_ptr<Transfer> transfer);
  void Reap(bool all);

  struct Worker {
    std::thread thread;
    std::shared_ptr<Transfer> transfer;
  };
  std::mutex mutex_;
  std::vector<Worker> workers_;
};

}  // namespace platform::desktop
