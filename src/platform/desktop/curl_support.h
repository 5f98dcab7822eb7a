// What the desktop HTTP client and the object-storage client share of libcurl: one global set-up
// and one way to name a transfer's end.
#pragma once

#include "platform/net/http.h"

#include <string>

namespace platform::desktop {

// Initialises libcurl once per process, from whichever thread gets there first.
void EnsureCurl();

// The outcome of a transfer that ended with libcurl's code `code` and HTTP status `status`.
HttpOutcome ClassifyTransfer(int code, long status, bool cancelled);

// The settings every request of the game shares (schemes, certificates, time-out, no signals)
// applied to a libcurl handle, passed as void* to keep libcurl out of this header.
void ApplyCommonOptions(void* handle, double timeoutSeconds);

}  // namespace platform::desktop
