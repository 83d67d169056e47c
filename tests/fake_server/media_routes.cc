// "/media/..." (the files of FakeMediaFiles, to live tokens only),
// "/uploads/_vista-previa" (the picture of a link preview, through the
// server) and "/api/link-preview" (answers from a small fixed table: the
// fake server never reaches the internet).

#include <libsoup/soup.h>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/route_helpers.h"
#include "fake_server/route_table.h"
#include "fake_server/routes.h"

namespace zavilo::fake {
namespace {

// The previews the fake server knows. A link in the table with a null
// answer has no preview; any other link has none either.
const Json& previewTable() {
  static const Json table = {
      {"https://zavilo.com/novedades",
       {{"url", "https://zavilo.com/novedades"},
        {"dominio", "zavilo.com"},
        {"titulo", "Novedades de Zavilo"},
        {"descripcion", "Tableros por estado, notas de voz encadenadas y más."},
        {"imagen", "https://zavilo.com/img/novedades.png"},
        {"proporcion", 1.91}}},
      {"https://ejemplo.org/informe",
       {{"url", "https://ejemplo.org/informe"}, {"dominio", "ejemplo.org"}, {"titulo", "Informe trimestral"}}},
      {"https://ejemplo.org/sin-vista", nullptr},
  };
  return table;
}

std::optional<std::string> bearerOf(SoupServerMessage* message) {
  const char* header = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Authorization");
  if (!header || !std::string_view(header).starts_with("Bearer ")) return std::nullopt;
  return std::string(header + 7);
}

void onMedia(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer data) {
  auto* server = static_cast<FakeWorkspaceServer*>(data);
  const std::string path = decodeSegment(g_uri_get_path(soup_server_message_get_uri(message)));
  server->media().serve(message, path, bearerOf(message));
}

// The preview picture of a known link is a seeded picture of that name.
void onPreviewPicture(SoupServer*, SoupServerMessage* message, const char*, GHashTable* query, gpointer data) {
  auto* server = static_cast<FakeWorkspaceServer*>(data);
  const char* url = query ? static_cast<const char*>(g_hash_table_lookup(query, "url")) : nullptr;
  std::string name = url ? std::string(url) : "";
  name = name.substr(name.rfind('/') + 1);
  server->media().serve(message, "/media/seed/vista-previa-" + (name.empty() ? "x.png" : name), bearerOf(message));
}

}  // namespace

void registerMediaRoutes(FakeWorkspaceServer& server) {
  soup_server_add_handler(server.soup(), "/media", &onMedia, &server, nullptr);
  soup_server_add_handler(server.soup(), "/uploads/_vista-previa", &onPreviewPicture, &server, nullptr);
  server.routes().add("GET", "/api/link-preview", Access::member, [](FakeRequest& request) {
    auto url = request.query.find("url");
    if (url == request.query.end() || url->second.empty()) return FakeResponse::error(400, "Falta la url");
    const Json& table = previewTable();
    FakeResponse answer;
    answer.body = table.contains(url->second) ? table[url->second] : Json();
    return answer;
  });
}

}  // namespace zavilo::fake
