#include "platform/net/http.h"

namespace platform {

const char* HttpOutcomeName(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Success: return "success";
    case HttpOutcome::HttpError: return "HTTP error";
    case HttpOutcome::ConnectionError: return "connection error";
    case HttpOutcome::TimedOut: return "timed out";
    case HttpOutcome::Cancelled: return "cancelled";
    case HttpOutcome::Refused: return "refused";
    case HttpOutcome::FileError: return "file error";
  }
  return "unknown";
}

double HttpProgress::Fraction() const {
  if (total < 0) return -1;
  if (total == 0) return 1;
  return received >= total ? 1.0 : static_cast<double>(received) / static_cast<double>(total);
}

}  // namespace platform
