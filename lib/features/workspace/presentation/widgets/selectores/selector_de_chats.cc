/*
 * Shows the user's chats in a sheet, lets them tick several, and hands the ticked ones to a
 * callback once the sheet closes. A controller notice goes through huella() into listado_, and
 * reconstruir() runs only when that value changes; typing and ticking call it directly. Ticks live
 * in elegidos_, apart from the filtered visibles_, so narrowing the search loses none of them.
 */
#include "features/workspace/presentation/widgets/selectores/selector_de_chats.h"

#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/selectores/filtros.h"
#include "features/workspace/presentation/widgets/selectores/hojas.h"

namespace zavilo {

using selectores::idDe;

SelectorDeChats::SelectorDeChats(WorkspaceController& controller, std::optional<std::string> excluido)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4),
      controller_(controller),
      excluido_(std::move(excluido)),
      lista_([this](const std::string& id) -> Gtk::Widget& { return crearFila(id); }, "Chats") {
  selectores::usarEstilos();
  set_name("selector-de-chats");
  pack_start(selectores::asaDeHoja(), Gtk::PACK_SHRINK);
  pack_start(selectores::tituloDeHoja("Reenviar a…"), Gtk::PACK_SHRINK);
  auto& busqueda = selectores::campoDeBusqueda("Buscar chat…", "reenviar-buscar");
  busqueda.signal_changed().connect([this, &busqueda] {
    consulta_ = selectores::consultaSinRecortar(busqueda.get_text().raw());
    reconstruir();
  });
  pack_start(busqueda, Gtk::PACK_SHRINK);
  pack_start(lista_, Gtk::PACK_EXPAND_WIDGET);
  confirmar_.set_name("reenviar-confirmar");
  confirmar_.get_style_context()->add_class("zavilo-lleno");
  confirmar_.set_margin_start(16);
  confirmar_.set_margin_end(16);
  confirmar_.set_margin_bottom(16);
  confirmar_.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this, elegidos_); });
  pack_start(confirmar_, Gtk::PACK_SHRINK);
  // Seeded before the listener is added, so this first value triggers no rebuild; the
  // reconstruir() below draws the first list.
  listado_.setValue(huella());
  escuchaDelListado_ = listado_.addListener([this] { reconstruir(); });
  escucha_ = controller_.addListener([this] { listado_.setValue(huella()); });
  reconstruir();
  show_all();
}

void SelectorDeChats::reconstruir() {
  visibles_.clear();
  for (const Json* chat : selectores::chatsParaReenviar(controller_.chatsEnOrden(), excluido_, consulta_))
    visibles_.push_back(*chat);
  // The button is updated before the early return because ticks outlive the filter: with two chats
  // ticked and a search that matches neither, elegidos_.size() is still 2 and the button stays
  // usable.
  confirmar_.set_label(selectores::textoDeReenvio(elegidos_.size()));
  confirmar_.set_sensitive(!elegidos_.empty());
  if (visibles_.empty()) {
    if (!controller_.chatsListos())
      lista_.mostrarAviso(selectores::cargando("Cargando chats…"));
    else
      lista_.mostrarAviso(selectores::aviso(consulta_.empty() ? "No tenés chats todavía." : "Ningún chat coincide."));
    return;
  }
  std::vector<std::string> claves;
  for (const Json& chat : visibles_) claves.push_back(idDe(chat));
  lista_.mostrarFilas(std::move(claves), selectores::huellaDe(visibles_, selectores::kCamposDeChat));
  // The contents passed above come from visibles_ alone and know nothing of ticks, so rows kept on
  // screen get their mark here. The cast relies on crearFila() building its rows with
  // selectores::fila().
  lista_.paraCadaViva([this](const std::string& id, Gtk::Widget& fila) {
    static_cast<selectores::FilaDeSelector&>(fila).ponerFinal(
        &selectores::marcaDeElegido(selectores::estaElegido(elegidos_, Json{{"id", id}}, idDe)));
  });
}

std::vector<std::string> SelectorDeChats::huella() const {
  auto huella = selectores::huellaDe(controller_.chatsEnOrden(), selectores::kCamposDeChat);
  // Without this entry a load that ends with no chats would leave the value unchanged, and the
  // loading notice would stay.
  huella.push_back(controller_.chatsListos() ? "listos" : "cargando");
  return huella;
}

// Looks the id up in visibles_, so that must be filled before the list asks for rows; an id not
// found there still gets a row, from a map holding only the id.
Gtk::Widget& SelectorDeChats::crearFila(const std::string& id) {
  const Json* chat = nullptr;
  for (const Json& visible : visibles_)
    if (idDe(visible) == id) chat = &visible;
  const Json datos = chat ? *chat : Json{{"id", id}};
  const std::string nombre = json::text(datos, "name");
  auto& fila =
      selectores::fila({.nombre = "reenviar-chat-" + id,
                        .avatar = &selectores::avatarDeFila(nombre, json::optionalText(datos, "avatarUrl"),
                                                            json::flag(datos, "isGroup")),
                        .titulo = nombre,
                        .final = &selectores::marcaDeElegido(selectores::estaElegido(elegidos_, datos, idDe))});
  // The click keeps its own copy, since reconstruir() clears visibles_ while the row may live on.
  fila.signal_clicked().connect([this, datos] { alternar(datos); });
  return fila;
}

void SelectorDeChats::alternar(const Json& chat) {
  selectores::alternar(elegidos_, chat, idDe);
  reconstruir();
}

Task<> showChatPickerSheet(Gtk::Widget& contexto, WorkspaceController& controller, std::optional<std::string> excluido,
                           std::function<void(std::vector<Json>)> alElegir) {
  // The factory can capture excluido by reference because the parameter lives in the coroutine
  // frame, which lasts across the co_await.
  const auto elegidos = co_await selectores::abrirHoja<std::vector<Json>>(
      contexto, [&]() -> Gtk::Widget& { return *Gtk::make_managed<SelectorDeChats>(controller, excluido); });
  if (elegidos && alElegir) alElegir(*elegidos);
}

}  // namespace zavilo
