/*
 * Builds the error that REST callers catch out of the client's HttpError. Status and kind pass
 * straight through, while the text and the body are each chosen by what the server's answer looks
 * like.
 */
#include "core/network/api_exception.h"

namespace zavilo {

// The base class copies message before the member moves it, so what() and message hold the same
// text.
ApiException::ApiException(std::optional<int> statusCode, std::string message, std::optional<HttpErrorKind> type,
                           std::optional<Json> body)
    : std::runtime_error(message),
      statusCode(statusCode),
      message(std::move(message)),
      type(type),
      body(std::move(body)) {}

ApiException ApiException::from(const HttpError& error) {
  const Json* body = error.body ? &*error.body : nullptr;
  std::optional<std::string> serverText;
  if (body) {
    if (const Json* text = json::find(*body, "error")) serverText = json::asString(*text);
  }
  std::string message = serverText ? *serverText : error.message.value_or("Error de red");
  std::optional<Json> mapBody;
  // A list or plain text body is left out, so a body that is present is an object.
  if (body && body->is_object()) mapBody = *body;
  return ApiException(error.statusCode, std::move(message), error.kind, std::move(mapBody));
}

std::string ApiException::toString() const {
  return "ApiException(" + (statusCode ? std::to_string(*statusCode) : std::string("null")) + "): " + message;
}

}  // namespace zavilo
