/*
 * Fills a desktop section by remaking a header box and a body box inside a width-limited column.
 * The controller and, when given, the chosen-board and panoramic notifiers all lead to construir,
 * which sums up the visible state in firma_ and stops when it is unchanged. Otherwise the header
 * is made anew, while the body is replaced only when its kind changes or the status section is
 * shown. A chosen group's board is tried first through ponerTableroDelGrupo; when that gives none,
 * the personal header and board take its place.
 */
#include "features/resumen/presentation/widgets/resumen_de_escritorio.h"

#include <algorithm>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/widgets/ancho_limitado.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/columnas_propias.h"
#include "features/resumen/presentation/widgets/mi_tablero_segun_vista.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/domain/selector_de_tableros.h"
#include "features/tableros/presentation/widgets/cabecera_de_tablero.h"
#include "features/tableros/presentation/widgets/selector_de_tableros.h"

namespace zavilo {
namespace {

constexpr int kAnchoMaximo = 1680;
constexpr const char* kBajadaPersonal =
    "Tus tareas asignadas en todos los grupos. Arrastrá una tarjeta para cambiarla de estado.";

}  // namespace


DesktopWorkspaceOverview::DesktopWorkspaceOverview(MobileWorkspaceController& controller, bool showStatus,
                                                   Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      showStatus_(showStatus),
      opciones_(std::move(opciones)) {
  set_name(showStatus ? "resumen-escritorio-estado" : "resumen-escritorio-mi-tablero");
  get_style_context()->add_class("zavilo-fondo");
  set_hexpand(true);
  columna_.set_valign(Gtk::ALIGN_FILL);
  columna_.pack_start(cabecera_, Gtk::PACK_SHRINK);
  columna_.pack_start(*Gtk::make_managed<InitialLoadBar>(controller_), Gtk::PACK_SHRINK);
  columna_.pack_start(*Gtk::make_managed<ErrorDelResumen>(controller_), Gtk::PACK_SHRINK);
  cuerpo_.set_vexpand(true);
  columna_.pack_start(cuerpo_, Gtk::PACK_EXPAND_WIDGET);
  auto& limite = *Gtk::make_managed<AnchoLimitado>(kAnchoMaximo);
  limite.set_name("resumen-ancho-limitado");
  limite.add(columna_);
  limite.set_vexpand(true);
  pack_start(limite, Gtk::PACK_EXPAND_WIDGET);
  escucha_ = controller_.addListener([this] { construir(); });
  // Both notifiers are optional pointers the widget does not own. Without the first no group's
  // board can be chosen; without the second the section stays out of panoramic mode and its header
  // has no button for it.
  if (opciones_.embeddedBoardId)
    escuchaDeTablero_ = opciones_.embeddedBoardId->addListener([this] { construir(); });
  if (opciones_.panoramic) escuchaPanoramico_ = opciones_.panoramic->addListener([this] { construir(); });
  construir();
  show_all();
}

// Open means any workflow state but completed. The number goes into the header's count and into
// the signature in construir, so finishing or reopening a task refreshes the header.
int DesktopWorkspaceOverview::misAbiertas() const {
  return static_cast<int>(std::count_if(controller_.tasks().begin(), controller_.tasks().end(), [](const MobileTask& t) {
    return t.workflowState != TaskWorkflow::completed;
  }));
}

// Looks the chosen id up in the current list each time, so the summary carries the latest name and
// count. Gives nullopt in the status section, with no id chosen, with no list to ask, or when the
// id is no longer in the list; construir then shows the personal board.
std::optional<GroupBoardSummary> DesktopWorkspaceOverview::tableroElegido() const {
  if (showStatus_ || opciones_.embeddedBoardId == nullptr || !opciones_.embeddedBoardId->value()) return std::nullopt;
  if (!opciones_.entradas.groupBoards) return std::nullopt;
  for (const auto& tablero : opciones_.entradas.groupBoards())
    if (tablero.id == *opciones_.embeddedBoardId->value()) return tablero;
  return std::nullopt;
}

// The board switcher's title control, for "Mi tablero" or a group's board.
Gtk::Widget& DesktopWorkspaceOverview::titulo(const std::string& texto, const std::string& cuenta, bool compacto,
                                              std::optional<std::string> ayuda, bool miTablero,
                                              std::optional<std::string> avatarUrl) {
  TituloSelectorDeTablero::Opciones o;
  o.titulo = texto;
  o.subtitulo = cuenta;
  o.esMiTablero = miTablero;
  o.avatarUrl = std::move(avatarUrl);
  o.estilo = compacto ? EstiloDeTitulo{17, 700, -0.2} : EstiloDeTitulo{20, 800, -0.3};
  o.ayuda = std::move(ayuda);
  o.clave = opciones_.switcherKey;
  // The callback is looked up at the tap, so a title without a switcher simply does nothing when
  // pressed.
  o.onTap = [this] {
    if (opciones_.onOpenBoardSwitcher) opciones_.onOpenBoardSwitcher();
  };
  return *Gtk::make_managed<TituloSelectorDeTablero>(std::move(o));
}

Gtk::Widget& DesktopWorkspaceOverview::cabecera(bool panoramico) {
  auto& recargar = botonDeIcono("resumen-actualizar", "view-refresh-symbolic", "Actualizar");
  recargar.signal_clicked().connect([this] { spawn(controller_.refresh(), "[resumen] "); });
  // The status section takes only the reload button and returns here; its texts depend on whether
  // teams are enabled, which is why that flag is part of the signature in construir.
  if (showStatus_) {
    const bool equipos = controller_.equipos().habilitado;
    Gtk::Label& titulo = textoDelResumen(equipos ? "Equipo" : "Estado", 20, 800);
    titulo.set_name("resumen-titulo");
    return *Gtk::make_managed<CabeceraDeTablero>(
        titulo,
        std::string(equipos ? "Los equipos de tu organización, con su gente y sus tareas"
                            : "La disponibilidad de tus contactos"),
        std::vector<Gtk::Widget*>{&recargar}, false);
  }
  auto& nueva = *Gtk::make_managed<Gtk::Button>();
  nueva.set_name("mi-tablero-nueva-tarea");
  nueva.get_style_context()->add_class("zavilo-lleno");
  auto& contenido = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  contenido.pack_start(*Gtk::make_managed<Gtk::Image>("list-add-symbolic", Gtk::ICON_SIZE_BUTTON), Gtk::PACK_SHRINK);
  contenido.pack_start(*Gtk::make_managed<Gtk::Label>("Nueva tarea"), Gtk::PACK_SHRINK);
  nueva.add(contenido);
  nueva.get_accessible()->set_name("Nueva tarea");
  nueva.signal_clicked().connect([this] {
    // A task created from the header starts as pending; the second argument stays empty.
    if (opciones_.entradas.onNewTask) opciones_.entradas.onNewTask(TaskWorkflow::pending, std::nullopt);
  });
  std::vector<Gtk::Widget*> botones;
  // Only a server that keeps a personal board takes new columns.
  if (controller_.columnas())
    botones.push_back(&botonNuevaColumnaDeCabecera("mi-tablero-nueva-columna", [this] {
      if (controller_.tableroPorEstado()) spawn(nuevaColumnaPorEstado(*this, controller_), "[resumen] ");
      else spawn(crearColumna(*this, controller_), "[resumen] ");
    }));
  botones.push_back(&nueva);
  if (opciones_.panoramic) botones.push_back(Gtk::make_managed<BotonPanoramico>(*opciones_.panoramic));
  botones.push_back(&recargar);
  // The personal line is given twice: as the header's own subtitle, and in panoramic mode also as
  // the title's help text, where the title takes its compact style.
  return *Gtk::make_managed<CabeceraDeTablero>(
      titulo("Mi tablero", abiertasDelTablero(misAbiertas(), true), panoramico,
             panoramico ? std::optional<std::string>(kBajadaPersonal) : std::nullopt, true, std::nullopt),
      std::string(kBajadaPersonal), std::move(botones), panoramico);
}

// The board keeps its own inset, which follows the panoramic mode.
Gtk::Widget& DesktopWorkspaceOverview::cuerpoPersonal() {
  return *Gtk::make_managed<MiTableroSegunVista>(controller_, opciones_.entradas,
                                                 MiTableroSegunVista::Opciones{true, opciones_.panoramic});
}


bool DesktopWorkspaceOverview::ponerTableroDelGrupo(const GroupBoardSummary& elegido, bool otroCuerpo,
                                                    bool panoramico) {
  if (!opciones_.embeddedBoardBuilder) return false;
  // The body's only child is the board already shown, so it is reused while the same group stays
  // chosen. This keeps the board's widgets when just a count, a name or the panoramic flag
  // changed.
  Gtk::Widget* tablero = embebido_ && !otroCuerpo ? cuerpo_.get_children().front() : nullptr;
  if (tablero == nullptr) {
    // The title reads the group's summary when the board's header is made,
    // so its count follows the board's tasks.
    const std::string id = elegido.id;
    // The title maker may run long after this call, so it holds copies of the id and summary. It
    // asks for the current summary first and falls back to the copy when the group has left the
    // list.
    tablero = opciones_.embeddedBoardBuilder(id, [this, id, elegido]() -> Gtk::Widget& {
      const GroupBoardSummary actual = tableroElegido().value_or(elegido);
      return titulo("Tablero de " + actual.name, abiertasDelTablero(actual.openCount, false), true, std::nullopt,
                    false, actual.avatarUrl);
    });
    // The body is emptied only after the builder has given a board. On null it is left untouched,
    // and construir decides what goes there.
    if (tablero == nullptr) return false;
    vaciar(cuerpo_);
    tablero->set_name("tablero-embebido-" + id);
    tablero->set_vexpand(true);
    cuerpo_.pack_start(*tablero, Gtk::PACK_EXPAND_WIDGET);
    embebido_ = true;
  }
  // Set on reused boards too, because switching the panoramic mode reaches this point without
  // making a new board.
  tablero->set_margin_start(panoramico ? 0 : 24);
  tablero->set_margin_top(panoramico ? 0 : 16);
  tablero->set_margin_end(panoramico ? 0 : 24);
  tablero->set_margin_bottom(panoramico ? 0 : 24);
  cuerpo_.show_all();
  return true;
}

void DesktopWorkspaceOverview::construir() {
  const bool panoramico = !showStatus_ && opciones_.panoramic && opciones_.panoramic->value();
  const auto elegido = tableroElegido();
  // The header follows the counts and the teams flag; the body only what it is.
  const std::string cuerpo = elegido ? "grupo:" + elegido->id : showStatus_ ? "estado" : "personal";
  // Holds what the header and the choice of body depend on, with the kind of body first. For
  // example, a personal board with 3 open tasks, columns allowed and no teams gives
  // "personal||3||c|"; finishing one task gives "personal||2||c|", so the header is remade and the
  // body stays.
  const std::string firma = cuerpo + "|" + (panoramico ? "p" : "") + "|" + std::to_string(misAbiertas()) + "|" +
                            (controller_.equipos().habilitado ? "e" : "") + "|" +
                            (controller_.columnas() ? "c" : "") + (controller_.tableroPorEstado() ? "t" : "") + "|" +
                            (elegido ? elegido->name + std::to_string(elegido->openCount) : "");
  if (firma == firma_) return;
  // Compares the kind before the first bar with the new one; on the first run firma_ is empty, so
  // the body counts as different. The status section keeps the kind "estado" even when the teams
  // flag flips, hence its body is remade on every change of signature.
  const bool otroCuerpo = firma_.substr(0, firma_.find('|')) != cuerpo || showStatus_;
  firma_ = firma;
  if (auto* limite = dynamic_cast<AnchoLimitado*>(columna_.get_parent())) limite->set_name("resumen-ancho-limitado");
  columna_.property_margin() = 0;
  vaciar(cabecera_);
  // The group's board carries its own header with the title.
  if (elegido && ponerTableroDelGrupo(*elegido, otroCuerpo, panoramico)) return;
  cabecera_.pack_start(cabecera(panoramico), Gtk::PACK_SHRINK);
  cabecera_.show_all();
  // With the same kind of body and no group's board in it, the new header is enough. This also
  // keeps the personal board standing in for a group whose builder gave none.
  if (!otroCuerpo && !embebido_) return;
  embebido_ = false;
  vaciar(cuerpo_);
  Gtk::Widget* contenido = nullptr;
  if (showStatus_) {
    // The builder of the status body may be absent or give null; an empty label then takes the
    // space, so contenido is set before it is used below.
    contenido = opciones_.entradas.cuerpoDeEstado ? opciones_.entradas.cuerpoDeEstado(true) : nullptr;
    if (contenido == nullptr) {
      Gtk::Label& vacio = textoDelResumen("", 13, 400, true);
      vacio.set_name("resumen-estado-vacio");
      contenido = &vacio;
    }
  } else {
    contenido = &cuerpoPersonal();
  }
  contenido->set_vexpand(true);
  cuerpo_.pack_start(*contenido, Gtk::PACK_EXPAND_WIDGET);
  cuerpo_.show_all();
}

}  // namespace zavilo
