/*
 * Prepares a multipart/form-data upload as a list of body pieces: a preamble with the optional
 * trim fields and the file part's headers, the content, and the closing boundary. `deArchivo` and
 * `deBytes` differ only in where the content comes from; both construct the form, which writes the
 * preamble, and then call `finish`. The caller takes the content type and the length from the
 * finished form, and `takeStream` last, since it gives the pieces away.
 */
#include "features/workspace/data/upload_form.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixinputstream.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <numeric>

namespace zavilo {
namespace {

constexpr const char* kCrLf = "\r\n";

// The boundary must not occur in the content, which is not searched for it; the random UUID makes
// a clash practically impossible.
std::string newBoundary() {
  gchar* uuid = g_uuid_string_random();
  std::string boundary = std::string("zavilo-") + uuid;
  g_free(uuid);
  return boundary;
}

// A file name inside the quoted header value: the quote and line breaks
// are escaped as browsers do, so a name can never end the header. A
// backslash would escape the character after it in a quoted string, so it is
// written as an escaped backslash and arrives as itself.
std::string quotedFileName(const std::string& fileName) {
  std::string out;
  for (char c : fileName) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "%22";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out;
}

// One complete form part. The empty line divides its headers from the value, and the final line
// break lets the next boundary start on a line of its own.
std::string field(const std::string& boundary, const char* name, std::int64_t value) {
  return "--" + boundary + kCrLf + "Content-Disposition: form-data; name=\"" + name + "\"" + kCrLf + kCrLf +
         std::to_string(value) + kCrLf;
}

// Takes the error number as an argument, because a `close` made before the call may have changed
// `errno`.
[[noreturn]] void failFor(const std::string& path, int error) {
  throw std::filesystem::filesystem_error("No se pudo leer el archivo para subirlo", std::filesystem::path(path),
                                          std::error_code(error, std::generic_category()));
}

}  // namespace

// The chunks are views into `bytes`, which must outlive them. The reserve rounds up: one byte more
// than `kTrozoDeSubida` gives two chunks, the second of one byte, and empty input gives none.
std::vector<std::span<const std::uint8_t>> trozosDeSubida(std::span<const std::uint8_t> bytes) {
  std::vector<std::span<const std::uint8_t>> trozos;
  trozos.reserve((bytes.size() + kTrozoDeSubida - 1) / kTrozoDeSubida);
  for (std::size_t start = 0; start < bytes.size(); start += kTrozoDeSubida)
    trozos.push_back(bytes.subspan(start, std::min(kTrozoDeSubida, bytes.size() - start)));
  return trozos;
}

std::string mimeTypeOf(const std::string& fileName) {
  constexpr const char* kUnknown = "application/octet-stream";
  if (fileName.find('.') == std::string::npos) return kUnknown;
  gboolean uncertain = FALSE;
  // No content is passed, so the guess rests on the name alone; an uncertain one falls back to the
  // generic type.
  gchar* type = g_content_type_guess(fileName.c_str(), nullptr, 0, &uncertain);
  gchar* mime = type ? g_content_type_get_mime_type(type) : nullptr;
  std::string out = mime && !uncertain ? mime : kUnknown;
  g_free(mime);
  g_free(type);
  return out;
}

// The preamble ends with the empty line after the file part's headers, so the content has to be
// the very next piece.
FormularioDeSubida::FormularioDeSubida(const std::string& fileName, RecorteDeSubida recorte)
    : boundary_(newBoundary()) {
  std::string preamble;
  if (recorte.desdeMs) preamble += field(boundary_, "recorte_desde_ms", *recorte.desdeMs);
  if (recorte.hastaMs) preamble += field(boundary_, "recorte_hasta_ms", *recorte.hastaMs);
  preamble += "--" + boundary_ + kCrLf + "Content-Disposition: form-data; name=\"file\"; filename=\"" +
              quotedFileName(fileName) + "\"" + kCrLf + "Content-Type: " + mimeTypeOf(fileName) + kCrLf + kCrLf;
  pieces_.push_back(BodyPiece::text(std::move(preamble)));
}

void FormularioDeSubida::finish(std::vector<BodyPiece> content, std::int64_t fileSize) {
  for (BodyPiece& piece : content) pieces_.push_back(std::move(piece));
  // The leading line break ends the content and the "--" after the boundary marks the end of the
  // form. The inner parentheses make a `std::string` first; without them two plain character
  // pointers would be added, which does not compile.
  pieces_.push_back(BodyPiece::text(kCrLf + ("--" + boundary_) + "--" + kCrLf));
  fileSize_ = fileSize;
}

FormularioDeSubida FormularioDeSubida::deArchivo(const std::string& path, const std::string& fileName,
                                                 RecorteDeSubida recorte) {
  // Type and size are asked of the open descriptor and not of the path, so they describe the very
  // file that will be read even if the path is replaced meanwhile.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failFor(path, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    failFor(path, error);
  }
  // The declared length comes from `st_size`, which gives a byte count to rely on for regular
  // files but not for pipes or devices.
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    failFor(path, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
  }
  FormularioDeSubida form(fileName, recorte);
  std::vector<BodyPiece> content;
  // TRUE makes the stream the owner of `fd`, which it closes itself; from here on nothing else may
  // close it.
  content.push_back(BodyPiece::file(adoptGObject(g_unix_input_stream_new(fd, TRUE)), info.st_size));
  form.finish(std::move(content), info.st_size);
  return form;
}

// `bytes` must not be null. Each piece shares ownership of the buffer, so the caller may drop its
// own pointer before the upload ends.
FormularioDeSubida FormularioDeSubida::deBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                               const std::string& fileName) {
  FormularioDeSubida form(fileName, {});
  std::vector<BodyPiece> content;
  for (std::span<const std::uint8_t> trozo : trozosDeSubida(*bytes))
    content.push_back(BodyPiece::view(bytes, static_cast<std::size_t>(trozo.data() - bytes->data()), trozo.size()));
  form.finish(std::move(content), static_cast<std::int64_t>(bytes->size()));
  return form;
}

std::string FormularioDeSubida::contentType() const { return "multipart/form-data; boundary=" + boundary_; }

// Covers the whole body, not just the file: the preamble, the content and a closing piece of 51
// bytes, which is a boundary of 7 + 36 characters and 8 around it.
std::int64_t FormularioDeSubida::length() const {
  return std::accumulate(pieces_.begin(), pieces_.end(), std::int64_t{0},
                         [](std::int64_t sum, const BodyPiece& piece) { return sum + piece.size(); });
}

// Works once per form: the pieces leave with the stream, so `length` has to be read before this.
GObjectPtr<GInputStream> FormularioDeSubida::takeStream() { return newUploadBodyStream(std::move(pieces_)); }

}  // namespace zavilo
