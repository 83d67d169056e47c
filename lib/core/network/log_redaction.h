#pragma once
// Socket URLs carry the device token and the pairing secret as query values;
// anything written to the log goes through here first.

#include <string>
#include <string_view>

namespace zavilo {

// The text with the values of the "token" and "secret" query parameters of
// every URL in it replaced by "***".
std::string redactSecrets(std::string_view text);

}  // namespace zavilo
