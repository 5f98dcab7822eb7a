// The game's own stand-ins for the servers it downloads from, on a loopback port: the content
// server (files of <folder>/content), the bucket's public address and the signed object store
// (files of <folder>/buckets/<bucket>/<key>), and the publisher's time service. Whatever address
// the configuration leaves empty is served here, so every download takes the real HTTP path.
// Tests use the same server and make it fail on purpose.
#pragma once

#include "platform/config/config.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::desktop {

struct LocalServicesSettings {
  std::string folder;  // holds content/ and buckets/
  // The key the store accepts: a request signed with another fails as at a real store.
  std::string keyId, keySecret, region = "us-east-1";
  std::string timePath = "/Api/Normal/getTime";
  // Seconds since 1970 that the time service answers; empty: the system's clock.
  std::function<double()> now;
  // The time service's whole reply, for trying a client on the replies a real service may give
  // (a failure code, a broken body); empty: the success reply with `now`.
  std::function<std::string()> timeReply;
};

class LocalServices {
 public:
  explicit LocalServices(LocalServicesSettings settings);
  ~LocalServices();  // stops the server, also one that stalls a response
  LocalServices(const LocalServices&) = delete;
  LocalServices& operator=(const LocalServices&) = delete;

  // Listens on 127.0.0.1:`port` (0: any free port). Returns an error line, or none.
  std::optional<std::string> Start(int port = 0);
  void Stop();
  int Port() const { return port_; }

  std::string Address() const;                                 // http://127.0.0.1:PORT
  std::string ContentAddress() const;                          // .../content/
  std::string PublicAddress(const std::string& bucket) const;  // .../public/BUCKET
  std::string StorageEndpoint() const;                         // .../storage

  // A failure for every following request, until it is set back to None.
  enum class Fault {
    None,
    Status,   // answer `status` without content
    Cut,      // promise the whole body, send half of it and close the connection
    Stall,    // send nothing until the server stops
    Chunked,  // send bodies without a length
    Page,     // answer 200 with a web page instead, as a captive portal does
  };
  void SetFault(Fault fault, int status = 500);

  // Requests answered so far.
  int Requests() const;

  // Fills every empty address of `config` with this kind of server, started on a free port, and
  // gives the store per-run keys when the configuration has none. Returns none when every
  // address is configured (nothing to serve), or an error line when the server cannot start.
  static std::unique_ptr<LocalServices> StartFor(Config& config, const std::string& fallbackFolder,
                                                 std::string* error);

 private:
  struct Server;
  std::unique_ptr<Server> server_;
  int port_ = 0;
};

}  // namespace platform::desktop
