#pragma once
// The one error type that REST callers see: the status of a failed response,
// the text to show to the user, the kind of transport failure and the
// server's JSON body. It never carries a token or a secret.

#include <optional>
#include <stdexcept>
#include <string>

#include "core/network/http_error.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"

namespace zavilo {

class ApiException : public std::runtime_error {
 public:
  ApiException(std::optional<int> statusCode, std::string message, std::optional<HttpErrorKind> type = std::nullopt,
               std::optional<Json> body = std::nullopt);

  // The message is the server's "error" text when its body is a map that has
  // one (never its "message"), else the client's own message, else
  // "Error de red".
  static ApiException from(const HttpError& error);

  // "ApiException(<status or null>): <message>"
  std::string toString() const;

  std::optional<int> statusCode;
  std::string message;
  std::optional<HttpErrorKind> type;
  // A copy of the response body when it was a JSON map.
  std::optional<Json> body;
};

// Awaits a REST call and turns the client's failure into `ApiException`;
// every other error passes unchanged.
template <typename T>
Task<T> asApiCall(Task<T> call) {
  try {
    co_return co_await call;
  } catch (const HttpError& error) {
    throw ApiException::from(error);
  }
}

}  // namespace zavilo
