#pragma once
// The multipart/form-data body of one upload: the optional trim fields
// "recorte_desde_ms" and "recorte_hasta_ms", then the part "file" with its
// file name and the MIME type of its extension. The content is never
// copied: a file on disk is opened now and read only while the body is
// written, a buffer is offered as 64 KiB views.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/runtime/gobject_ptr.h"
#include "features/workspace/data/upload_body_stream.h"

namespace zavilo {

// The size of the views a buffer is offered in.
inline constexpr std::size_t kTrozoDeSubida = 64 * 1024;

// The views of a buffer in order: piece i covers [i × 64 KiB, min((i + 1) ×
// 64 KiB, size)); an empty buffer gives none.
std::vector<std::span<const std::uint8_t>> trozosDeSubida(std::span<const std::uint8_t> bytes);

// The standard MIME type of the file name's extension, or
// "application/octet-stream" when it has none or none is known.
std::string mimeTypeOf(const std::string& fileName);

// The part of a trimmed video the server must keep.
struct RecorteDeSubida {
  std::optional<std::int64_t> desdeMs;
  std::optional<std::int64_t> hastaMs;
  bool pedido() const { return desdeMs || hastaMs; }
};

class FormularioDeSubida {
 public:
  // Opens the file and reads its length now; a file that cannot be opened
  // or is not a regular file fails with std::filesystem::filesystem_error
  // before any request is made.
  static FormularioDeSubida deArchivo(const std::string& path, const std::string& fileName,
                                      RecorteDeSubida recorte = {});
  static FormularioDeSubida deBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                    const std::string& fileName);

  // "multipart/form-data; boundary=..."
  std::string contentType() const;
  // The exact length of the whole body.
  std::int64_t length() const;
  // The length of the file itself.
  std::int64_t fileSize() const { return fileSize_; }
  // The body as a stream; the pieces pass to it, so this is called once.
  GObjectPtr<GInputStream> takeStream();

 private:
  FormularioDeSubida(const std::string& fileName, RecorteDeSubida recorte);
  void finish(std::vector<BodyPiece> content, std::int64_t fileSize);

  std::string boundary_;
  std::vector<BodyPiece> pieces_;
  std::int64_t fileSize_ = 0;
};

}  // namespace zavilo
