// Web addresses as the network services see them: which scheme an address names, whether the
// game may fetch or open it, and how it may appear in a log line.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The scheme in lower case ("https"), or empty when the text names none.
std::string AddressScheme(std::string_view address);

// An http or https address with a host: the only kind the HTTP client sends a request to.
bool IsWebAddress(std::string_view address);

// The address without its user part, query and fragment, which may carry keys or signatures:
// the form that log lines and error reports show.
std::string RedactAddress(std::string_view address);

// Percent-encodes every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~), and "/" too when
// `keepSlash`: the encoding of request signing and of object keys in a path.
std::string PercentEncode(std::string_view text, bool keepSlash);

}  // namespace platform
