#pragma once
// The photo an editing view draws: decoded on the image worker, upright and
// no larger than any window shows it, so opening a view never decodes on the
// main loop. Empty until it arrives, and when the bytes do not decode.

#include <cstdint>
#include <functional>
#include <vector>

#include <gdk-pixbuf/gdk-pixbuf.h>

#include "core/runtime/alive.h"
#include "core/runtime/gobject_ptr.h"
#include "core/runtime/task.h"

namespace zavilo {

class FotoParaEditar {
 public:
  // `alLlegar` runs once the picture is decoded, while this still lives.
  FotoParaEditar(std::vector<std::uint8_t> bytes, std::function<void()> alLlegar);
  ~FotoParaEditar();
  FotoParaEditar(const FotoParaEditar&) = delete;
  FotoParaEditar& operator=(const FotoParaEditar&) = delete;

  GdkPixbuf* imagen() const { return imagen_.get(); }

 private:
  Task<> decodificar(std::vector<std::uint8_t> bytes);

  GObjectPtr<GdkPixbuf> imagen_;
  std::function<void()> alLlegar_;
  Alive vida_;
};

}  // namespace zavilo
