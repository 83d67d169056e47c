#pragma once
// Heavy parts of the application (emoji picker, video player, QR reader, ...)
// behind a handle that loads each once, on first use, and may retry after a
// failure. The PDF viewer's poppler is a library of its own, loaded on the
// PDF worker; every other part is linked in, so its load completes at once
// and its calls stay so that callers and a later split read the same.

#include <functional>
#include <vector>

#include "core/runtime/task.h"

namespace zavilo {

// Loads one part once; concurrent and later callers share that load.
class BibliotecaDiferida {
 public:
  using Cargador = std::function<Task<>()>;
  explicit BibliotecaDiferida(Cargador cargador) : cargador_(std::move(cargador)) {}

  // Completes when the part is loaded; fails with the loader's error, after
  // which the next call loads again.
  Task<> cargar();
  bool cargada() const { return cargada_; }

 private:
  Task<> ejecutar();

  Cargador cargador_;
  // One end per waiter: a task is awaited by one coroutine only.
  std::vector<Completion<>> esperando_;
  bool cargando_ = false;
  bool cargada_ = false;
};

// The eight process-wide parts, in preload order.
BibliotecaDiferida& bibSelectorDeEmojis();
BibliotecaDiferida& bibReproductorDeVideo();
BibliotecaDiferida& bibLectorDeQr();
BibliotecaDiferida& bibEditorDeImagen();
BibliotecaDiferida& bibVistaPreviaDeVideo();
BibliotecaDiferida& bibStickerImage();
BibliotecaDiferida& bibAvatarSvg();
BibliotecaDiferida& bibVisorPdf();

// Starts loading every part without waiting; failures are left for the first
// real use to retry.
void precargarBibliotecasDiferidas();

}  // namespace zavilo
