/*
 * Lets GIO read a list of body pieces as one continuous input stream. A `BodyPiece` holds either
 * memory, with an owner that keeps it alive, or an open file, and `BodyReader` tells them apart by
 * `file_`. The GObject type below is a thin shell that forwards read and close to its reader,
 * which holds the pieces and the position. `newUploadBodyStream` creates the object with an empty
 * reader and then moves the pieces in, before the first read.
 */
#include "features/workspace/data/upload_body_stream.h"

#include <gio/gio.h>

#include <algorithm>
#include <cstring>

namespace zavilo {

BodyPiece BodyPiece::text(std::string bytes) {
  // The string reaches its final place on the heap before its address is taken. A short string
  // keeps its bytes inside the object, so a pointer taken before the move would point at the old
  // one.
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  BodyPiece piece;
  piece.data_ = reinterpret_cast<const std::uint8_t*>(owned->data());
  piece.size_ = static_cast<std::int64_t>(owned->size());
  piece.owner_ = std::move(owned);
  return piece;
}

BodyPiece BodyPiece::view(std::shared_ptr<const std::vector<std::uint8_t>> buffer, std::size_t offset,
                          std::size_t size) {
  BodyPiece piece;
  // Precondition: `offset + size` lies within the buffer. The pointer is read before `buffer` is
  // moved into `owner_`.
  piece.data_ = buffer->data() + offset;
  piece.size_ = static_cast<std::int64_t>(size);
  piece.owner_ = std::move(buffer);
  return piece;
}

BodyPiece BodyPiece::file(GObjectPtr<GInputStream> stream, std::int64_t size) {
  BodyPiece piece;
  // `release` gives up the only reference held here and the deleter drops it later, so no extra
  // ref is taken.
  piece.file_ = std::shared_ptr<GInputStream>(stream.release(), GObjectUnref());
  piece.size_ = size;
  return piece;
}

// Walks the pieces; owned by the stream object below.
struct BodyReader {
  std::vector<BodyPiece> pieces;
  std::size_t current = 0;
  std::int64_t offset = 0;  // within the current piece

  // Returns the bytes read, 0 at the end of the body, or -1 with `error` set. One call never
  // crosses into the next piece: with pieces of 100 and 50 bytes, reads of 128 return 100, 50 and
  // then 0.
  gssize read(std::uint8_t* buffer, std::size_t count, GCancellable* cancellable, GError** error) {
    // A loop, since several pieces in a row may be empty, as an empty file is. Returning 0 for one
    // of them would tell GIO that the whole body had ended.
    while (current < pieces.size() && offset >= pieces[current].size()) {
      ++current;
      offset = 0;
    }
    if (current == pieces.size() || count == 0) return 0;
    const BodyPiece& piece = pieces[current];
    // Capped at what the piece has left, so a file that has grown since it was measured still
    // sends only its declared size.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), piece.size() - offset));
    gssize got = 0;
    if (piece.file_) {
      got = g_input_stream_read(piece.file_.get(), buffer, wanted, cancellable, error);
      if (got < 0) return -1;
      if (got == 0) {
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_PARTIAL_INPUT, "El archivo se achicó mientras se subía");
        return -1;
      }
    } else {
      std::memcpy(buffer, piece.data_ + offset, wanted);
      got = static_cast<gssize>(wanted);
    }
    offset += got;
    return got;
  }

  bool close(GCancellable* cancellable, GError** error) {
    bool ok = true;
    // Goes on after a failure so that the other files are closed too. Only the first failure fills
    // `error`, because a GError that is already set must not be overwritten.
    for (const BodyPiece& piece : pieces) {
      if (piece.file_ && !g_input_stream_is_closed(piece.file_.get()))
        ok = g_input_stream_close(piece.file_.get(), cancellable, ok ? error : nullptr) && ok;
    }
    return ok;
  }
};

}  // namespace zavilo

extern "C" {

// `parent` has to stay the first member: the casts between this struct and `GInputStream` rely on
// both starting at the same address.
typedef struct {
  GInputStream parent;
  zavilo::BodyReader* reader;
} ZaviloUploadBodyStream;

typedef struct {
  GInputStreamClass parent_class;
} ZaviloUploadBodyStreamClass;

G_DEFINE_TYPE(ZaviloUploadBodyStream, zavilo_upload_body_stream, G_TYPE_INPUT_STREAM)

static gssize zavilo_upload_body_stream_read(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                                             GError** error) {
  auto* self = reinterpret_cast<ZaviloUploadBodyStream*>(stream);
  return self->reader->read(static_cast<std::uint8_t*>(buffer), count, cancellable, error);
}

static gboolean zavilo_upload_body_stream_close(GInputStream* stream, GCancellable* cancellable, GError** error) {
  auto* self = reinterpret_cast<ZaviloUploadBodyStream*>(stream);
  return self->reader->close(cancellable, error);
}

// The reader must live until here, because GInputStream closes a stream that is still open during
// dispose, which runs before finalize, and that close uses the reader.
static void zavilo_upload_body_stream_finalize(GObject* object) {
  auto* self = reinterpret_cast<ZaviloUploadBodyStream*>(object);
  delete self->reader;
  self->reader = nullptr;
  G_OBJECT_CLASS(zavilo_upload_body_stream_parent_class)->finalize(object);
}

// Only the blocking read and close are supplied; GIO's defaults build skipping and the
// asynchronous calls on top of them.
static void zavilo_upload_body_stream_class_init(ZaviloUploadBodyStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = zavilo_upload_body_stream_finalize;
  G_INPUT_STREAM_CLASS(klass)->read_fn = zavilo_upload_body_stream_read;
  G_INPUT_STREAM_CLASS(klass)->close_fn = zavilo_upload_body_stream_close;
}

// GObject allocates the instance as plain zeroed memory and runs no C++ constructors, so the
// reader is a separate object made with `new`.
static void zavilo_upload_body_stream_init(ZaviloUploadBodyStream* self) { self->reader = new zavilo::BodyReader(); }

}  // extern "C"

namespace zavilo {

GObjectPtr<GInputStream> newUploadBodyStream(std::vector<BodyPiece> pieces) {
  auto* stream = static_cast<ZaviloUploadBodyStream*>(g_object_new(zavilo_upload_body_stream_get_type(), nullptr));
  stream->reader->pieces = std::move(pieces);
  return adoptGObject(reinterpret_cast<GInputStream*>(stream));
}

}  // namespace zavilo
