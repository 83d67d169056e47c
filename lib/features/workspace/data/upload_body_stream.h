#pragma once
// The body of one upload as an input stream that reads its pieces in turn,
// only while the request is being written: texts of the form (fields and
// boundaries), views of a buffer the caller handed over, and an open file
// read from where it stands. Nothing is copied up front, so a large file is
// never held in memory; the total length is known before the first read.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/gobject_ptr.h"

typedef struct _GInputStream GInputStream;

namespace zavilo {

// One piece of an upload body.
class BodyPiece {
 public:
  // Bytes of the form itself.
  static BodyPiece text(std::string bytes);
  // `size` bytes of `buffer` from `offset`, without copying them.
  static BodyPiece view(std::shared_ptr<const std::vector<std::uint8_t>> buffer, std::size_t offset, std::size_t size);
  // The next `size` bytes of an open file. A file that ends sooner fails
  // the read, since the declared length of the request would be a lie.
  static BodyPiece file(GObjectPtr<GInputStream> stream, std::int64_t size);

  std::int64_t size() const { return size_; }

 private:
  friend struct BodyReader;
  BodyPiece() = default;

  std::shared_ptr<const void> owner_;  // keeps a text or a buffer alive
  const std::uint8_t* data_ = nullptr;
  std::shared_ptr<GInputStream> file_;
  std::int64_t size_ = 0;
};

// A new stream over the pieces, in order (transfer full). It may be read
// from a worker thread, one read at a time, as GIO does for streams that
// cannot be polled; closing it closes the file.
GObjectPtr<GInputStream> newUploadBodyStream(std::vector<BodyPiece> pieces);

}  // namespace zavilo
