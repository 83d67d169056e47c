/*
 * Answers whether the API host can be resolved by racing an asynchronous GIO look-up against a
 * timer. Both sides hold a copy of the same Completion, and the coroutine waits on its task. The
 * look-up maps its outcome to true, false or no value, and the timer gives no value and cancels
 * the look-up.
 */
#include "core/network/connectivity.h"

#include <gio/gio.h>

#include <memory>

#include "core/config/api_config.h"
#include "core/runtime/gobject_ptr.h"

namespace zavilo {
namespace {

constexpr Millis kLookupLimit{3'000};

// A URL that does not parse, or has no host, gives an empty string, which hayInternet() answers
// with no value.
std::string hostOf(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  std::string host = uri && g_uri_get_host(uri) ? g_uri_get_host(uri) : "";
  if (uri) g_uri_unref(uri);
  return host;
}

void onResolved(GObject* source, GAsyncResult* result, gpointer data) {
  // Takes back the heap copy made in hayInternet(), so it is freed on every return path.
  std::unique_ptr<Completion<std::optional<bool>>> done(static_cast<Completion<std::optional<bool>>*>(data));
  GError* error = nullptr;
  GList* addresses = g_resolver_lookup_by_name_finish(G_RESOLVER(source), result, &error);
  if (addresses) {
    g_resolver_free_addresses(addresses);
    done->resolve(std::optional<bool>(true));
    return;
  }
  // Not found, or no way to ask: the network is not there. A cancelled or
  // broken look-up says nothing either way.
  const bool noNetwork = error && (g_error_matches(error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND) ||
                                   g_error_matches(error, G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE));
  // A host that is not found gives false; a cancelled look-up sets another error and gives no
  // value.
  const bool answered = !error || noNetwork;
  g_clear_error(&error);
  done->resolve(answered ? std::optional<bool>(false) : std::nullopt);
}

}  // namespace

Task<std::optional<bool>> hayInternet() { return hayInternet(ApiConfig::baseUrl(), Clock::system()); }

Task<std::optional<bool>> hayInternet(std::string baseUrl, Clock& clock, GResolver* resolver) {
  const std::string host = hostOf(baseUrl);
  if (host.empty() || g_hostname_is_ip_address(host.c_str()) || g_ascii_strcasecmp(host.c_str(), "localhost") == 0)
    co_return std::nullopt;

  // The default resolver comes with a reference to adopt, whereas a caller's resolver needs one of
  // its own.
  GObjectPtr<GResolver> chosen = resolver ? retainGObject(resolver) : adoptGObject(g_resolver_get_default());
  GObjectPtr<GCancellable> cancellable = adoptGObject(g_cancellable_new());
  Completion<std::optional<bool>> done;
  Timer limit = clock.startTimer(kLookupLimit, [done, cancel = cancellable.get()] {
    done.resolve(std::optional<bool>());
    g_cancellable_cancel(cancel);
  });
  // GIO calls back once even after cancellation, so onResolved can own this copy.
  g_resolver_lookup_by_name_async(chosen.get(), host.c_str(), cancellable.get(), &onResolved,
                                  new Completion<std::optional<bool>>(done));
  co_return co_await done.task();
}

}  // namespace zavilo
