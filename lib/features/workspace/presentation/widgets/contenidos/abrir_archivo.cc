/*
 * Chooses a viewer for a card's file and starts it without waiting for the result. The PDF and
 * system-application ways are spawned as tasks under the log tag, while the image viewer is opened
 * directly on the navigator. Where the image viewer's navigator or the system application's
 * toaster cannot be found from the context, the call ends with nothing opened.
 */
#include "features/workspace/presentation/widgets/contenidos/abrir_archivo.h"

#include <memory>

#include "core/navegacion/navegador.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/avisos_del_toaster.h"
#include "features/multimedia/presentation/widgets/visor_pdf_dialog.h"
#include "features/multimedia/services/apertura.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[archivo] ";

}  // namespace

void abrirArchivoDeTarjeta(const Gtk::Widget& contexto, std::string nombre, std::string url,
                           contenidos::AperturaDeArchivo como, std::optional<std::string> claveDeCache) {
  switch (como) {
    case contenidos::AperturaDeArchivo::visorPdf: spawn(mostrarVisorPdf(contexto, nombre, url), kTag); return;
    case contenidos::AperturaDeArchivo::visorDeImagen: {
      Navegador* navegador = Navegador::de(contexto);
      if (!navegador) return;
      ImageViewerDialog::Opciones opciones;
      opciones.mediaUrl = std::move(url);
      opciones.cacheKey = std::move(claveDeCache);
      opciones.nombre = std::move(nombre);
      ImageViewerDialog::abrir(*navegador, std::move(opciones));
      return;
    }
    case contenidos::AperturaDeArchivo::appDelSistema: {
      auto toaster = Toaster::maybeOf(contexto);
      if (!toaster) return;
      // The opening's toasts outlive the screen: the adapter goes with the task.
      auto avisos = std::make_shared<AvisosDelToaster>(*toaster);
      // The lambda captures nothing and takes all by value: parameters are kept in the coroutine's
      // frame, while captures would be gone with the lambda if this function returned with the
      // task still running.
      auto abrir = [](std::shared_ptr<AvisosDelToaster> avisos, std::string nombre, std::string url) -> Task<> {
        co_await abrirConAppDelSistema(*avisos, std::move(nombre), std::move(url));
      };
      spawn(abrir(std::move(avisos), std::move(nombre), std::move(url)), kTag);
      return;
    }
  }
}

}  // namespace zavilo
