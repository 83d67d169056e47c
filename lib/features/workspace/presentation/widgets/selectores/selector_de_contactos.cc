/*
 * Lets the user search their shareable contacts, tick several and close the picker with copies of
 * them. The opening function starts a refresh when there are no contacts and goes on to the picker
 * without waiting for it; the widget's controller listener brings new contacts in. reconstruir()
 * recomputes the rows after a search or a change of contacts, while a tick leaves the rows in
 * place and updates only the button and the marks.
 */
#include "features/workspace/presentation/widgets/selectores/selector_de_contactos.h"

#include "core/navegacion/navegacion_segura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/selectores/filtros.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"

namespace zavilo {

using selectores::claveDeContacto;

SelectorDeContactos::SelectorDeContactos(WorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      controller_(controller),
      lista_([this](const std::string& clave) -> Gtk::Widget& { return crearFila(clave); }, "Contactos") {
  selectores::usarEstilos();
  set_name("selector-de-contactos");
  pack_start(selectores::tituloDeHoja("Compartir contacto"), Gtk::PACK_SHRINK);
  auto& busqueda = selectores::campoDeBusqueda("Buscar por nombre o @usuario…", "contactos-buscar");
  busqueda.signal_changed().connect([this, &busqueda] {
    consulta_ = selectores::consultaRecortada(busqueda.get_text().raw());
    reconstruir();
  });
  pack_start(busqueda, Gtk::PACK_SHRINK);
  pack_start(lista_, Gtk::PACK_EXPAND_WIDGET);
  enviar_.set_name("contactos-enviar");
  enviar_.set_image_from_icon_name("mail-send-symbolic");
  enviar_.set_always_show_image(true);
  enviar_.get_style_context()->add_class("zavilo-lleno");
  enviar_.set_size_request(-1, 44);
  enviar_.set_margin_start(16);
  enviar_.set_margin_end(16);
  enviar_.set_margin_bottom(16);
  enviar_.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this, std::vector<Json>(elegidos_)); });
  pack_start(enviar_, Gtk::PACK_SHRINK);
  // Set before the listener is attached: the initial value then causes no rebuild, and the first
  // draw comes from the explicit reconstruir() below.
  listado_.setValue(huella());
  escuchaDelListado_ = listado_.addListener([this] { reconstruir(); });
  escucha_ = controller_.addListener([this] { listado_.setValue(huella()); });
  reconstruir();
  show_all();
}

void SelectorDeContactos::reconstruir() {
  visibles_.clear();
  for (Json& contacto : selectores::compartibles(controller_.contacts()))
    if (selectores::coincide(contacto, consulta_)) visibles_.push_back(std::move(contacto));
  // Counts elegidos_, not visibles_, and comes before the early return: contacts ticked under an
  // earlier search can still be sent when the present one matches nobody.
  enviar_.set_label(selectores::textoDeEnvioDeContactos(elegidos_.size()));
  enviar_.set_sensitive(!elegidos_.empty());
  if (visibles_.empty()) {
    lista_.mostrarAviso(
        selectores::aviso(consulta_.empty() ? "Todavía no tenés contactos en Zavilo." : "Ningún contacto coincide."));
    return;
  }
  std::vector<std::string> claves;
  for (const Json& contacto : visibles_) claves.push_back(claveDeContacto(contacto));
  lista_.mostrarFilas(std::move(claves), selectores::huellaDe(visibles_, selectores::kCamposDeContacto));
  marcar();
}

// Repaints the rows alive now; a row built later reads the same elegidos_ in crearFila(). The
// lookup uses a map with only the id, so claveDeContacto must give the row's key back from such a
// map.
void SelectorDeContactos::marcar() {
  lista_.paraCadaViva([this](const std::string& clave, Gtk::Widget& widget) {
    auto& fila = static_cast<selectores::FilaDeSelector&>(widget);
    const bool elegido = selectores::estaElegido(elegidos_, Json{{"id", clave}}, claveDeContacto);
    fila.ponerFinal(&selectores::marcaDeElegido(elegido, "Elegido"));
    fila.ponerElegida(elegido);
  });
}

// Covers the contacts before the compartibles() filter and leaves out the query, since the search
// handler rebuilds the list itself.
std::vector<std::string> SelectorDeContactos::huella() const {
  return selectores::huellaDe(controller_.contacts(), selectores::kCamposDeContacto);
}

Gtk::Widget& SelectorDeContactos::crearFila(const std::string& clave) {
  Json contacto = Json{{"id", clave}};
  // Copies the match, so the row and its click handler do not depend on visibles_, which
  // reconstruir() clears. If two contacts shared a key, the last would win.
  for (const Json& visible : visibles_)
    if (claveDeContacto(visible) == clave) contacto = visible;
  const std::string nombre = json::text(contacto, "name");
  const std::string usuario = json::text(contacto, "username");
  const bool elegido = selectores::estaElegido(elegidos_, contacto, claveDeContacto);
  auto& fila =
      selectores::fila({.nombre = "contacto-" + clave,
                        .avatar = &selectores::avatarDeFila(nombre, json::optionalText(contacto, "avatarUrl"), false),
                        .titulo = nombre,
                        .subtitulo = usuario.empty() ? std::nullopt : std::optional<std::string>("@" + usuario),
                        .final = &selectores::marcaDeElegido(elegido, "Elegido")});
  fila.ponerElegida(elegido);
  // A tick changes neither the matching contacts nor their order, so reconstruir() is not needed.
  fila.signal_clicked().connect([this, contacto] {
    selectores::alternar(elegidos_, contacto, claveDeContacto);
    enviar_.set_label(selectores::textoDeEnvioDeContactos(elegidos_.size()));
    enviar_.set_sensitive(!elegidos_.empty());
    marcar();
  });
  return fila;
}

Task<std::optional<std::vector<Json>>> mostrarSelectorDeContactos(Gtk::Widget& contexto,
                                                                  WorkspaceController& controller) {
  // Looks at the unfiltered contacts: ones that compartibles() leaves out still count, so they are
  // enough to skip the refresh.
  if (controller.contacts().empty()) {
    // The refresh asks nothing of the demo workspace; against a server it
    // runs alone, and the list follows the controller when it lands.
    spawn(controller.refreshContacts(), "[contactos] ");
  }
  return selectores::abrirSelector<std::vector<Json>>(
      contexto, [&]() -> Gtk::Widget& { return *Gtk::make_managed<SelectorDeContactos>(controller); }, true);
}

}  // namespace zavilo
