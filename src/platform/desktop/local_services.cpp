#include "platform/desktop/local_services.h"

#include "engine/core/log.h"
#include "platform/net/request_signing.h"

#include <httplib.h>
#include <openssl/rand.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace platform::desktop {

namespace fs = std::filesystem;

namespace {

// A stalled response gives up on its own after this, so that no server thread waits forever.
constexpr auto kStallLimit = std::chrono::seconds(120);
// The store refuses requests whose time is further than this from its own, as a real one does.
constexpr auto kAllowedSkew = std::chrono::minutes(15);

std::string StoreError(std::string_view code, std::string_view message) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" + std::string(code) +
         "</Code><Message>" + std::string(message) + "</Message></Error>\n";
}

// A relative path made only of plain steps, or none.
std::optional<fs::path> SafeRelative(std::string_view path) {
  fs::path out;
  size_t start = 0;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    auto step = path.substr(start, i - start);
    start = i + 1;
    if (step.empty() || step == "." || step == ".." || step.find('\\') != std::string_view::npos)
      return std::nullopt;
    out /= std::string(step);
  }
  if (out.empty()) return std::nullopt;
  return out;
}

std::string RandomText(size_t length) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string bytes(length, '\0');
  RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(length));
  for (char& c : bytes) c = kLetters[static_cast<unsigned char>(c) % (sizeof kLetters - 1)];
  return bytes;
}

}  // namespace

struct LocalServices::Server {
  LocalServicesSettings settings;
  httplib::Server http;
  std::thread thread;
  std::atomic<Fault> fault{Fault::None};
  std::atomic<int> faultStatus{500};
  std::atomic<int> requests{0};
  std::atomic<bool> listening{false};
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;

  // Sends `bytes` as the response body the way the current fault asks.
  void Send(httplib::Response& res, std::shared_ptr<const std::string> bytes, const std::string& type) {
    switch (fault.load()) {
      case Fault::Cut:
        res.set_content_provider(bytes->size(), type,
                                 [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                   size_t half = bytes->size() / 2;
                                   if (offset < half) sink.write(bytes->data() + offset, half - offset);
                                   return false;  // the connection is closed with the body half sent
                                 });
        return;
      case Fault::Stall:
        res.set_content_provider(bytes->size(), type, [this](size_t, size_t, httplib::DataSink&) {
          std::unique_lock lock(mutex);
          wake.wait_for(lock, kStallLimit, [this] { return stopping; });
          return false;  // nothing was sent: the connection closes
        });
        return;
      case Fault::Chunked:
        res.set_chunked_content_provider(type, [bytes](size_t offset, httplib::DataSink& sink) {
          if (offset < bytes->size()) {
            sink.write(bytes->data() + offset, std::min<size_t>(bytes->size() - offset, 16384));
          } else {
            sink.done();
          }
          return true;
        });
        return;
      case Fault::None:
      case Fault::Status:
      case Fault::Page: break;
    }
    res.set_content(*bytes, type);
  }

  void SendFile(httplib::Response& res, const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    if (!in || fs::is_directory(file, ec)) {
      res.status = 404;
      res.set_content("not found\n", "text/plain");
      return;
    }
    auto bytes =
        std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    Send(res, std::move(bytes), "application/octet-stream");
  }

  void ServeFolder(const httplib::Request& req, httplib::Response& res, const fs::path& root,
                   std::string_view rest) {
    auto relative = SafeRelative(rest);
    if (!relative) {
      res.status = 400;
      res.set_content("bad path\n", "text/plain");
      return;
    }
    SendFile(res, root / *relative);
    (void)req;
  }

  // Checks the request's signature as the store would; on failure fills `res` and returns false.
  bool Authorized(const httplib::Request& req, httplib::Response& res) {
    auto deny = [&](int status, std::string_view code, std::string_view message) {
      res.status = status;
      res.set_content(StoreError(code, message), "application/xml");
      return false;
    };
    auto auth = ParseAuthorization(req.get_header_value("Authorization"));
    if (!auth) return deny(403, "AccessDenied", "The request is not signed.");
    if (auth->keyId != settings.keyId)
      return deny(403, "InvalidAccessKeyId", "The access key id does not exist in our records.");
    std::string date = req.get_header_value("x-amz-date");
    std::string payload = req.get_header_value("x-amz-content-sha256");
    if (payload.empty()) return deny(400, "InvalidRequest", "Missing required header x-amz-content-sha256.");
    if (date.size() != 16 || auth->date != date.substr(0, 8) || auth->region != settings.region ||
        auth->service != "s3")
      return deny(403, "AuthorizationHeaderMalformed", "The credential scope does not match the request.");
    std::tm when{};
    if (!strptime(date.c_str(), "%Y%m%dT%H%M%SZ", &when))
      return deny(403, "AccessDenied", "The request date cannot be read.");
    auto sent = std::chrono::system_clock::from_time_t(timegm(&when));
    auto skew = std::chrono::system_clock::now() - sent;
    if (skew > kAllowedSkew || skew < -kAllowedSkew)
      return deny(403, "RequestTimeTooSkewed", "The request time is too far from the server's time.");
    std::map<std::string, std::string> headers;
    bool signsHost = false, signsPayload = false;
    for (const auto& name : auth->signedHeaders) {
      headers[name] = req.get_header_value(name.c_str());
      signsHost |= name == "host";
      signsPayload |= name == "x-amz-content-sha256";
    }
    if (!signsHost || !signsPayload)
      return deny(403, "AccessDenied", "The host and the payload hash must be signed.");
    auto query = req.target.find('?');
    std::string path = req.target.substr(0, query);
    std::string queryText = query == std::string::npos ? "" : req.target.substr(query + 1);
    SigningKey key{settings.keyId, settings.keySecret, settings.region};
    std::string expected =
        SignRequest(key, date, CanonicalRequest(req.method, path, queryText, headers, payload));
    if (expected != auth->signature)
      return deny(403, "SignatureDoesNotMatch",
                  "The request signature we calculated does not match the signature you provided.");
    return true;
  }

  void Routes() {
    http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      if (fault == Fault::Status) {
        res.status = faultStatus;
        res.set_content("failing on purpose\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
      }
      if (fault == Fault::Page) {
        res.status = 200;
        res.set_content("<html><body>Please sign in to use this network.</body></html>\n", "text/html");
        return httplib::Server::HandlerResponse::Handled;
      }
      return httplib::Server::HandlerResponse::Unhandled;
    });
    fs::path root(settings.folder);
    http.Get(R"(/content/(.+))", [this, root](const httplib::Request& req, httplib::Response& res) {
      ServeFolder(req, res, root / "content", req.matches[1].str());
    });
    http.Get(R"(/public/(.+))", [this, root](const httplib::Request& req, httplib::Response& res) {
      ServeFolder(req, res, root / "buckets", req.matches[1].str());
    });
    http.Get(R"(/storage/(.+))", [this, root](const httplib::Request& req, httplib::Response& res) {
      if (!Authorized(req, res)) return;
      auto relative = SafeRelative(req.matches[1].str());
      if (!relative || std::distance(relative->begin(), relative->end()) < 2) {
        res.status = 400;
        res.set_content(StoreError("InvalidURI", "No bucket and key in the path."), "application/xml");
        return;
      }
      std::error_code ec;
      fs::path file = root / "buckets" / *relative;
      if (!fs::is_regular_file(file, ec)) {
        res.status = 404;
        res.set_content(StoreError("NoSuchKey", "The specified key does not exist."), "application/xml");
        return;
      }
      SendFile(res, file);
    });
    http.Post(settings.timePath, [this](const httplib::Request&, httplib::Response& res) {
      if (settings.timeReply) {
        Send(res, std::make_shared<std::string>(settings.timeReply()), "application/json");
        return;
      }
      double now =
          settings.now
              ? settings.now()
              : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      nlohmann::json reply = {{"code", 1}, {"msg", "success"}, {"data", {{"timestamp", now}}}};
      Send(res, std::make_shared<std::string>(reply.dump()), "application/json");
    });
  }
};

LocalServices::LocalServices(LocalServicesSettings settings) : server_(std::make_unique<Server>()) {
  server_->settings = std::move(settings);
  server_->Routes();
}

LocalServices::~LocalServices() { Stop(); }

std::optional<std::string> LocalServices::Start(int port) {
  if (server_->thread.joinable()) return std::nullopt;
  port_ = port == 0 ? server_->http.bind_to_any_port("127.0.0.1")
                    : (server_->http.bind_to_port("127.0.0.1", port) ? port : -1);
  if (port_ <= 0) {
    port_ = 0;
    return "the local services cannot listen on 127.0.0.1" +
           (port ? ":" + std::to_string(port) : std::string());
  }
  server_->listening = true;
  server_->thread = std::thread([server = server_.get()] {
    server->http.listen_after_bind();
    server->listening = false;
  });
  engine::Log::Infof("local services at {} serving {}", Address(), server_->settings.folder);
  return std::nullopt;
}

void LocalServices::Stop() {
  if (!server_->thread.joinable()) return;
  {
    std::lock_guard lock(server_->mutex);
    server_->stopping = true;
  }
  server_->wake.notify_all();
  // A stop that comes before the server runs is lost, so it is repeated until the server ends.
  while (server_->listening) {
    server_->http.stop();
    std::this_thread::yield();
  }
  server_->thread.join();
}

std::string LocalServices::Address() const { return "http://127.0.0.1:" + std::to_string(port_); }
std::string LocalServices::ContentAddress() const { return Address() + "/content/"; }
std::string LocalServices::PublicAddress(const std::string& bucket) const {
  return Address() + "/public/" + bucket;
}
std::string LocalServices::StorageEndpoint() const { return Address() + "/storage"; }

void LocalServices::SetFault(Fault fault, int status) {
  server_->faultStatus = status;
  server_->fault = fault;
}

int LocalServices::Requests() const { return server_->requests; }

std::unique_ptr<LocalServices> LocalServices::StartFor(Config& config, const std::string& fallbackFolder,
                                                       std::string* error) {
  bool storage = config.storageEndpoint.empty(), publicAddress = config.storagePublicAddress.empty(),
       content = config.contentAddress.empty(), publisher = config.publisherAddress.empty();
  if (!storage && !publicAddress && !content && !publisher) return nullptr;
  if (storage && (config.storageKeyId.empty() || config.storageKeySecret.empty())) {
    // No key came with the build: the run makes its own, known only to the game and its store.
    config.storageKeyId = "LOCAL" + RandomText(19);
    config.storageKeySecret = RandomText(30);
  }
  LocalServicesSettings settings;
  settings.folder = config.localFolder.empty() ? fallbackFolder : config.localFolder;
  settings.keyId = config.storageKeyId;
  settings.keySecret = config.storageKeySecret;
  settings.region = config.storageRegion;
  settings.timePath = config.publisherTimePath;
  auto services = std::make_unique<LocalServices>(std::move(settings));
  if (auto failed = services->Start()) {
    if (error) *error = *failed;
    return nullptr;
  }
  if (storage) config.storageEndpoint = services->StorageEndpoint();
  if (publicAddress) config.storagePublicAddress = services->PublicAddress(config.storageBucket);
  if (content) config.contentAddress = services->ContentAddress();
  if (publisher) config.publisherAddress = services->Address();
  return services;
}

}  // namespace platform::desktop
