/*
 * Holds the two dialogs of the filter bar: one names a filter and picks its contacts, the other
 * orders and removes filters. Each keeps its working state in a model, eleccion_ or orden_, and
 * draws its rows from it, so a rebuilt list loses no choice. Neither saves anything: the accept
 * button closes the dialog with the model's result, and the mostrar functions hand that to the
 * caller, or no value when it was cancelled. The lists are rebuilt whole, so the maps of row
 * widgets are cleared along with the rows they point to.
 */
#include "features/workspace/presentation/widgets/sidebar/dialogos_de_filtros.h"

#include <gtkmm/checkbutton.h>

#include <algorithm>
#include <cmath>

#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/utils/utf16.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/asa_de_orden.h"
#include "core/widgets/deslizador_accesible.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/widgets/dialogos/workspace_dialogs.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

constexpr int kAnchoDeDialogo = 400;
constexpr int kAltoDeLista = 320;

Gtk::Button& boton(const std::string& texto, const std::string& nombre, const char* clase) {
  auto* b = Gtk::make_managed<Gtk::Button>(texto);
  b->set_name(nombre);
  b->get_style_context()->add_class(clase);
  return *b;
}


// The window grows with its content up to kAltoDeLista pixels and scrolls vertically beyond that.
// It has no horizontal scrolling, so the content has to fit the width.
Gtk::ScrolledWindow& desplazable(Gtk::Widget& contenido, const std::string& nombre) {
  auto* ventana = Gtk::make_managed<Gtk::ScrolledWindow>();
  ventana->set_name(nombre);
  ventana->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  ventana->set_propagate_natural_height(true);
  ventana->set_max_content_height(kAltoDeLista);
  ventana->add(contenido);
  return *ventana;
}

}  // namespace

FiltroDeChatsDialog::FiltroDeChatsDialog(std::vector<Json> contactos, bool editando,
                                         std::vector<std::string> idsIniciales, const std::string& nombreInicial)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), eleccion_(std::move(contactos), std::move(idsIniciales)) {
  set_name("dialogo-filtro");
  get_style_context()->add_class("zavilo-dialogo");
  set_size_request(kAnchoDeDialogo, -1);
  pack_start(sidebar::etiqueta(editando ? "Editar filtro" : "Nuevo filtro", {"zavilo-titulo"}), false, false);

  auto* filaNombre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* columnaNombre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  columnaNombre->pack_start(sidebar::etiqueta("Nombre del filtro", {"zavilo-apagado"}), false, false);
  nombre_.set_name("filtro-nombre");
  nombre_.set_placeholder_text("Por ejemplo, Escakas o Migajeras");
  nombre_.get_accessible()->set_name("Nombre del filtro");
  // The starting name is set before the handler is connected, so it does not pass through it.
  // ultimoNombre_ starts with the same text, which gives a first edit past the limit something to
  // go back to.
  nombre_.set_text(nombreInicial);
  ultimoNombre_ = nombreInicial;
  nombre_.signal_changed().connect([this] {
    // At most 30 grapheme clusters: a longer text goes back to the last one.
    const std::string texto = nombre_.get_text();
    if (grafemas(texto) > kMaximoDelNombreDeFiltro) {
      // set_text emits changed again. When the restored text fits, that nested call refreshes the
      // counter and the button, so this one has nothing left to do.
      nombre_.set_text(ultimoNombre_);
      return;
    }
    ultimoNombre_ = texto;
    actualizarEstado();
  });
  columnaNombre->pack_start(nombre_, false, false);
  contadorDelNombre_.set_name("filtro-nombre-contador");
  contadorDelNombre_.set_halign(Gtk::ALIGN_END);
  contadorDelNombre_.get_style_context()->add_class("zavilo-apagado");
  columnaNombre->pack_start(contadorDelNombre_, false, false);
  filaNombre->pack_start(*columnaNombre, true, true);
  auto& emoji = sidebar::botonIcono("filtro-emoji", "face-smile-symbolic", "Agregar un emoji");
  emoji_ = &emoji;
  emoji.signal_clicked().connect([this] { spawn(abrirEmojis(), "[panel] "); });
  filaNombre->pack_start(emoji, false, false);
  pack_start(*filaNombre, false, false);

  auto* filaCuenta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  filaCuenta->pack_start(sidebar::etiqueta("Contactos", {"zavilo-titulo"}), true, true);
  cuantos_.set_name("filtro-cuantos");
  filaCuenta->pack_end(cuantos_, false, false);
  pack_start(*filaCuenta, false, false);

  buscar_.set_name("filtro-buscar");
  buscar_.set_placeholder_text("Buscar contacto");
  buscar_.get_accessible()->set_name("Buscar contacto");
  buscar_.set_icon_from_icon_name("system-search-symbolic");
  // Typing rebuilds the rows, yet the ticks survive because they live in eleccion_ and not in the
  // boxes.
  buscar_.signal_changed().connect([this] { construirLista(); });
  pack_start(buscar_, false, false);
  pack_start(desplazable(lista_, "filtro-contactos"), true, true);

  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  auto& cancelar = boton("Cancelar", "filtro-cancelar", "zavilo-texto");
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  guardar_ = &boton(editando ? "Guardar" : "Crear filtro", "filtro-guardar", "zavilo-lleno");
  guardar_->signal_clicked().connect([this] {
    // The dialog closes only if eleccion_ returns data; otherwise it stays open with everything as
    // it was.
    if (auto datos = eleccion_.guardar(nombre_.get_text().raw())) cerrarSiSigueAbierta(*this, *datos);
  });
  botones->pack_start(cancelar, false, false);
  botones->pack_start(*guardar_, false, false);
  pack_start(*botones, false, false);
  construirLista();
  actualizarEstado();
  show_all();
  if (!editando) {
    // Focus can only be taken once the dialog is on screen, hence the wait for map. When editing,
    // the name is not focused.
    signal_map().connect([this] { nombre_.grab_focus(); });
  }
}

// Builds the rows that match the search text, or one of two messages: one for a user with no
// contacts at all, the other for a search that finds nobody. It runs from the constructor and at
// each change of the search.
void FiltroDeChatsDialog::construirLista() {
  vaciar(lista_);
  // The map holds plain pointers to the boxes just removed, and the toggled handler walks it, so
  // it must not keep old entries.
  marcas_.clear();
  if (eleccion_.contactos().empty()) {
    lista_.pack_start(sidebar::etiqueta("Todavía no tenés contactos.", {"zavilo-apagado"}, "filtro-sin-contactos"), false,
                      false);
  } else {
    const auto visibles = eleccion_.visibles(buscar_.get_text().raw());
    if (visibles.empty()) {
      lista_.pack_start(sidebar::etiqueta("Nadie se llama así.", {"zavilo-apagado"}, "filtro-nadie"), false, false);
    }
    for (const Json* contacto : visibles) {
      // The handlers below copy this key and do not hold on to the contact pointer.
      const std::string clave = WorkspaceController::idDeContacto(*contacto);
      // The whole row ticks its box, not the box alone.
      auto* zona = Gtk::make_managed<Gtk::EventBox>();
      auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
      zona->add(*fila);
      OpcionesDeAvatar avatar = UserAvatar::fromName(json::text(*contacto, "name"));
      avatar.radius = 16;
      avatar.imageUrl = ApiConfig::mediaUrl(json::text(*contacto, "avatarUrl"));
      fila->pack_start(*Gtk::make_managed<UserAvatar>(avatar), false, false);
      auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      textos->pack_start(sidebar::etiqueta(json::text(*contacto, "name")), false, false);
      if (const std::string info = json::text(*contacto, "info"); !info.empty()) {
        textos->pack_start(sidebar::etiqueta(info, {"zavilo-apagado"}), false, false);
      }
      fila->pack_start(*textos, true, true);
      auto* marca = Gtk::make_managed<Gtk::CheckButton>();
      marca->set_name("filtro-contacto-" + clave);
      marca->get_accessible()->set_name(json::text(*contacto, "name"));
      // Set before the handler is connected, so that drawing a chosen contact does not toggle the
      // choice.
      marca->set_active(eleccion_.elegido(clave));
      marca->signal_toggled().connect([this, marca, clave] {
        // eleccion_ decides and the boxes follow. If two rows share the key "7", ticking the first
        // puts the key in the choice and then ticks the second. The second box's own handler finds
        // box and choice already equal, so it toggles nothing and the chain ends there.
        if (marca->get_active() != eleccion_.elegido(clave)) eleccion_.alternar(clave);
        // Contacts that share a key follow one another.
        for (auto [otra, fin] = marcas_.equal_range(clave); otra != fin; ++otra) {
          if (otra->second->get_active() != eleccion_.elegido(clave)) otra->second->set_active(eleccion_.elegido(clave));
        }
        actualizarEstado();
      });
      fila->pack_end(*marca, false, false);
      marcas_.emplace(clave, marca);
      tocablePorEntero(*zona);
      zona->signal_button_release_event().connect([marca](GdkEventButton* evento) {
        // The box ticks itself; the click still reaches the row after it.
        if (evento->button != GDK_BUTTON_PRIMARY ||
            gtk_get_event_widget(reinterpret_cast<GdkEvent*>(evento)) == GTK_WIDGET(marca->gobj())) {
          return false;
        }
        // Changing the box emits toggled, so a click on the row takes the same path as a click on
        // the box. Returning true afterwards stops the event from going further.
        marca->set_active(!marca->get_active());
        return true;
      });
      lista_.pack_start(*zona, false, false);
    }
  }
  lista_.show_all();
}

// Recomputes the contact count, the name counter and the save button from the current state. A
// name of 7 grapheme clusters shows 7 before the slash, whatever its length in bytes.
void FiltroDeChatsDialog::actualizarEstado() {
  cuantos_.set_text(eleccion_.cuenta());
  contadorDelNombre_.set_text(std::to_string(grafemas(nombre_.get_text().raw())) + "/" +
                              std::to_string(kMaximoDelNombreDeFiltro));
  if (guardar_) guardar_->set_sensitive(eleccion_.puedeGuardar(nombre_.get_text().raw()));
}

// Puts the emoji in place of the selected text, or at the caret when nothing is selected. It
// converts the entry's positions to UTF-16 units for insertarEnNombre and converts the resulting
// position back.
void FiltroDeChatsDialog::insertarEmoji(const std::string& emoji) {
  int inicio = -1, fin = -1;
  // Without a selection the caret serves as an empty range, with the same start and end.
  if (!nombre_.get_selection_bounds(inicio, fin)) inicio = fin = nombre_.get_position();
  // The entry counts characters; the rule counts UTF-16 units.
  const std::string texto = nombre_.get_text();
  auto unidades = [&](int caracteres) {
    // Finds the byte where the given character starts and measures the text before it. In "a😀b",
    // position 2 lies after the emoji: 5 bytes, which are 3 UTF-16 units.
    const char* fin = g_utf8_offset_to_pointer(texto.c_str(), caracteres);
    return static_cast<int>(utf16::length(std::string_view(texto.c_str(), static_cast<std::size_t>(fin - texto.c_str()))));
  };
  const auto nuevo = insertarEnNombre({texto, unidades(inicio), unidades(fin)}, emoji);
  // With no result the emoji is not inserted, and both the text and the selection stay as they
  // were.
  if (!nuevo) return;
  nombre_.set_text(nuevo->texto);
  // The way back: if the new text starts with "a😀😀" and inicio is 5, the prefix of 5 units holds 3
  // characters, so the caret goes to 3. This comes after set_text because replacing the whole text
  // loses the caret.
  const std::u16string hasta = utf16::aUtf16(nuevo->texto).substr(0, static_cast<std::size_t>(nuevo->inicio));
  nombre_.set_position(static_cast<int>(g_utf8_strlen(utf16::aUtf8(hasta).c_str(), -1)));
}

Task<> FiltroDeChatsDialog::abrirEmojis() {
  // The builder lives in the coroutine's frame, which lasts until the menu closes. Each pick goes
  // straight into nombre_ while the menu stays open, so several emojis can be added in a row.
  ConstructorDeMenu construir = [this]() -> Gtk::Widget& {
    auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    caja->set_name("filtro-emojis");
    caja->set_size_request(-1, 340);
    // Picking does not close the menu.
    caja->pack_start(WorkspaceDialogs::selectorDeEmojis({}, [this](const std::string& emoji) { insertarEmoji(emoji); }),
                     Gtk::PACK_EXPAND_WIDGET);
    caja->show_all();
    return *caja;
  };
  OpcionesDeMenu opciones;
  // The same height as the box built above, so that the picker fills the menu.
  opciones.alto = 340;
  opciones.ancla = emoji_;
  co_await mostrarMenuAdaptativo(*this, construir, 360, opciones);
}

Task<std::optional<DatosDeFiltro>> mostrarFiltroDeChats(const Gtk::Widget& contexto, std::vector<Json> contactos,
                                                        bool editando, std::vector<std::string> idsIniciales,
                                                        std::string nombreInicial) {
  Navegador* navegador = Navegador::de(contexto);
  // The dialog is created only after this check, because a managed widget that is never put in a
  // container has no owner to free it. The caller sees the same empty answer as on a cancel.
  if (!navegador) co_return std::nullopt;
  auto* dialogo = Gtk::make_managed<FiltroDeChatsDialog>(std::move(contactos), editando, std::move(idsIniciales),
                                                         nombreInicial);
  co_return co_await navegador->abrir<DatosDeFiltro>(Capa::dialogo, *dialogo);
}

// ---------------------------------------------------------------------------

OrdenarFiltrosDialog::OrdenarFiltrosDialog(WorkspaceController& controller)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), controller_(controller), orden_(controller.clavesDeLaBarra()) {
  set_name("dialogo-ordenar-filtros");
  get_style_context()->add_class("zavilo-dialogo");
  set_size_request(kAnchoDeDialogo, -1);
  pack_start(sidebar::etiqueta("Ordenar filtros", {"zavilo-titulo"}), false, false);
  auto& pista = sidebar::etiqueta("Arrastrá para cambiar el orden. \"Todos\" va siempre primero.", {"zavilo-apagado"});
  pista.set_line_wrap(true);
  pack_start(pista, false, false);
  auto* todos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  todos->set_name("orden-todos");
  todos->set_sensitive(false);
  auto* pin = Gtk::make_managed<Gtk::Image>();
  pin->set_from_icon_name("view-pin-symbolic", Gtk::ICON_SIZE_BUTTON);
  todos->pack_start(*pin, false, false);
  todos->pack_start(sidebar::etiqueta("Todos"), true, true);
  pack_start(*todos, false, false);
  pack_start(cuerpo_, true, true);

  auto* botones = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  botones->set_halign(Gtk::ALIGN_END);
  auto& cancelar = boton("Cancelar", "orden-cancelar", "zavilo-texto");
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  auto& guardar = boton("Guardar", "orden-guardar", "zavilo-lleno");
  // Until this moment changes have touched orden_ alone. The caller that receives the result is
  // the one that passes it to the controller.
  guardar.signal_clicked().connect([this] { cerrarSiSigueAbierta(*this, orden_.guardar()); });
  botones->pack_start(cancelar, false, false);
  botones->pack_start(guardar, false, false);
  pack_start(*botones, false, false);
  construir();
  show_all();
}

// hasta is counted in the list as it is before the row is taken out, so moving down needs one more
// than the final index. The rows are then built again to match the new order.
void OrdenarFiltrosDialog::mover(std::size_t desde, std::size_t hasta) {
  orden_.mover(desde, hasta);
  construir();
}

void OrdenarFiltrosDialog::moverUnLugar(std::size_t desde, int pasos) {
  // desde must be an existing row. That also means the list is not empty, which std::clamp depends
  // on, as its upper bound would otherwise be -1.
  const long ultimo = static_cast<long>(orden_.orden().size()) - 1;
  const long destino = std::clamp<long>(static_cast<long>(desde) + pasos, 0, ultimo);
  // A step past either end is clamped back to the same place, so nothing is rebuilt and the focus
  // stays put.
  if (destino == static_cast<long>(desde)) return;
  // Copied before the move, since afterwards this index holds another key.
  const std::string clave = orden_.orden()[desde];
  // Counted before the removal: one place down is two rows on.
  mover(desde, static_cast<std::size_t>(destino > static_cast<long>(desde) ? destino + 1 : destino));
  // The rows were built again: the focus goes on with the moved row.
  if (auto* asa = asas_[clave]) asa->grab_focus();
}

// Draws the whole body again from orden_: the rows in order, then the app's filters that were
// taken off and the user's filters marked for deletion. Each change to the order ends here.
void OrdenarFiltrosDialog::construir() {
  asas_.clear();
  vaciar(cuerpo_);
  auto* lista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  lista->set_name("orden-lista");
  if (orden_.orden().empty()) {
    cuerpo_.pack_start(sidebar::etiqueta("Solo queda \"Todos\".", {"zavilo-apagado"}, "orden-vacio"), false, false);
  } else {
    cuerpo_.pack_start(desplazable(*lista, "orden-desplazable"), true, true);
  }
  for (std::size_t i = 0; i < orden_.orden().size(); ++i) {
    const std::string clave = orden_.orden()[i];
    // The user's own filters are deleted on saving, while the app's are just taken off the bar;
    // the icon, the texts and the section below that offers the filter again follow from this.
    const bool propio = OrdenDeFiltros::esPropio(clave);
    auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    fila->set_name("orden-" + clave);
    auto* asa = Gtk::make_managed<AsaDeOrden>("Mover \"" + controller_.nombreDeFiltro(clave) + "\"", i,
                                              orden_.orden().size(), *fila, 2,
                                              [this, i](int pasos) { moverUnLugar(i, pasos); });
    asas_[clave] = asa;
    asa->set_name("orden-asa-" + clave);
    asa->set_tooltip_text("Arrastrá para moverlo");
    fila->pack_start(*asa, false, false);
    auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    textos->pack_start(sidebar::etiqueta(controller_.nombreDeFiltro(clave), {}, "orden-nombre"), false, false);
    textos->pack_start(sidebar::etiqueta(propio ? "Tuyo" : "De la app", {"zavilo-apagado"}), false, false);
    fila->pack_start(*textos, true, true);
    auto& quitar = sidebar::botonIcono("orden-quitar-" + clave, propio ? "user-trash-symbolic" : "list-remove-symbolic",
                                       propio ? "Borrar filtro" : "Sacar de la barra");
    quitar.signal_clicked().connect([this, clave] {
      // The model changes first, as construir reads it. construir also removes the button that was
      // clicked, so nothing follows it here.
      orden_.quitar(clave);
      construir();
    });
    fila->pack_end(quitar, false, false);
    lista->pack_start(*fila, false, false);
  }
  // Adds one titled group of chips, or nothing at all when it has no keys. Both groups undo a
  // removal through the same devolver and differ only in their texts, names and icon.
  auto chips = [this](const std::string& titulo, const std::vector<std::string>& claves, const char* prefijo,
                      const char* icono, bool deshacer) {
    if (claves.empty()) return;
    cuerpo_.pack_start(sidebar::etiqueta(titulo, {"zavilo-apagado"}), false, false);
    auto* fila = Gtk::make_managed<Gtk::FlowBox>();
    fila->set_selection_mode(Gtk::SELECTION_NONE);
    for (const std::string& clave : claves) {
      const std::string nombre = controller_.nombreDeFiltro(clave);
      auto* chip = Gtk::make_managed<Gtk::Button>(deshacer ? "Deshacer \"" + nombre + "\"" : nombre);
      chip->set_name(prefijo + clave);
      chip->set_image_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
      chip->set_always_show_image(true);
      chip->get_style_context()->add_class("panel-chip");
      chip->signal_clicked().connect([this, clave] {
        orden_.devolver(clave);
        construir();
      });
      fila->add(*chip);
    }
    cuerpo_.pack_start(*fila, false, false);
  };
  chips("Para volver a poner", orden_.fijosSacados(), "orden-poner-", "list-add-symbolic", false);
  chips("Se van a borrar al guardar", orden_.marcados(), "orden-deshacer-", "edit-undo-symbolic", true);
  cuerpo_.show_all();
}

Task<std::optional<BarraDeFiltros>> mostrarOrdenarFiltros(const Gtk::Widget& contexto, WorkspaceController& controller) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  // The dialog keeps a reference to the controller to look up names at each rebuild, so the
  // controller must outlive it.
  auto* dialogo = Gtk::make_managed<OrdenarFiltrosDialog>(controller);
  co_return co_await navegador->abrir<BarraDeFiltros>(Capa::dialogo, *dialogo);
}

}  // namespace zavilo
