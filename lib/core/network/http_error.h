#pragma once
// The REST client's own failure: what went wrong on the wire, the client's
// message for it, and the server's answer when one arrived. Repositories turn
// it into `ApiException` (api_exception.h) before it reaches the screens.

#include <optional>
#include <stdexcept>
#include <string>

#include "core/utils/json.h"

namespace zavilo {

// The kinds of transport failure.
enum class HttpErrorKind {
  connectionTimeout,  // no connection within the connect limit
  sendTimeout,        // the request could not be written in time
  receiveTimeout,     // the server went quiet for longer than the receive limit
  badCertificate,     // TLS refused the server's certificate
  badResponse,        // the server answered with a status outside 200..299
  cancel,             // the caller gave up on the request
  connectionError,    // the socket failed: refused, unreachable, dropped
  unknown,
};

class HttpError : public std::runtime_error {
 public:
  HttpError(HttpErrorKind kind, std::optional<std::string> message, std::optional<int> statusCode = std::nullopt,
            std::optional<Json> body = std::nullopt)
      : std::runtime_error(message.value_or("Error de red")),
        kind(kind),
        message(std::move(message)),
        statusCode(statusCode),
        body(std::move(body)) {}

  HttpErrorKind kind;
  // The client's wording; absent when it has none to give.
  std::optional<std::string> message;
  // Present only when a response arrived.
  std::optional<int> statusCode;
  // The decoded response body: a map or list, a text, or null when empty.
  std::optional<Json> body;
};

}  // namespace zavilo
