/*
 * Searches users as the text changes and closes with the one chosen. Each edit spawns buscar,
 * which numbers its request, asks the controller and stores the answer in usuarios_; dibujar then
 * rebuilds the result rows from that state. Clicking a row closes the dialog with that user's map,
 * which is what mostrar returns to its caller.
 */
#include "features/agentes/presentation/widgets/agregar_miembro_dialog.h"

#include <algorithm>

#include <gtkmm/scrolledwindow.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/agentes/domain/reglas_del_grupo.h"
#include "features/agentes/presentation/widgets/piezas_de_agentes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

AgregarMiembroDialog::AgregarMiembroDialog(WorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), controller_(controller) {
  agentes::usarEstilos();
  selectores::usarEstilos();
  set_name("agregar-miembro");
  get_style_context()->add_class("zavilo-dialogo");
  set_size_request(420, 520);
  busqueda_.set_name("buscar-miembro");
  busqueda_.set_placeholder_text("Buscar usuario por @usuario o nombre…");
  busqueda_.get_accessible()->set_name("Buscar usuario por @usuario o nombre…");
  // signal_changed fires on each edit, without the delay of signal_search_changed, so several
  // searches can be under way at once.
  busqueda_.signal_changed().connect([this] { spawn(buscar(), "[grupo] "); });
  pack_start(busqueda_, Gtk::PACK_SHRINK);
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  desplazable->add(resultados_);
  pack_start(*desplazable, Gtk::PACK_EXPAND_WIDGET);
  dibujar();
}

Task<> AgregarMiembroDialog::buscar() {
  const std::string texto = busqueda_.get_text().raw();
  // Numbered before the length check, so that a text too short to search also outdates the
  // requests still waiting.
  const auto pedido = busquedas_.pedir();
  if (!agentes::buscaUsuarios(texto)) {
    // A shorter text empties the list, and no older answer fills it again.
    busquedas_.aceptar(pedido);
    usuarios_.clear();
    dibujar();
    co_return;
  }
  // Taken before the wait: the dialog may be closed by the time the answer arrives, and no member
  // may be touched then.
  auto vivo = vida_.token();
  cargando_ = true;
  dibujar();
  // Sent as typed: a leading blank is the user's.
  std::vector<Json> usuarios = co_await controller_.searchUsers(texto);
  if (!vivo) co_return;
  if (pedido == busquedas_.ultimaPedida()) cargando_ = false;
  // If the second search answers before the first, the first's late answer is refused here and
  // usuarios_ keeps the newer result.
  if (!busquedas_.aceptar(pedido)) {
    dibujar();
    co_return;
  }
  usuarios_ = std::move(usuarios);
  dibujar();
}

void AgregarMiembroDialog::dibujar() {
  vaciar(resultados_);
  if (cargando_) resultados_.pack_start(agentes::ruedita("buscando-miembros"), Gtk::PACK_SHRINK);
  // Read again at each draw, so the "Ya está" marks follow the controller's current member list.
  const std::vector<Json> miembros = controller_.activeMembers();
  for (const Json& usuario : usuarios_) {
    const std::string id = json::text(usuario, "id");
    const std::string nombre = json::text(usuario, "name");
    const bool yaEsta = std::any_of(miembros.begin(), miembros.end(),
                                    [&](const Json& m) { return json::text(m, "id") == id; });
    const std::string username = json::text(usuario, "username");
    selectores::DatosDeFila datos;
    datos.nombre = "usuario-" + id;
    // The field is looked up first because operator[] on a const Json must not be given a missing
    // key; a null value stands in for it.
    datos.avatar = &selectores::avatarDeFila(nombre.empty() ? "?" : nombre,
                                             json::asText(json::find(usuario, "avatarUrl") ? usuario["avatarUrl"] : Json()),
                                             false, 16);
    datos.titulo = nombre;
    if (!username.empty()) datos.subtitulo = "@" + username;
    datos.final = yaEsta ? static_cast<Gtk::Widget*>(&agentes::texto("Ya está", {"zavilo-apagado"}))
                         : &agentes::icono("list-add-symbolic", "agentes-acento");
    selectores::FilaDeSelector& fila = selectores::fila(datos);
    // Rows of existing members get no handler, so they can't be chosen. The user is captured by
    // copy because the next answer replaces usuarios_.
    if (!yaEsta) fila.signal_clicked().connect([this, usuario] { cerrarSiSigueAbierta(*this, usuario); });
    resultados_.pack_start(fila, Gtk::PACK_SHRINK);
  }
  resultados_.show_all();
}

Task<std::optional<Json>> AgregarMiembroDialog::mostrar(Gtk::Widget& contexto, WorkspaceController& controller) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  auto& dialogo = *Gtk::make_managed<AgregarMiembroDialog>(controller);
  dialogo.show_all();
  // The task is kept and awaited last: awaiting it here would return only after the dialog closed,
  // too late to focus the field.
  auto respuesta = navegador->abrir<Json>(Capa::dialogo, dialogo);
  dialogo.campo().grab_focus();
  co_return co_await std::move(respuesta);
}

}  // namespace zavilo
