/*
 * Connects links, shared items and pending push chats to the GTK-free entries object, and lends
 * that object the screen through a set of callbacks for frames, toasts, pages and the chat picker.
 * Links and shares come in through two listeners set up by the constructor; a pending chat is
 * opened at the start or after the first load. The listeners and callbacks hold this object's
 * address, so it must stay where it was built.
 */
#include "features/workspace/presentation/views/entradas_de_afuera.h"

#include "core/desktop/deep_links.h"
#include "core/desktop/share_receiver.h"
#include "core/desktop/widgets_de_inicio.h"
#include "core/navegacion/navegador.h"
#include "core/widgets/toaster.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/selectores/share_target_screen.h"

#include <glibmm/main.h>

namespace zavilo {
namespace {

// Closes what stands above the screen one step at a time; a page whose guard
// refuses stays.
void volverALaPrimeraRuta(Gtk::Widget& pantalla) {
  Navegador* navegador = Navegador::de(pantalla);
  if (navegador == nullptr) return;
  for (int pasos = 0; pasos < 64 && !navegador->esTope(pantalla); ++pasos)
    if (!navegador->atras()) return;
}

}  // namespace

// vista() runs before entradas_ exists, so it only stores lambdas and calls none; the listeners
// start in the body, when entradas_ can take their calls.
EntradasDeAfueraEnLaVista::EntradasDeAfueraEnLaVista(
    Gtk::Widget& pantalla, WorkspaceController& controller, pantalla::NavegacionDelWorkspace& navegacion,
    std::function<void(const std::string&, const std::string&)> mostrarDetalleDeGrupo,
    std::function<void(std::vector<std::filesystem::path>)> enviarArchivos)
    : pantalla_(pantalla),
      controller_(controller),
      entradas_(controller, navegacion, vista(std::move(mostrarDetalleDeGrupo), std::move(enviarArchivos))) {
  escuchaDelDestino_ = pendingWidgetDestino().addListener([this] { abrirDestinoDelWidget(); });
  escuchaDelCompartir_ = ShareReceiver::instance().attach(
      [this](const std::vector<SharedItem>& items) { entradas_.onSharedFromSystem(items); });
}

pantalla::EntradasDeAfuera::Vista EntradasDeAfueraEnLaVista::vista(
    std::function<void(const std::string&, const std::string&)> mostrarDetalleDeGrupo,
    std::function<void(std::vector<std::filesystem::path>)> enviarArchivos) {
  pantalla::EntradasDeAfuera::Vista v;
  // The redraw is queued before the idle callback, and that callback holds its own copy of the
  // completion, which is still there after this lambda returns.
  v.despuesDelCuadro = [this]() -> Task<> {
    Completion<void> hecho;
    pantalla_.queue_draw();
    // Below the redraw's priority: it runs once the frame is laid out and drawn.
    Glib::signal_idle().connect_once([hecho] { hecho.resolve(); }, Glib::PRIORITY_LOW);
    return hecho.task();
  };
  v.volverALaPrimeraRuta = [this] { volverALaPrimeraRuta(pantalla_); };
  v.avisar = [this](pantalla::AvisoDeEntrada aviso) {
    auto toaster = Toaster::maybeOf(pantalla_);
    if (!toaster) return;
    OpcionesDeToast opciones;
    opciones.descripcion = std::move(aviso.descripcion);
    opciones.icono = std::move(aviso.icono);
    opciones.error = aviso.error;
    opciones.accion = std::move(aviso.accion);
    opciones.onAccion = std::move(aviso.onAccion);
    if (aviso.duracion) opciones.duracion = *aviso.duracion;
    toaster->mostrar(std::move(aviso.texto), std::move(opciones));
  };
  v.mostrarDetalleDeGrupo = std::move(mostrarDetalleDeGrupo);
  v.enviarArchivos = std::move(enviarArchivos);
  v.elegirChatParaCompartir = [this](std::vector<SharedItem> items) { return elegirChat(std::move(items)); };
  return v;
}

void EntradasDeAfueraEnLaVista::alEmpezar() {
  if (!controller_.trabajaConServidor()) {
    entradas_.openPendingPushChat();
    return;
  }
  // The home-screen tasks panel: a service that exists and does nothing here.
  WidgetTareas::instancia();
}

void EntradasDeAfueraEnLaVista::trasLaPrimeraCarga() {
  entradas_.openPendingPushChat();
  abrirDestinoDelWidget();
}

void EntradasDeAfueraEnLaVista::abrirDestinoDelWidget() {
  const std::optional<DestinoDelWidget> destino = pendingWidgetDestino().value();
  if (!destino) return;
  // Cleared before acting, so a link is followed once: if the clearing notifies this same
  // listener, the nested call finds no value and returns.
  pendingWidgetDestino().setValue(std::nullopt);
  entradas_.abrirDestinoDelWidget(destino->tareaId, destino->chat);
}

// The slot is shared and copied to a local, so after the wait nothing is read through this object,
// which may be gone by then.
Task<std::optional<std::string>> EntradasDeAfueraEnLaVista::elegirChat(std::vector<SharedItem> items) {
  Navegador* navegador = Navegador::de(pantalla_);
  if (navegador == nullptr) co_return std::nullopt;
  // A share page left open by an earlier share gives way to the new one.
  std::shared_ptr<Gtk::Widget*> abierta = paginaDelCompartir_;
  if (*abierta != nullptr) navegador->cerrar(**abierta);
  auto* pagina = Gtk::make_managed<ShareTargetScreen>(controller_, std::move(items));
  *abierta = pagina;
  AliveToken vida = navegador->vida();
  std::optional<std::string> elegido = co_await navegador->push<std::string>(*pagina);
  // With share A open, share B closes A's page and puts its own in the slot; if A resumes after
  // that, the slot no longer holds A's page and is left alone. Only the address is compared, as
  // the page itself may be gone.
  if (*abierta == pagina) *abierta = nullptr;
  co_return vida ? elegido : std::nullopt;
}

}  // namespace zavilo
