// "/api/upload": a multipart form with the optional trim fields and the part
// "file", answered with the file's server-relative media path.

#include <libsoup/soup.h>

#include "fake_server/fake_workspace_server.h"
#include "fake_server/route_helpers.h"
#include "fake_server/routes.h"

namespace zavilo::fake {
namespace {

// The explicit size keeps zero bytes, so binary files survive. GLib may return null for an empty
// body, and the empty literal then stands in for it.
std::string textOf(GBytes* bytes) {
  gsize size = 0;
  const char* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return std::string(data ? data : "", size);
}

// The part's name and file name from its Content-Disposition.
std::pair<std::string, std::string> dispositionOf(SoupMessageHeaders* headers) {
  // libsoup fills the table only when the header parses, and the caller then owns it. A part with
  // no name or no file name leaves that half of the pair empty.
  GHashTable* params = nullptr;
  std::pair<std::string, std::string> out;
  if (soup_message_headers_get_content_disposition(headers, nullptr, &params)) {
    if (auto* name = static_cast<const char*>(g_hash_table_lookup(params, "name"))) out.first = name;
    if (auto* file = static_cast<const char*>(g_hash_table_lookup(params, "filename"))) out.second = file;
    g_hash_table_destroy(params);
  }
  return out;
}

// A file name safe inside a media path.
std::string pathSafe(const std::string& name) {
  // Works byte by byte, so a letter of two bytes in UTF-8 turns into two underscores: "año 1.pdf"
  // becomes "a__o_1.pdf". The fallback name keeps the media path from ending in a slash.
  std::string out;
  for (char c : name) out += g_ascii_isalnum(c) || c == '.' || c == '-' || c == '_' ? c : '_';
  return out.empty() ? "archivo" : out;
}

FakeResponse upload(FakeWorkspace& workspace, const FakeRequest& request) {
  auto type = request.headers.find("content-type");
  if (type == request.headers.end() || !type->second.starts_with("multipart/form-data"))
    return FakeResponse::error(415, "Se esperaba un formulario multipart");
  // The whole header value is handed over because it carries the boundary that the parser splits
  // the body by.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_MULTIPART);
  soup_message_headers_replace(headers, "Content-Type", type->second.c_str());
  GBytes* body = g_bytes_new(request.body.data(), request.body.size());
  SoupMultipart* form = soup_multipart_new_from_message(headers, body);
  // Both inputs are released before the result is checked, so the 400 answer leaks neither.
  g_bytes_unref(body);
  soup_message_headers_unref(headers);
  if (!form) return FakeResponse::error(400, "El formulario no se puede leer");

  FakeUpload received;
  bool hasFile = false;
  for (int i = 0; i < soup_multipart_get_length(form); ++i) {
    // Both pointers stay owned by the form. Their contents are copied out inside the loop, and the
    // form is freed after it.
    SoupMessageHeaders* partHeaders = nullptr;
    GBytes* partBody = nullptr;
    if (!soup_multipart_get_part(form, i, &partHeaders, &partBody)) continue;
    auto [name, fileName] = dispositionOf(partHeaders);
    // Records the part names in order of arrival, repeats included. In the fields, and for "file"
    // itself, a later part replaces an earlier one of the same name.
    received.parts.push_back(name);
    if (name == "file") {
      hasFile = true;
      received.fileName = fileName;
      const char* partType = soup_message_headers_get_content_type(partHeaders, nullptr);
      received.contentType = partType ? partType : "";
      received.bytes = textOf(partBody);
    } else {
      received.fields[name] = textOf(partBody);
    }
  }
  soup_multipart_free(form);
  if (!hasFile) return FakeResponse::error(422, "Falta el archivo");
  // The limit is inclusive: a file of exactly kFakeMaxUploadBytes passes. A refused upload takes
  // no id and is not recorded.
  if (static_cast<std::int64_t>(received.bytes.size()) > kFakeMaxUploadBytes) {
    FakeResponse tooLarge = FakeResponse::error(413, "El archivo supera el máximo permitido");
    tooLarge.body["maxBytes"] = kFakeMaxUploadBytes;
    return tooLarge;
  }
  received.url = "/media/uploads/" + workspace.newId("up-") + "/" + pathSafe(received.fileName);
  // The answer gives the name as it was sent, while the URL carries the cleaned one. It is built
  // before received is moved into the workspace.
  Json answer{{"url", received.url}, {"name", received.fileName}, {"size", received.bytes.size()}};
  // One of the two trim fields is enough, whatever its value. The recorded bytes stay as they
  // came.
  if (received.fields.contains("recorte_desde_ms") || received.fields.contains("recorte_hasta_ms"))
    answer["recortado"] = true;
  workspace.uploads.push_back(std::move(received));
  return FakeResponse::ok(answer);
}

}  // namespace

void registerUploadRoutes(FakeWorkspaceServer& server) {
  FakeWorkspace& workspace = server.workspace();
  // The handler keeps a reference, so the workspace must outlive the routes.
  server.routes().add("POST", "/api/upload", Access::member,
                      [&workspace](FakeRequest& request) { return upload(workspace, request); });
}

}  // namespace zavilo::fake
