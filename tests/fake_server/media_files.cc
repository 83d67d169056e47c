/*
 * Answers GETs for media paths. find looks for the bytes in a set order: files given through put,
 * then the workspace's uploads, then, under the two seeded prefixes, content made on the spot from
 * the path. serve records the request, checks method and session, finds the file and only then
 * looks for a fault; a plain answer goes through libsoup, while a cut or stalled one is written on
 * the raw connection by sendRaw. Connections left stalled stay in held_ until the destructor
 * closes them.
 */
#include "fake_server/media_files.h"

#include <cairo-pdf.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <libsoup/soup.h>

#include "core/runtime/gobject_ptr.h"
#include "fake_server/fake_workspace.h"

namespace zavilo::fake {
namespace {

bool endsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A small picture of a colour taken from the path, so seeded photos decode.
std::string pictureFor(const std::string& path, const char* format) {
  auto pixbuf = adoptGObject(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 64, 48));
  // The fill colour is 0xRRGGBBAA: the hash's low 32 bits give it, and the or sets the last byte
  // to full alpha, so 0x12345678 becomes 0x123456ff. The same path gives the same colour
  // throughout a run.
  gdk_pixbuf_fill(pixbuf.get(), static_cast<guint32>(std::hash<std::string>{}(path)) | 0xffu);
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, format, nullptr, nullptr)) return {};
  std::string bytes(buffer, size);
  g_free(buffer);
  return bytes;
}

// A one-page document naming its file, so seeded PDFs open in the viewer.
std::string pdfFor(const std::string& path) {
  std::string bytes;
  // The plus turns the captureless lambda into the function pointer cairo takes; bytes travels as
  // the closure, so it must outlive the surface.
  auto write = +[](void* out, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(write, &bytes, 595, 842);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 24);
  cairo_move_to(cr, 56, 96);
  // For a path without a slash, npos + 1 wraps to 0 and the whole path is shown.
  cairo_show_text(cr, path.substr(path.find_last_of('/') + 1).c_str());
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  for (int line = 0; line < 40; ++line) {
    cairo_move_to(cr, 56, 140 + line * 16);
    cairo_show_text(cr, "Documento de ejemplo del espacio de trabajo de prueba.");
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);  // finishes the document into `bytes`
  return bytes;
}

// Readable filler of a fixed length for seeded files that are not pictures.
std::string fillerFor(const std::string& path) {
  std::string bytes;
  while (bytes.size() < 4096) bytes += "zavilo " + path + "\n";
  // The loop stops at or past 4096, so the last line is cut to make the length exact.
  bytes.resize(4096);
  return bytes;
}

}  // namespace

FakeMediaFiles::FakeMediaFiles(FakeWorkspace& workspace) : workspace_(workspace) {}

FakeMediaFiles::~FakeMediaFiles() {
  for (auto& stream : held_) g_io_stream_close(stream.get(), nullptr, nullptr);
}

void FakeMediaFiles::put(const std::string& path, std::string bytes, std::string contentType) {
  files_[path] = File{std::move(bytes), std::move(contentType)};
}

std::optional<FakeMediaFiles::File> FakeMediaFiles::find(const std::string& path) const {
  if (auto file = files_.find(path); file != files_.end()) return file->second;
  for (const FakeUpload& upload : workspace_.uploads) {
    if (upload.url == path)
      return File{upload.bytes, upload.contentType.empty() ? "application/octet-stream" : upload.contentType};
  }
  if (!path.starts_with("/media/seed/") && !path.starts_with("/media/stickers/")) return std::nullopt;
  if (endsWith(path, ".jpg") || endsWith(path, ".jpeg")) return File{pictureFor(path, "jpeg"), "image/jpeg"};
  if (endsWith(path, ".png")) return File{pictureFor(path, "png"), "image/png"};
  if (endsWith(path, ".pdf")) return File{pdfFor(path), "application/pdf"};
  return File{fillerFor(path), "application/octet-stream"};
}

std::optional<std::string> FakeMediaFiles::bytesOf(const std::string& path) const {
  auto file = find(path);
  return file ? std::optional(file->bytes) : std::nullopt;
}

// Stays in force for later requests of the path; a second call replaces it.
void FakeMediaFiles::fault(const std::string& path, MediaFault fault) { faults_[path] = fault; }

int FakeMediaFiles::hits(const std::string& path) const {
  auto hit = hits_.find(path);
  return hit == hits_.end() ? 0 : hit->second;
}

std::optional<std::string> FakeMediaFiles::lastBearer(const std::string& path) const {
  auto bearer = bearers_.find(path);
  // Empty both for a path never asked for and for one last asked for without a bearer; hits tells
  // the two apart.
  return bearer == bearers_.end() ? std::nullopt : bearer->second;
}

void FakeMediaFiles::serve(SoupServerMessage* message, const std::string& path,
                           const std::optional<std::string>& bearer) {
  // Recorded before the checks below, so refused requests count too.
  ++hits_[path];
  bearers_[path] = bearer;
  auto answerText = [message](int status, const char* text) {
    soup_server_message_set_status(message, static_cast<guint>(status), nullptr);
    soup_server_message_set_response(message, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, text, strlen(text));
  };
  if (std::string(soup_server_message_get_method(message)) != "GET") return answerText(405, "Solo GET");
  if (!bearer || !workspace_.userForToken(*bearer)) return answerText(401, "Sesión inválida");
  auto file = find(path);
  if (!file) return answerText(404, "No existe ese archivo");
  // A fault needs a file that exists, since an unknown path has already got its 404. Status wins
  // over redirect, and redirect over the raw answer.
  if (auto fault = faults_.find(path); fault != faults_.end()) {
    if (fault->second.status) return answerText(*fault->second.status, "Falla de prueba");
    if (fault->second.redirectTo) {
      soup_server_message_set_redirect(message, 302, fault->second.redirectTo->c_str());
      return;
    }
    return sendRaw(message, *file, fault->second);
  }
  soup_server_message_set_status(message, 200, nullptr);
  // Copied because file ends with this call, before libsoup may have sent it.
  soup_server_message_set_response(message, file->contentType.c_str(), SOUP_MEMORY_COPY, file->bytes.data(),
                                   file->bytes.size());
}

// A faulty answer is written by hand on the connection taken from libsoup,
// which would otherwise never send fewer bytes than it declared.
void FakeMediaFiles::sendRaw(SoupServerMessage* message, const File& file, const MediaFault& fault) {
  // The caller now owns a reference: held_ adopts it for a stall, otherwise it is released at the
  // end.
  GIOStream* stream = soup_server_message_steal_connection(message);
  if (!stream) return;
  std::string head = "HTTP/1.1 200 OK\r\nContent-Type: " + file.contentType + "\r\nConnection: close\r\n";
  // Declares the full size even when less is sent: 4096 bytes with cutAfter 1000 announce 4096 and
  // close after 1000, which a client can notice as a short body.
  if (!fault.withoutLength) head += "Content-Length: " + std::to_string(file.bytes.size()) + "\r\n";
  std::size_t sent = file.bytes.size();
  if (fault.cutAfter) sent = std::min(sent, *fault.cutAfter);
  if (fault.stallAfter) sent = std::min(sent, *fault.stallAfter);
  std::string out = head + "\r\n" + file.bytes.substr(0, sent);
  GOutputStream* output = g_io_stream_get_output_stream(stream);
  g_output_stream_write_all(output, out.data(), out.size(), nullptr, nullptr, nullptr);
  g_output_stream_flush(output, nullptr, nullptr);
  if (fault.stallAfter) {
    held_.push_back(adoptGObject(stream));  // open and silent until the server ends
    return;
  }
  g_io_stream_close(stream, nullptr, nullptr);
  g_object_unref(stream);
}

}  // namespace zavilo::fake
