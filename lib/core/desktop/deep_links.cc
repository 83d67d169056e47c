/*
 * Turns links from outside into in-app routes and sends routes to their target. rutaDeEnlace does
 * the first step, and DeepLinkService applies it to the entry arguments and to argument lists that
 * arrive later. irA does the second: it tries a widget destination, then a chat, and hands what is
 * left to push. Path segments are decoded when parsed and encoded again when a route is built.
 */
#include "core/desktop/deep_links.h"

#include <glib.h>

#include "core/desktop/external_ids.h"
#include "core/network/uri_encoding.h"
#include "features/auth/data/pending_push_chat.h"

namespace zavilo {

namespace {

// A link taken apart: scheme, host, decoded non-empty path segments and the
// query's "chat".
struct Enlace {
  std::string scheme;
  std::string host;
  std::vector<std::string> segments;
  std::string chat;
};

std::optional<Enlace> parse(std::string_view text) {
  // Parsed in encoded form so that the path is split at its real slashes before decoding:
  // "/chat/a%2Fb" gives "chat" and "a/b", not three segments.
  GUri* uri = g_uri_parse(std::string(text).c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!uri) return std::nullopt;
  Enlace enlace;
  enlace.scheme = g_uri_get_scheme(uri) ? g_uri_get_scheme(uri) : "";
  for (char& c : enlace.scheme) c = static_cast<char>(g_ascii_tolower(c));
  if (const char* host = g_uri_get_host(uri)) {
    char* decoded = g_uri_unescape_string(host, nullptr);
    enlace.host = decoded ? decoded : "";
    g_free(decoded);
  }
  bool valid = true;
  gchar** parts = g_strsplit(g_uri_get_path(uri), "/", -1);
  for (gchar** part = parts; *part; ++part) {
    // Leading, doubled and trailing slashes leave empty parts, so "/chat//x/" still gives just
    // "chat" and "x".
    if (**part == '\0') continue;
    char* decoded = g_uri_unescape_string(*part, nullptr);
    // A bad escape makes the whole link invalid, but the loop goes on so that the parts and the
    // URI are freed below before returning.
    if (!decoded) valid = false;
    else enlace.segments.emplace_back(decoded);
    g_free(decoded);
  }
  g_strfreev(parts);
  if (const char* query = g_uri_get_query(uri)) {
    // The parser decodes the values itself. A query it cannot parse leaves chat empty and the link
    // still valid.
    if (GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr)) {
      if (auto* chat = static_cast<const char*>(g_hash_table_lookup(params, "chat"))) enlace.chat = chat;
      g_hash_table_unref(params);
    }
  }
  g_uri_unref(uri);
  if (!valid) return std::nullopt;
  return enlace;
}

std::optional<std::string> rutaDelWidget(const Enlace& enlace) {
  std::vector<std::string> parts;
  if (!enlace.host.empty()) parts.push_back(enlace.host);
  parts.insert(parts.end(), enlace.segments.begin(), enlace.segments.end());
  if (parts.size() == 1 && parts[0] == "tablero") return "/tablero";
  if (parts.size() == 2 && parts[0] == "tarea") {
    std::string route = "/tarea/" + encodePathSegment(parts[1]);
    if (!enlace.chat.empty()) route += "?chat=" + encodeComponent(enlace.chat);
    return route;
  }
  return std::nullopt;
}

bool esRutaDeDosPartes(const std::string& first) { return first == "activar" || first == "chat"; }

}  // namespace

std::string DestinoDelWidget::toString() const {
  return "DestinoDelWidget(" + tareaId.value_or("null") + ", " + chat.value_or("null") + ")";
}

ValueNotifier<std::optional<DestinoDelWidget>>& pendingWidgetDestino() {
  static ValueNotifier<std::optional<DestinoDelWidget>> destino;
  return destino;
}

std::optional<std::string> rutaDeEnlace(std::string_view link) {
  auto enlace = parse(link);
  if (!enlace) return std::nullopt;
  if (enlace->scheme == "zavilo") {
    if (auto route = rutaDelWidget(*enlace)) return route;
    if (esRutaDeDosPartes(enlace->host) && enlace->segments.size() == 1)
      return "/" + enlace->host + "/" + encodePathSegment(enlace->segments[0]);
    // An unrecognised host ends the search for this scheme. Without a host the path rule below
    // applies, so "zavilo:/chat/x" gives "/chat/x".
    if (!enlace->host.empty()) return std::nullopt;
  }
  if (enlace->segments.size() == 2 && esRutaDeDosPartes(enlace->segments[0]))
    return "/" + enlace->segments[0] + "/" + encodePathSegment(enlace->segments[1]);
  return std::nullopt;
}

std::optional<std::string> chatIdDeRuta(std::string_view route) {
  if (route.starts_with("#")) route.remove_prefix(1);
  // The scheme is added only to make a bare route parse as a URI: "#/chat/x" loses its "#" and is
  // read as "zavilo:/chat/x".
  auto enlace = parse(std::string("zavilo:") + std::string(route));
  if (!enlace || enlace->segments.size() != 2 || enlace->segments[0] != "chat") return std::nullopt;
  if (!esIdDeChatValido(enlace->segments[1])) return std::nullopt;
  return enlace->segments[1];
}

std::optional<DestinoDelWidget> destinoDelWidgetDeRuta(std::string_view route) {
  auto enlace = parse(std::string("zavilo:") + std::string(route));
  if (!enlace) return std::nullopt;
  // An empty destination stands for the board; a task destination has its id set.
  if (enlace->segments.size() == 1 && enlace->segments[0] == "tablero") return DestinoDelWidget{};
  if (enlace->segments.size() == 2 && enlace->segments[0] == "tarea" && esIdDeChatValido(enlace->segments[1])) {
    DestinoDelWidget destino{enlace->segments[1], std::nullopt};
    // An invalid task id gives no destination at all, while an invalid chat is only dropped and
    // the task kept.
    if (!enlace->chat.empty() && esIdDeChatValido(enlace->chat)) destino.chat = enlace->chat;
    return destino;
  }
  return std::nullopt;
}

// Widget and chat routes never reach push. Another route, such as "/activar/x", goes to push, or
// nowhere when push is empty.
void irA(const std::string& route, const std::function<void(const std::string&)>& push) {
  if (auto destino = destinoDelWidgetDeRuta(route)) {
    pendingWidgetDestino().setValue(destino);
  } else if (auto chatId = chatIdDeRuta(route)) {
    abrirDesdeAviso(*chatId);
  } else if (push) {
    push(route);
  }
}

DeepLinkService::DeepLinkService(std::vector<std::string> entryArguments, Subscribe subscribe)
    : entryArguments_(std::move(entryArguments)), subscribe_(std::move(subscribe)) {}

// Gives back the first argument that maps to a route, as it was received and not as the route.
std::optional<std::string> DeepLinkService::initialLink() const {
  for (const std::string& argument : entryArguments_)
    if (rutaDeEnlace(argument)) return argument;
  return std::nullopt;
}

void DeepLinkService::listen(std::function<void(const std::string& route)> callback) {
  if (!subscribe_) return;
  // The handler owns the callback, which must live on after listen returns. It runs once for each
  // argument that maps to a route, in the order received.
  subscription_ = subscribe_([callback = std::move(callback)](const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
      if (auto route = rutaDeEnlace(argument)) callback(*route);
  });
}

}  // namespace zavilo
