/*
 * Runs the attach menu's flows as coroutines over the screen's widget. `conectar` stores two
 * callbacks in the composer's calls, `atender` picks the flow for the chosen option, and that flow
 * awaits a dialog and hands its result to the controller's `envio()` or, for a photo, back to the
 * composer. The object is owned by those callbacks, so it can go while a dialog is still open.
 * Flows that use a member after a wait take a token of `vida_` before it and test the token first
 * afterwards.
 */
#include "features/workspace/presentation/views/adjuntos_de_la_pantalla.h"

#include <filesystem>
#include <system_error>

#include "core/runtime/lectura_de_archivos.h"
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/camera_live_viewer_dialog.h"
#include "features/multimedia/presentation/widgets/captura_de_pantalla.h"
#include "features/multimedia/presentation/widgets/editor_de_sticker.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/composer/compositor.h"
#include "features/workspace/presentation/widgets/dialogos/enviar_ubicacion.h"
#include "features/workspace/presentation/widgets/formularios/crear_encuesta_screen.h"
#include "features/workspace/presentation/widgets/formularios/crear_evento_screen.h"
#include "features/workspace/presentation/widgets/selectores/selector_de_contactos.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[adjuntos] ";

}  // namespace

AdjuntosDeLaPantalla::AdjuntosDeLaPantalla(Gtk::Widget& pantalla, WorkspaceController& controller,
                                           Compositor& compositor)
    : pantalla_(pantalla), controller_(controller), compositor_(compositor) {}

void AdjuntosDeLaPantalla::conectar(LlamadasDelCompositor& llamadas, Gtk::Widget& pantalla,
                                    WorkspaceController& controller, Compositor& compositor) {
  auto adjuntos = std::make_shared<AdjuntosDeLaPantalla>(pantalla, controller, compositor);
  // Both callbacks share one object, which goes with the last of them. A running flow does not
  // keep it: the coroutine holds a bare `this`, hence the tokens in the flows.
  llamadas.onOpcionDeAdjuntar = [adjuntos](OpcionDeAdjuntar opcion) { spawn(adjuntos->atender(opcion), kTag); };
  llamadas.puedeDarUbicacion = [adjuntos] { return adjuntos->fuente().puedeDarUbicacion(); };
}

FuenteDeUbicacion& AdjuntosDeLaPantalla::fuente() {
  // Looked up at each call, so a source assigned after construction still takes effect on the next
  // one.
  if (fuenteDeUbicacion) return *fuenteDeUbicacion;
  // One for the process, never destroyed: a request still running at exit
  // has nobody left to answer.
  static auto* delSistema = new FuenteDeUbicacionDelSistema();
  return *delSistema;
}

Task<> AdjuntosDeLaPantalla::atender(OpcionDeAdjuntar opcion) {
  switch (opcion) {
    case OpcionDeAdjuntar::camara:
      co_await desdeCamara();
      break;
    case OpcionDeAdjuntar::contacto:
      co_await contactos();
      break;
    case OpcionDeAdjuntar::encuesta:
      co_await encuesta();
      break;
    case OpcionDeAdjuntar::evento:
      co_await evento();
      break;
    case OpcionDeAdjuntar::ubicacion:
      co_await ubicacion();
      break;
    case OpcionDeAdjuntar::nuevoSticker:
      co_await sticker();
      break;
    case OpcionDeAdjuntar::capturaDePantalla:
      co_await captura();
      break;
    default:
      // The file entries are the composer's own.
      break;
  }
}

Task<> AdjuntosDeLaPantalla::desdeCamara() {
  auto vida = vida_.token();
  OpcionesDeCamara opciones;
  opciones.reloj = &controller_.reloj();
  const auto ruta = co_await mostrarCamara(pantalla_, std::move(opciones));
  if (!ruta) co_return;
  std::vector<std::uint8_t> bytes;
  try {
    // A failed read leaves `bytes` empty, which the test below treats as nothing to send.
    bytes = co_await leerArchivoEnSegundoPlano(*ruta);
  } catch (const std::system_error&) {
    // A photo removed meanwhile sends nothing, silently.
  }
  // The photo lives in memory from here on: its file goes, sent or not.
  std::error_code error;
  // Comes before the life check, so a photo taken on a screen that has since gone does not leave
  // its file behind. The `error_code` form keeps a failed removal from throwing.
  std::filesystem::remove(*ruta, error);
  if (!vida || bytes.empty()) co_return;
  // The name is cut from the path's text, so it still works with the file removed:
  // "/tmp/a/foto.png" gives "foto.png".
  co_await compositor_.confirmarImagen(std::move(bytes), std::filesystem::path(*ruta).filename().string());
}

Task<> AdjuntosDeLaPantalla::contactos() {
  auto vida = vida_.token();
  const auto elegidos = co_await mostrarSelectorDeContactos(pantalla_, controller_);
  // The token is tested first because `controller_` is read through `this`. No result and an empty
  // choice both end the flow without a message.
  if (!vida || !elegidos || elegidos->empty()) co_return;
  controller_.envio().compartirContactos(*elegidos);
}

Task<> AdjuntosDeLaPantalla::encuesta() {
  auto vida = vida_.token();
  const auto nueva = co_await abrirCrearEncuesta(pantalla_, controller_.reloj());
  if (!vida || !nueva) co_return;
  controller_.envio().sendPoll(*nueva);
}

Task<> AdjuntosDeLaPantalla::evento() {
  auto vida = vida_.token();
  const auto nuevo = co_await abrirCrearEvento(pantalla_, controller_.reloj());
  if (!vida || !nuevo) co_return;
  controller_.envio().enviarEvento(*nuevo);
}

Task<> AdjuntosDeLaPantalla::ubicacion() {
  auto vida = vida_.token();
  const auto lugar = co_await mostrarEnviarUbicacion(pantalla_, fuente());
  if (!vida || !lugar) co_return;
  controller_.envio().enviarUbicacion(*lugar);
}

Task<> AdjuntosDeLaPantalla::sticker() {
  // No token is needed: nothing of this object is read once the wait is over.
  co_await elegirYCrearSticker(pantalla_, controller_);
}

Task<> AdjuntosDeLaPantalla::captura() {
  auto vida = vida_.token();
  auto png = co_await capturarRegion(pantalla_, controller_.reloj());
  // Kept apart from the missing image below: with the screen gone there is no widget to show the
  // notice on.
  if (!vida) co_return;
  if (png) {
    controller_.envio().addScreenshotMessage(std::move(*png));
    co_return;
  }
  // Here a missing image is told to the user, while the flows above that test their result end
  // silently on one.
  mostrarAviso(pantalla_, "No se pudo realizar la captura de la pantalla.", true);
}

}  // namespace zavilo
