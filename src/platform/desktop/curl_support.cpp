/*
 * Wraps the parts of libcurl that its callers share: set-up, the options of a new handle and the
 * reading of a finished transfer. The order matters: EnsureCurl before a handle is made,
 * ApplyCommonOptions before the transfer runs, ClassifyTransfer on the code that libcurl returned.
 */
#include "platform/desktop/curl_support.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace platform::desktop {

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An answer that arrived whole can still be a failure: CURLE_OK with status 404 gives HttpError.
// An abort or a write error counts as Cancelled only when the caller's flag says so.
HttpOutcome ClassifyTransfer(int code, long status, bool cancelled) {
  switch (code) {
    case CURLE_OK: return status >= 200 && status < 300 ? HttpOutcome::Success : HttpOutcome::HttpError;
    case CURLE_OPERATION_TIMEDOUT: return HttpOutcome::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK: return cancelled ? HttpOutcome::Cancelled : HttpOutcome::ConnectionError;
    case CURLE_WRITE_ERROR: return cancelled ? HttpOutcome::Cancelled : HttpOutcome::FileError;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return HttpOutcome::Refused;
    default: return HttpOutcome::ConnectionError;
  }
}

void ApplyCommonOptions(void* raw, double timeoutSeconds) {
  CURL* handle = static_cast<CURL*>(raw);
  // A redirect to another scheme (file:, ftp:) is refused as the first address would be.
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  // Worker threads must not be interrupted by libcurl's alarm signals.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  // libcurl takes a time-out of 0 to mean none, so 0 seconds becomes 1 ms here; the upper bound
  // still fits a 32-bit long.
  double ms = std::isfinite(timeoutSeconds) ? std::clamp(timeoutSeconds * 1000.0, 1.0, 2.0e9) : 2.0e9;
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(ms));
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ms));
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "Aerivale");
}

}  // namespace platform::desktop
