/*
 * Sends one authenticated POST per call and turns libsoup's callback into something a coroutine
 * can await. The request runs on the main loop while `post` is suspended; the callback settles the
 * wait, and only then is the HTTP status judged.
 */
#include "core/desktop/links_client.h"

#include <stdexcept>

#include <libsoup/soup.h>

#include "core/config/api_config.h"

namespace zavilo {

SoupLinksClient::SoupLinksClient() : soup_(adoptGObject(soup_session_new_with_options("timeout", 10u, nullptr))) {}

Task<> SoupLinksClient::post(std::string path, std::string credential, std::optional<Json> body) {
  const std::string url = ApiConfig::baseUrl() + path;
  GObjectPtr<SoupMessage> message = adoptGObject(soup_message_new(SOUP_METHOD_POST, url.c_str()));
  if (!message) throw std::runtime_error("dirección inválida");
  const std::string bearer = "Bearer " + credential;
  soup_message_headers_replace(soup_message_get_request_headers(message.get()), "Authorization", bearer.c_str());
  if (body) {
    const std::string text = json::dump(*body);
    // `g_bytes_new` copies the text and the message takes its own reference, so both locals may go
    // before sending starts.
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    soup_message_set_request_body_from_bytes(message.get(), "application/json", bytes);
    g_bytes_unref(bytes);
  }
  // The callback settles a heap copy of this one, so copies must share one outcome.
  Completion<> done;
  soup_session_send_and_read_async(
      soup_.get(), message.get(), G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, void* data) {
        auto* done = static_cast<Completion<>*>(data);
        GError* error = nullptr;
        GBytes* answer = soup_session_send_and_read_finish(SOUP_SESSION(source), result, &error);
        // An empty answer still gives a non-null `GBytes`; null means failure, with `error` set.
        if (answer) {
          g_bytes_unref(answer);
          done->resolve();
        } else {
          done->reject(std::make_exception_ptr(std::runtime_error(error->message)));
          g_error_free(error);
        }
        delete done;
      },
      new Completion<>(done));
  co_await done.task();
  // libsoup reports a 404 as a finished exchange, so it reaches this check: 204 passes, 404
  // throws.
  const unsigned status = soup_message_get_status(message.get());
  if (status < 200 || status > 299) throw std::runtime_error("el servidor respondió " + std::to_string(status));
}

}  // namespace zavilo
