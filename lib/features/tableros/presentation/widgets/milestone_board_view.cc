#include "features/tableros/presentation/widgets/milestone_board_view.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/runtime/error_text.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/avisos.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/utils/utf16.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/tableros/domain/estado_de_tablero.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"
#include "features/tableros/presentation/widgets/abrir_tarea.h"
#include "features/tableros/presentation/widgets/cabecera_de_tablero.h"
#include "features/tableros/presentation/widgets/estilos_de_tablero.h"
#include "features/tableros/presentation/widgets/movidas.h"
#include "features/tableros/presentation/widgets/selector_de_estado.h"
#include "features/tableros/presentation/widgets/task_card.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "features/tareas/presentation/widgets/mensaje_a_hito.h"

namespace zavilo {
namespace {

constexpr const char* kTarjeta = "tarjeta";
constexpr const char* kColumna = "columna";

// Marks a drop target while it holds a piece.
std::function<void(bool)> marcar(Gtk::Widget& zona) {
  return [&zona](bool sostiene) {
    if (sostiene) zona.get_style_context()->add_class("tablero-sostiene");
    else zona.get_style_context()->remove_class("tablero-sostiene");
  };
}


}  // namespace

MilestoneBoardView::MilestoneBoardView(WorkspaceController& controller, Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      opciones_(std::move(opciones)),
      tablero_(std::move(opciones_.cuadros)),
      arrastre_(capa_, &tablero_) {
  instalarEstilosDeTablero();
  set_name("milestone-board-view");
  get_style_context()->add_class("zavilo-fondo");
  cabecera_.get_style_context()->add_class("tablero-cabecera");
  pack_start(cabecera_, Gtk::PACK_SHRINK);
  capa_.add(tablero_);
  pack_start(capa_, Gtk::PACK_EXPAND_WIDGET);
  arrastre_.alAcabar([this] {
    if (std::exchange(pendiente_, false)) reconstruir();
  });
  tablero_.signal_size_allocate().connect([this](Gtk::Allocation& a) {
    if (a.get_width() == anchoVisto_) return;
    anchoVisto_ = a.get_width();
    if (panoramico()) ponerAnchos();
  });
  escucha_ = controller_.addListener([this] { reconstruir(); });
  if (opciones_.panoramico) escuchaPanoramico_ = opciones_.panoramico->addListener([this] { reconstruir(); });
  reconstruir();
  show_all();
}

MilestoneBoardView::~MilestoneBoardView() { vida_.dispose(); }

void MilestoneBoardView::reconstruir() {
  // A rebuild would take the dragged piece away from under the pointer.
  if (arrastre_.activo()) {
    pendiente_ = true;
    return;
  }
  // Only what the board shows: the controller notifies for much else.
  const Json& chat = controller_.activeChat();
  std::string firma = json::text(chat, "id") + "|" + json::text(chat, "name") + "|" +
                      json::dump(json::list(chat, "labels")) + "|" + json::dump(json::list(chat, "milestones")) +
                      "|" + json::dump(json::list(chat, "members")) + (panoramico() ? "|p" : "|");
  if (const Json* orden = json::find(chat, "boardColumnOrder")) firma += json::dump(*orden);
  if (firma == firma_) return;
  firma_ = std::move(firma);
  armarCabecera();
  anteriores_ = std::move(tarjetas_);
  tarjetas_.clear();
  const std::vector<BoardColumn> columnas = boardColumns(controller_.activeChat());
  fila_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  fila_->set_name("tablero-columnas");
  columnas_.clear();
  for (std::size_t i = 0; i < columnas.size(); ++i) {
    columnas_.push_back(&columna(columnas[i], static_cast<int>(i)));
    fila_->pack_start(*columnas_.back(), Gtk::PACK_SHRINK);
  }
  tablero_.ponerContenido(*fila_, 16);
  anteriores_.clear();
  ponerAnchos();
  fila_->show_all();
}

void MilestoneBoardView::ponerAnchos() {
  const double ancho =
      anchoDeColumna(panoramico(), tablero_.get_allocated_width(), static_cast<int>(columnas_.size()));
  for (Gtk::Widget* columna : columnas_) columna->set_size_request(static_cast<int>(ancho), -1);
}

Gtk::Widget& MilestoneBoardView::tituloPorDefecto() {
  auto& titulo = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  titulo.pack_start(iconoDeTablero("view-grid-symbolic", 20, colorDelTema(*this, "primary", ZaviloColors::light().primary)),
                    Gtk::PACK_SHRINK);
  Gtk::Label& nombre = etiqueta(groupBoardTitle(controller_.activeChat()), {"zavilo-titulo"});
  nombre.set_name("titulo-del-tablero");
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  titulo.pack_start(nombre, Gtk::PACK_SHRINK);
  return titulo;
}

void MilestoneBoardView::armarCabecera() {
  vaciar(cabecera_);
  Gtk::Widget& titulo = opciones_.titulo ? opciones_.titulo() : tituloPorDefecto();

  std::vector<Gtk::Widget*> botones;
  botones.push_back(&botonNuevaColumnaDeCabecera("board-nueva-columna", [this] {
    spawn(showNewStatePrompt(*this, controller_), "[tablero] ");
  }));
  auto& nuevaTarea = *Gtk::make_managed<Gtk::Button>();
  nuevaTarea.set_name("board-nueva-tarea");
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  contenido.pack_start(iconoDeTablero("list-add-symbolic", 18), Gtk::PACK_SHRINK);
  contenido.pack_start(*Gtk::make_managed<Gtk::Label>("Nueva tarea"), Gtk::PACK_SHRINK);
  nuevaTarea.add(contenido);
  nuevaTarea.get_style_context()->add_class("tablero-nueva-tarea");
  nuevaTarea.signal_clicked().connect([this] { spawn(createGroupTask(*this, controller_), "[tablero] "); });
  botones.push_back(&nuevaTarea);
  if (opciones_.panoramico) botones.push_back(Gtk::make_managed<BotonPanoramico>(*opciones_.panoramico));
  Gtk::Button& actualizar = botonDeIcono("board-actualizar", "view-refresh-symbolic", "Actualizar");
  actualizar.get_style_context()->add_class("zavilo-plano");
  actualizar.signal_clicked().connect([this] {
    if (opciones_.onRefresh) opciones_.onRefresh();
  });
  botones.push_back(&actualizar);
  if (opciones_.onClose) {
    Gtk::Button& cerrar = botonDeIcono("volver-al-chat", "window-close-symbolic", "Volver al chat");
    cerrar.get_style_context()->add_class("zavilo-plano");
    cerrar.signal_clicked().connect([this] { opciones_.onClose(); });
    botones.push_back(&cerrar);
  }
  cabecera_.pack_start(*Gtk::make_managed<CabeceraDeTablero>(titulo, std::nullopt, botones, true),
                       Gtk::PACK_SHRINK);
  cabecera_.show_all();
}

Gtk::Widget& MilestoneBoardView::columna(const BoardColumn& columna, int indice) {
  const std::string clave = columna.key();
  const Json& chat = controller_.activeChat();
  const std::vector<Json> tareas = boardTasks(chat, columna);
  const MilestoneState estado = boardColumnState(coloresDelTema(*this), chat, columna);

  auto& caja = *Gtk::make_managed<Gtk::EventBox>();
  caja.set_name("board-column-" + clave);
  caja.set_margin_end(12);
  caja.get_style_context()->add_class("tablero-columna");
  caja.get_accessible()->set_name("Columna " + estado.name);
  auto& cuerpo = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  caja.add(cuerpo);

  OpcionesDeEncabezado encabezado{.name = estado.name,
                                  .color = estado.color,
                                  .count = static_cast<int>(tareas.size()),
                                  .icon = estado.icon,
                                  .surfaceKey = "board-column-header-fondo-" + clave,
                                  .topRadius = 15};
  encabezado.leading = [](Argb tinta) -> Gtk::Widget* {
    Gtk::Image& asa = iconoDeTablero("list-drag-handle-symbolic", 16, tinta);
    asa.set_opacity(0.7);
    return &asa;
  };
  if (columna.labelId()) {
    encabezado.trailing = [this, labelId = *columna.labelId(), nombre = estado.name](Argb) -> Gtk::Widget* {
      Gtk::Button& menu = botonDeIcono("board-column-menu-" + labelId, "view-more-symbolic", "Opciones de la columna", 16);
      menu.get_style_context()->add_class("zavilo-plano");
      menu.signal_clicked().connect([this, &menu, labelId, nombre] { menuDeColumna(menu, labelId, nombre); });
      return &menu;
    };
  }
  auto& cabeza = *Gtk::make_managed<TaskColumnHeader>(encabezado);
  cabeza.set_name("board-column-header-" + clave);
  cuerpo.pack_start(cabeza, Gtk::PACK_SHRINK);

  auto& scroll = *Gtk::make_managed<ScrollDeColumna>();
  auto& zona = *Gtk::make_managed<Gtk::EventBox>();
  zona.set_name("board-column-area-" + clave);
  zona.get_style_context()->add_class("tablero-zona");
  auto& lista = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  lista.set_margin_start(8);
  lista.set_margin_end(8);
  lista.set_margin_top(6);
  lista.set_margin_bottom(6);
  zona.add(lista);
  scroll.add(zona);
  cuerpo.pack_start(scroll, Gtk::PACK_EXPAND_WIDGET);

  for (std::size_t i = 0; i < tareas.size(); ++i) {
    bool reusada = false;
    Gtk::Widget& hecha = tarjeta(columna, tareas[i], static_cast<int>(i), columna.labelId().has_value(), reusada);
    lista.pack_start(hecha, Gtk::PACK_SHRINK);
    if (reusada) hecha.unreference();
  }
  Gtk::Label* pista = nullptr;
  if (tareas.empty()) {
    pista = &etiqueta("Sin tareas. Arrastrá una acá o creá una nueva.", {"zavilo-apagado"});
    pista->set_name("board-column-vacia-" + clave);
    pista->set_justify(Gtk::JUSTIFY_CENTER);
    pista->set_xalign(0.5);
    pista->set_margin_top(20);
    pista->set_margin_bottom(20);
    lista.pack_start(*pista, Gtk::PACK_SHRINK);
  }
  auto& cola = *Gtk::make_managed<Gtk::EventBox>();
  cola.set_name("board-column-cola-" + clave);
  cola.get_style_context()->add_class("tablero-cola");
  lista.pack_start(cola, Gtk::PACK_SHRINK);
  auto& agregar = *Gtk::make_managed<Gtk::Button>();
  agregar.set_name("board-add-card-" + clave);
  agregar.get_style_context()->add_class("zavilo-plano");
  agregar.set_size_request(-1, 44);
  auto& fila = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila.set_halign(Gtk::ALIGN_CENTER);
  fila.pack_start(iconoDeTablero("list-add-symbolic", 16), Gtk::PACK_SHRINK);
  fila.pack_start(etiqueta("Nueva tarea", {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  agregar.add(fila);
  agregar.get_accessible()->set_name("Nueva tarea en " + estado.name);
  agregar.signal_clicked().connect([this, columna, nombre = estado.name] {
    spawn(createGroupTask(*this, controller_, columna, nombre), "[tablero] ");
  });
  lista.pack_start(agregar, Gtk::PACK_SHRINK);

  // Cards land at the end of the column from its tail and its whole area.
  auto alFinal = [this, columna](const PiezaArrastrada& pieza) { moverTarjeta(pieza.id, columna, 1 << 30); };
  auto esTarjeta = [](const PiezaArrastrada& pieza) { return pieza.tipo == kTarjeta; };
  arrastre_.destino(cola, {esTarjeta, marcar(cola), alFinal});
  arrastre_.destino(zona, {esTarjeta,
                           [&zona, pista](bool sostiene) {
                             marcar(zona)(sostiene);
                             if (!pista) return;
                             pista->set_text(sostiene ? "Soltar acá" : "Sin tareas. Arrastrá una acá o creá una nueva.");
                             if (sostiene) pista->get_style_context()->add_class("zavilo-acento");
                             else pista->get_style_context()->remove_class("zavilo-acento");
                           },
                           alFinal});

  // The column itself moves sideways onto another column's place.
  arrastre_.fuente(caja, {kColumna, clave, indice}, {.opacidadEnSuLugar = 0.3, .opacidadDeCopia = 0.85, .soloHorizontal = true});
  arrastre_.destino(caja, {[indice](const PiezaArrastrada& pieza) { return pieza.tipo == kColumna && pieza.indice != indice; },
                           [&caja](bool sostiene) {
                             if (sostiene) caja.get_style_context()->add_class("tablero-destino-columna");
                             else caja.get_style_context()->remove_class("tablero-destino-columna");
                           },
                           [this, indice](const PiezaArrastrada& pieza) { reordenarColumna(pieza.indice, indice); }});
  return caja;
}

Gtk::Widget& MilestoneBoardView::tarjeta(const BoardColumn& columna, const Json& tarea, int indice, bool enEtiqueta,
                                         bool& reusada) {
  const Json* crudo = json::find(tarea, "id");
  const auto id = crudo ? json::asString(*crudo) : std::nullopt;
  std::string firma = columna.key() + "|" + json::dump(tarea);
  if (enEtiqueta) firma += "|" + json::dump(json::list(controller_.activeChat(), "labels"));
  if (id && !id->empty()) {
    if (auto vieja = anteriores_.find(*id); vieja != anteriores_.end() && vieja->second.firma == firma) {
      Gtk::Widget& widget = *vieja->second.widget;
      anteriores_.erase(vieja);
      widget.reference();
      if (Gtk::Container* padre = widget.get_parent()) padre->remove(widget);
      tarjetas_[*id] = {firma, &widget};
      reusada = true;
      return widget;
    }
  }
  OpcionesDeTarjeta opciones;
  opciones.id = id;
  opciones.lugar = columna.key();
  if (id) {
    opciones.onTap = [this, tarea] { showGroupTaskDetail(*this, controller_, tarea); };
    opciones.onLongPress = [this, id = *id] {
      spawn(showMilestoneStateSelector(*this, controller_, id, "Mover a…"), "[tablero] ");
    };
  }
  auto& card = *Gtk::make_managed<TaskCard>(milestoneCardData(controller_.activeChat(), tarea), opciones);
  card.set_name("board-card-" + id.value_or(""));
  Gtk::Widget* mostrada = &card;
  if (enEtiqueta) {
    auto& conChips = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    conChips.get_style_context()->add_class("tablero-con-chips");
    conChips.pack_start(card, Gtk::PACK_SHRINK);
    Gtk::Widget& chips = milestoneStateChips(*this, tarea, {.compact = true});
    chips.set_margin_start(12);
    chips.set_margin_end(12);
    chips.set_margin_bottom(12);
    conChips.pack_start(chips, Gtk::PACK_SHRINK);
    mostrada = &conChips;
  }
  auto& conRanura = *Gtk::make_managed<Gtk::EventBox>();
  conRanura.set_name("board-slot-" + id.value_or(""));
  auto& caja = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto& ranura = *Gtk::make_managed<Gtk::Box>();
  ranura.get_style_context()->add_class("tablero-ranura");
  caja.pack_start(ranura, Gtk::PACK_SHRINK);
  caja.pack_start(*mostrada, Gtk::PACK_SHRINK);
  conRanura.add(caja);
  if (!id || id->empty()) return conRanura;
  tarjetas_[*id] = {firma, &conRanura};
  arrastre_.fuente(card, {kTarjeta, *id, indice});
  // A card dropped on this one's slot lands right before it.
  arrastre_.destino(conRanura, {[id = *id](const PiezaArrastrada& pieza) { return pieza.tipo == kTarjeta && pieza.id != id; },
                                marcar(ranura),
                                [this, columna, id = *id](const PiezaArrastrada& pieza) {
                                  const std::vector<Json> tareas = boardTasks(controller_.activeChat(), columna);
                                  int antes = 0;
                                  for (const Json& t : tareas) {
                                    const std::string otro = json::text(t, "id");
                                    if (otro == id) break;
                                    if (otro != pieza.id) ++antes;
                                  }
                                  moverTarjeta(pieza.id, columna, antes);
                                }});
  return conRanura;
}

void MilestoneBoardView::moverTarjeta(const std::string& id, const BoardColumn& columna, int indice) {
  const std::vector<std::string> orden = ordenConTareaEn(boardTasks(controller_.activeChat(), columna), id, indice);
  spawn(moveMilestoneWithNotice(Toaster::maybeOf(*this), controller_, id,
                                {.workflow = columna.workflow(),
                                 .labelId = columna.labelId(),
                                 .clearLabel = columna.workflow().has_value(),
                                 .orderedIds = orden}),
        "[tablero] ");
}

void MilestoneBoardView::reordenarColumna(int desde, int hasta) {
  const auto claves = clavesReordenadas(boardColumns(controller_.activeChat()), desde, hasta);
  if (!claves) return;
  spawn(avisarSiFalla(*this, controller_.reorderBoardColumns(*claves), "No se guardó el orden de las columnas"),
        "[tablero] ");
}

void MilestoneBoardView::menuDeColumna(Gtk::Widget& ancla, const std::string& labelId, const std::string& nombre) {
  spawn([](MilestoneBoardView* vista, Gtk::Widget* ancla, std::string labelId, std::string nombre,
           AliveToken vivo) -> Task<> {
    WorkspaceController& controller = vista->controller_;
    const auto elegido = co_await elegirEnMenu(*ancla,
                                               {{"rename", "columna-renombrar", "document-edit-symbolic", "Renombrar"},
                                                {"color", "columna-color", "applications-graphics-symbolic", "Cambiar color"},
                                                {"delete", "columna-eliminar", "user-trash-symbolic", "Eliminar", true}},
                                               {});
    if (!elegido || !vivo) co_return;
    if (*elegido == "rename") {
      const auto texto = co_await showBoardTextPrompt(*vista, "Renombrar columna", "Nombre", nombre);
      const std::string limpio(trim(texto.value_or("")));
      if (limpio.empty() || !vivo) co_return;
      co_await avisarSiFalla(*vista, controller.renameLabel(labelId, limpio), "No se renombró la columna");
    } else if (*elegido == "color") {
      std::optional<std::string> actual;
      for (const Json& label : controller.activeLabels())
        if (json::text(label, "id") == labelId) actual = json::optionalText(label, "color");
      const auto color = co_await showStateColorPicker(*vista, actual);
      if (!color || !vivo) co_return;
      co_await avisarSiFalla(*vista, controller.setLabelColor(labelId, *color), "No se cambió el color");
    } else {
      const bool si = co_await confirmarAccion(*vista, "¿Eliminar la columna «" + nombre + "»?",
                                               "Sus tareas no se pierden: vuelven a la columna de su estado.",
                                               "Eliminar");
      if (!si || !vivo) co_return;
      co_await avisarSiFalla(*vista, controller.deleteLabel(labelId), "No se eliminó la columna");
    }
  }(this, &ancla, labelId, nombre, vida_.token()),
        "[tablero] ");
}

Task<bool> createGroupTask(Gtk::Widget& contexto, WorkspaceController& controller, std::optional<BoardColumn> columna,
                           std::string nombreDeColumna) {
  const BoardColumn donde = columna.value_or(BoardColumn::estado(TaskWorkflow::pending));
  const TaskWorkflow estado = donde.workflow().value_or(TaskWorkflow::pending);
  if (nombreDeColumna.empty()) nombreDeColumna = std::string(nombre(estado));
  co_return co_await crearTareaEnTableroDeGrupo(contexto, controller.activeChatId, std::move(nombreDeColumna), controller,
                                                donde.labelId(), estado);
}

Task<std::optional<std::string>> showBoardTextPrompt(Gtk::Widget& contexto, std::string title, std::string hint,
                                                     std::string initial) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-texto-de-tablero", title, "");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("texto-de-tablero");
  campo->set_text(initial);
  campo->set_placeholder_text(hint);
  campo->get_accessible()->set_name(hint);
  dialogo.tarjeta->pack_start(*campo, Gtk::PACK_SHRINK);
  dialogo.tarjeta->reorder_child(*dialogo.botones, -1);
  Gtk::Button& cancelar = boton("Cancelar", "cancelar", {"zavilo-texto"});
  Gtk::Button& guardar = boton("Guardar", "guardar", {"zavilo-lleno"});
  cancelar.signal_clicked().connect([&cancelar] { cerrarSiSigueAbierta(cancelar); });
  guardar.signal_clicked().connect([&guardar, campo] { cerrarSiSigueAbierta(guardar, std::string(campo->get_text())); });
  campo->signal_activate().connect([campo] { cerrarSiSigueAbierta(*campo, std::string(campo->get_text())); });
  dialogo.botones->pack_start(cancelar, Gtk::PACK_SHRINK);
  dialogo.botones->pack_start(guardar, Gtk::PACK_SHRINK);
  dialogo.tarjeta->show_all();
  campo->grab_focus();
  co_return co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
}

}  // namespace zavilo
