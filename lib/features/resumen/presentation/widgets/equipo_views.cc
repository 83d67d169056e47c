/*
 * Shows an organisation's teams either as a scrolling home that pushes a page per team or as a
 * list beside a detail pane, and draws the cards and notices both use. The controller holds the
 * teams, the people and the chosen team; a listener in each view asks for a later rebuild, and
 * `construir` then reads everything afresh and swaps new content into scrollers it keeps. With no
 * teams, `sinEquipos` takes over the whole view and the derived class must forget its scrollers.
 * Tapping a card runs `alElegir`, which opens a page or changes the choice, and either way starts
 * loading that team's tasks.
 */
#include "features/resumen/presentation/widgets/equipo_views.h"

#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/separator.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/utils/links.h"
#include "core/widgets/vida_de_widgets.h"
#include "features/resumen/domain/reglas_de_equipos.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/piezas_de_equipos.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/resumen/presentation/widgets/selector_de_mi_estado.h"
#include "features/tableros/presentation/widgets/marcas_de_equipo.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {
namespace {

using personas_del_resumen::texto;

constexpr const char* kTag = "[equipos] ";
// Caps the member slots on a card, so its second line has a bounded width; members beyond it are
// summed up in a "+N" label.
constexpr int kAvataresEnTarjeta = 5;

Gtk::Widget& miEstado(MobileWorkspaceController& controller, const AvailabilityPerson& yo) {
  const AvailabilityOption mio = controller.shown(yo);
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("equipo-mi-estado");
  boton->get_style_context()->add_class("resumen-tocable");
  boton->get_style_context()->add_class("resumen-tarjeta");
  boton->get_accessible()->set_name("Mi estado, " + mio.name + ". Cambiar");
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_border_width(12);
  fila->pack_start(avatarConAro(yo, mio, 18), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  textos->pack_start(texto("Mi estado", {"zavilo-negrita"}, true), Gtk::PACK_SHRINK);
  textos->pack_start(texto(mio.name, {"resumen-bajada-13"}, true), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  fila->pack_end(texto("Cambiar", {"zavilo-acento"}, true), Gtk::PACK_SHRINK);
  boton->add(*fila);
  // The handler keeps the controller by address, so the controller has to outlive the button.
  MobileWorkspaceController* c = &controller;
  boton->signal_clicked().connect([boton, c] { spawn(showAvailabilityPicker(*boton, *c), kTag); });
  return *boton;
}

Gtk::Widget& sinEquipoPropio() {
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  caja->set_name("equipo-sin-equipo-propio");
  caja->get_style_context()->add_class("resumen-caja-borde");
  caja->pack_start(texto("Todavía no estás en un equipo", {"resumen-negrita-14"}), Gtk::PACK_SHRINK);
  caja->pack_start(texto("Un admin te suma desde el panel. Mientras tanto podés ver los equipos y a su gente.",
                         {"resumen-bajada-13"}),
                   Gtk::PACK_SHRINK);
  return *caja;
}

// The user's status, the not-in-a-team notice and the two sections of cards.
void listaDeEquipos(Gtk::Box& lista, MobileWorkspaceController& controller,
                    const std::function<void(const std::string&)>& alElegir, const std::string& elegido) {
  // `me()` can be empty, and then the status card is left out while the rest of the list is still
  // built.
  if (std::optional<AvailabilityPerson> yo = controller.me()) lista.pack_start(miEstado(controller, *yo), Gtk::PACK_SHRINK);
  const std::vector<Equipo> mios = controller.equipos().mios();
  const std::vector<Equipo> otros = controller.equipos().otros();
  if (mios.empty()) lista.pack_start(sinEquipoPropio(), Gtk::PACK_SHRINK);
  // Captures by reference, which holds because it is called only before this function returns. The
  // handlers it gives the cards outlive that, so they take their own copies of `alElegir` and the
  // team's id.
  const auto seccion = [&](const std::string& titulo, const std::vector<Equipo>& equipos) {
    lista.pack_start(seccionDeEquipos(titulo, static_cast<std::int64_t>(equipos.size()), true), Gtk::PACK_SHRINK);
    for (const Equipo& equipo : equipos) {
      lista.pack_start(*Gtk::make_managed<TarjetaEquipo>(
                           equipo, controller, [alElegir, id = equipo.id] { alElegir(id); }, equipo.id == elegido),
                       Gtk::PACK_SHRINK);
    }
  };
  // An empty section gets no heading. With no teams of the user and three others, the list reads:
  // notice, then "Equipos de la organización" with a count of 3; the title "Otros equipos" needs a
  // first section to contrast with.
  if (!mios.empty()) seccion("Tus equipos", mios);
  if (!otros.empty()) seccion(mios.empty() ? "Equipos de la organización" : "Otros equipos", otros);
}

Gtk::Box& columnaDeLista(int margen) {
  auto* lista = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  lista->set_border_width(margen);
  return *lista;
}

// The kept people view, taken out of its last place (a managed widget
// taken out of its container stays alive until it is deleted).
Gtk::Widget& suelta(Gtk::Widget*& personas, const VistaDePersonas& construir) {
  // Built on first need and then cached through the reference to the caller's pointer, so later
  // calls return the same widget with whatever state it holds.
  if (!personas) personas = &construir();
  // A GTK widget can have only one parent, so it must leave the old one before the caller packs it
  // again.
  if (Gtk::Container* padre = personas->get_parent()) padre->remove(*personas);
  return *personas;
}

// Ends the cached people view. Once it is out of its container no parent will delete it, so it is
// handed over for destruction explicitly; clearing the pointer makes a second call do nothing. The
// pointer is also null when the organisation had teams all along and the view was never built.
void soltarPersonas(Gtk::Widget*& personas) {
  if (!personas) return;
  if (Gtk::Container* padre = personas->get_parent()) padre->remove(*personas);
  destruirLuego(*personas);
  personas = nullptr;
}

}  // namespace

TarjetaEquipo::TarjetaEquipo(const Equipo& equipo, MobileWorkspaceController& controller,
                             std::function<void()> alTocar, bool elegida) {
  personas_del_resumen::usarEstilos();
  set_name("equipo-tarjeta-" + equipo.id);
  get_style_context()->add_class("resumen-tocable");
  get_style_context()->add_class("resumen-tarjeta-equipo");
  if (elegida) get_style_context()->add_class("resumen-elegida");
  set_margin_start(16);
  set_margin_end(16);
  const std::vector<Integrante> integrantes = personasDe(equipo, controller.people());
  auto* columna = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  columna->set_border_width(12);

  auto* primera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  primera->pack_start(*Gtk::make_managed<CuadradoDeEquipo>(equipo.color, 12), Gtk::PACK_SHRINK);
  primera->pack_start(texto(equipo.nombre, {"resumen-negrita-15"}, true), Gtk::PACK_SHRINK);
  if (equipo.soyMiembro) primera->pack_start(pastillaDeEquipo("TU EQUIPO", true), Gtk::PACK_SHRINK);
  // The reserved mark is shown to members only; for anyone else the card says nothing about it.
  if (equipo.soyMiembro && equipo.reservado) primera->pack_start(pastillaDeEquipo("RESERVADO", false), Gtk::PACK_SHRINK);
  columna->pack_start(*primera, Gtk::PACK_SHRINK);

  auto* segunda = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  // Slots are counted by member, not by avatar drawn: a member without a `persona` uses one up and
  // draws nothing. With 7 members the loop covers the first 5 and the label below reads "+2".
  for (std::size_t i = 0; i < integrantes.size() && i < kAvataresEnTarjeta; ++i) {
    if (integrantes[i].persona)
      segunda->pack_start(avatarConAro(*integrantes[i].persona, controller.shown(*integrantes[i].persona), 12),
                          Gtk::PACK_SHRINK);
  }
  if (integrantes.size() > kAvataresEnTarjeta)
    segunda->pack_start(texto("+" + std::to_string(integrantes.size() - kAvataresEnTarjeta), {"resumen-bajada-12"}, true),
                        Gtk::PACK_SHRINK);
  Gtk::Label& conectados = texto(conectadosDeTarjeta(equipo, integrantes), {"resumen-bajada-12"}, true);
  conectados.set_margin_start(4);
  segunda->pack_start(conectados, Gtk::PACK_SHRINK);
  columna->pack_start(*segunda, Gtk::PACK_SHRINK);

  // Stays empty when the controller has no current user, and the third line is then worked out
  // without one.
  std::optional<std::string> miId;
  if (std::optional<AvailabilityPerson> yo = controller.me()) miId = yo->userId;
  const std::string tercera = terceraLineaDeTarjeta(equipo, miId);
  if (!tercera.empty()) columna->pack_start(texto(tercera, {"resumen-bajada-12"}, true), Gtk::PACK_SHRINK);
  add(*columna);
  // Gives the card a single spoken name made of the same texts it draws. The last separator is
  // added only with a third line, so the name never ends in a stray comma.
  get_accessible()->set_name(equipo.nombre + ", " + conectadosDeTarjeta(equipo, integrantes) +
                             (tercera.empty() ? "" : ", " + tercera));
  signal_clicked().connect(std::move(alTocar));
}

Gtk::Widget& SinEquipos(bool admin) {
  personas_del_resumen::usarEstilos();
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja->set_name(admin ? "equipo-sin-equipos-admin" : "equipo-sin-equipos");
  caja->get_style_context()->add_class("resumen-caja-borde");
  caja->set_margin_start(16);
  caja->set_margin_end(16);
  caja->set_margin_top(12);
  caja->set_margin_bottom(12);
  // People who are not administrators get a text that points to the people view below, and return
  // here; the button to the admin panel is built only past this point.
  if (!admin) {
    caja->pack_start(texto("Todavía no hay equipos", {"resumen-negrita-15"}), Gtk::PACK_SHRINK);
    caja->pack_start(texto("Cuando un admin cree los equipos de tu organización, los vas a ver acá con su grupo y sus "
                           "tareas. Mientras tanto, abajo ves a las personas como siempre.",
                           {"resumen-bajada-13"}),
                     Gtk::PACK_SHRINK);
    return *caja;
  }
  caja->pack_start(texto("Armá los equipos de tu organización", {"resumen-negrita-15"}), Gtk::PACK_SHRINK);
  caja->pack_start(texto("Cada equipo nace con su grupo de chat y su tablero. Podés empezar con uno y sumar el resto "
                         "después.",
                         {"resumen-bajada-13"}),
                   Gtk::PACK_SHRINK);
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("equipo-abrir-panel");
  boton->get_style_context()->add_class("zavilo-lleno");
  boton->set_halign(Gtk::ALIGN_START);
  auto* dentro = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("document-open-symbolic", Gtk::ICON_SIZE_BUTTON);
  dentro->pack_start(*icono, Gtk::PACK_SHRINK);
  dentro->pack_start(texto("Crear equipos en el panel", {}, true), Gtk::PACK_SHRINK);
  boton->add(*dentro);
  boton->get_accessible()->set_name("Crear equipos en el panel");
  // The organisation's administration is a page of the server, outside the application.
  boton->signal_clicked().connect([] { abrirUrl(ApiConfig::baseUrl() + "/admin"); });
  caja->pack_start(*boton, Gtk::PACK_SHRINK);
  caja->pack_start(texto("Abre el panel admin. Este aviso solo lo ven los admins.", {"resumen-bajada-12"}),
                   Gtk::PACK_SHRINK);
  return *caja;
}

// ---------------------------------------------------------------------------
// Phone and tablet

VistaDeEquipos::VistaDeEquipos(const std::string& nombre, MobileWorkspaceController& controller,
                               AccionesDeEquipos acciones, VistaDePersonas personas)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      controller_(controller),
      acciones_(std::move(acciones)),
      vistaDePersonas_(std::move(personas)) {
  personas_del_resumen::usarEstilos();
  set_name(nombre);
  // The detail calls this from inside the content a rebuild replaces, so it asks for a later one
  // instead of calling `construir` on the spot.
  estado_->reconstruir = [this] { luego_.pedir(); };
}

VistaDeEquipos::~VistaDeEquipos() {
  // The derived part is already destroyed here, so a rebuild still waiting would call `construir`
  // with no override left to run.
  luego_.cancelar();
  // The people view may be detached at this point, in which case destroying this box would not
  // reach it.
  soltarPersonas(personas_);
}

// Runs from the derived constructor's body because `construir` is pure virtual in this class and
// needs the derived fields initialised. Listening starts before the first build, so a change
// announced during that build still asks for another.
void VistaDeEquipos::empezar() {
  escucha_ = controller_.addListener([this] { luego_.pedir(); });
  construir();
}

bool VistaDeEquipos::sinEquipos() {
  if (!controller_.equipos().equipos.empty()) {
    // The view is only taken out, not destroyed: `personas_` keeps it for the next time the teams
    // run out. The parent check skips the usual case, where it is not packed here.
    if (personas_ && personas_->get_parent() == this) remove(*personas_);
    return false;
  }
  // Has to come before `vaciar`, so that the people view is no longer among the children being
  // cleared when the notice is rebuilt.
  Gtk::Widget& personas = suelta(personas_, vistaDePersonas_);
  vaciar(*this);
  pack_start(SinEquipos(controller_.equipos().soyAdmin), Gtk::PACK_SHRINK);
  pack_start(personas, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  return true;
}

// ---------------------------------------------------------------------------
// Phone and tablet

EquipoInicio::EquipoInicio(MobileWorkspaceController& controller, AccionesDeEquipos acciones,
                           VistaDePersonas personas)
    : VistaDeEquipos("equipo-inicio-vista", controller, std::move(acciones), personas), paraLaPagina_(personas) {
  // Last step, once `lista_` is null and `paraLaPagina_` is set. `personas` was copied into both
  // the base and this class: the base keeps one embedded view, while this copy builds another for
  // each page opened.
  empezar();
}

void EquipoInicio::construir() {
  // This build reads the current state, so a rebuild asked for earlier has nothing left to add.
  // Requests made from here on are kept.
  luego_.cancelar();
  if (sinEquipos()) {
    // `sinEquipos` has cleared the box, so the old scroller must not be reused; null makes the
    // next build with teams create a new one.
    lista_ = nullptr;
    return;
  }
  // The scroller is made once and survives later rebuilds, which replace only the column inside
  // it. On the way back from the no-teams state, `vaciar` removes the notice first.
  if (!lista_) {
    vaciar(*this);
    lista_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    lista_->set_name("equipo-inicio");
    lista_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    pack_start(tirarParaActualizar(*lista_, controller_), Gtk::PACK_EXPAND_WIDGET);
  }
  Gtk::Box& lista = columnaDeLista(12);
  listaDeEquipos(lista, controller_, [this](const std::string& id) { abrirPagina(id); }, "");
  auto* todas = Gtk::make_managed<Gtk::Button>();
  todas->set_name("equipo-ver-personas");
  todas->get_style_context()->add_class("zavilo-borde");
  todas->set_margin_start(16);
  todas->set_margin_end(16);
  auto* dentro = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  dentro->set_halign(Gtk::ALIGN_CENTER);
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("system-users-symbolic", Gtk::ICON_SIZE_BUTTON);
  dentro->pack_start(*icono, Gtk::PACK_SHRINK);
  const std::string etiqueta = "Ver todas las personas (" + std::to_string(controller_.people().size()) + ")";
  dentro->pack_start(texto(etiqueta, {}, true), Gtk::PACK_SHRINK);
  todas->add(*dentro);
  todas->get_accessible()->set_name(etiqueta);
  // Builds a fresh people view per page, since the one the base class keeps may be needed in this
  // box. Without a navigator above this widget, the click does nothing.
  todas->signal_clicked().connect([this] {
    if (Navegador* navegador = Navegador::de(*this))
      spawn(navegador->push(paginaConTitulo("Personas", paraLaPagina_(), "equipo-personas")), kTag);
  });
  lista.pack_start(*todas, Gtk::PACK_SHRINK);
  reemplazarEn(*lista_, lista);
  show_all();
}

void EquipoInicio::abrirPagina(const std::string& equipoId) {
  // The page does not wait for this load: it listens to the controller and builds itself again
  // when a change is announced.
  spawn(controller_.cargarTareasDeEquipo(equipoId), kTag);
  if (Navegador* navegador = Navegador::de(*this))
    spawn(navegador->push(*Gtk::make_managed<EquipoPagina>(equipoId, controller_, acciones_)), kTag);
}

// Keeps the team's id rather than the team, so each rebuild looks up its current data and notices
// when it has gone.
EquipoPagina::EquipoPagina(std::string equipoId, MobileWorkspaceController& controller, AccionesDeEquipos acciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      equipoId_(std::move(equipoId)),
      controller_(controller),
      acciones_(std::move(acciones)) {
  personas_del_resumen::usarEstilos();
  set_name("equipo-pagina");
  get_style_context()->add_class("zavilo-fondo");
  Gtk::Box& barra = selectores::barraSuperior("Equipo", "Atrás", [this] { cerrarSiSigueAbierta(*this); });
  // The bar is returned as a whole, so its title label is found among its direct children; with
  // several labels the last one wins. If none is found, `titulo_` stays null and `construir`
  // leaves the title alone.
  for (Gtk::Widget* hijo : barra.get_children()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(hijo)) titulo_ = label;
  }
  pack_start(barra, Gtk::PACK_SHRINK);
  cuerpo_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  pack_start(cuerpo_, Gtk::PACK_EXPAND_WIDGET);
  estado_->reconstruir = [this] { luego_.pedir(); };
  escucha_ = controller_.addListener([this] { luego_.pedir(); });
  construir();
}

void EquipoPagina::construir() {
  luego_.cancelar();
  const std::optional<Equipo> equipo = controller_.equipos().porId(equipoId_);
  if (titulo_) titulo_->set_text(equipo ? equipo->nombre : "Equipo");
  // The team can disappear while its page is open. The page then stays, with the generic title and
  // a message, and shows the detail again if a later change brings the id back.
  if (!equipo) {
    Gtk::Widget& ido = mensajeDeEquipos("action-unavailable-symbolic", "Este equipo ya no está",
                                        "Puede que lo hayan archivado. Volvé a la lista de equipos.");
    ido.set_name("equipo-ya-no-esta");
    ido.set_margin_top(48);
    reemplazarEn(cuerpo_, ido);
    return;
  }
  // Each rebuild makes a new detail, so the state it must remember, the open tab and the entries
  // in progress, is passed in from the page.
  auto* detalle = Gtk::make_managed<EquipoDetalle>(*equipo, controller_, acciones_, estado_);
  detalle->set_border_width(16);
  reemplazarEn(cuerpo_, *detalle);
}

// ---------------------------------------------------------------------------
// Desktop

EquipoEscritorio::EquipoEscritorio(MobileWorkspaceController& controller, AccionesDeEquipos acciones,
                                   VistaDePersonas personas)
    : VistaDeEquipos("equipo-escritorio", controller, std::move(acciones), std::move(personas)) {
  // The pane pointers and `eleccion_` have their initial values by now, which the first
  // `construir` relies on.
  empezar();
}

void EquipoEscritorio::elegir(const std::string& equipoId) {
  // Must be set before `construir`, which reads it to decide the detail and the highlighted card.
  // It lives in the controller, so the choice is not tied to this view.
  controller_.equipoElegido = equipoId;
  construir();
  spawn(controller_.cargarTareasDeEquipo(equipoId), kTag);
}

// Runs after the build that asked for it, so it checks again: a team chosen in the meantime is
// kept, and with no teams left nothing is chosen. Otherwise it takes the first team in the same
// order as `construir`, so the one already on screen becomes the choice. `elegir` stores it, and
// the rebuild that follows finds the ids equal and asks for nothing more.
void EquipoEscritorio::asentarEleccion() {
  const EquiposEstado& ahora = controller_.equipos();
  std::vector<Equipo> lista = ahora.mios();
  for (Equipo& otro : ahora.otros()) lista.push_back(std::move(otro));
  const bool elegidoVale = controller_.equipoElegido && ahora.porId(*controller_.equipoElegido);
  if (!lista.empty() && !elegidoVale) elegir(lista.front().id);
}

void EquipoEscritorio::construir() {
  luego_.cancelar();
  const EquiposEstado& equipos = controller_.equipos();
  if (sinEquipos()) {
    // All three widgets went when the box was cleared; `panes_` being null is what makes the next
    // build with teams create them again.
    panes_ = nullptr;
    lista_ = detalle_ = nullptr;
    return;
  }
  // The chosen team, else the first of the user's teams and then the others.
  std::vector<Equipo> todos = equipos.mios();
  for (Equipo& otro : equipos.otros()) todos.push_back(std::move(otro));
  std::optional<Equipo> mostrado;
  if (controller_.equipoElegido) mostrado = equipos.porId(*controller_.equipoElegido);
  // `front()` needs a non-empty list. `sinEquipos` has only checked the full list of teams, so
  // this relies on each team being in either `mios()` or `otros()`.
  if (!mostrado) mostrado = todos.front();
  // A first visit, or a chosen team that went, settles on the shown one
  // after this frame, and loads its tasks once.
  if (controller_.equipoElegido != mostrado->id) eleccion_.pedir();
  if (!panes_) {
    vaciar(*this);
    panes_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    lista_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    lista_->set_name("equipo-escritorio-lista");
    lista_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    lista_->set_size_request(340, -1);
    panes_->pack_start(*lista_, Gtk::PACK_SHRINK);
    panes_->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), Gtk::PACK_SHRINK);
    detalle_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    detalle_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    panes_->pack_start(*detalle_, Gtk::PACK_EXPAND_WIDGET);
    pack_start(*panes_, Gtk::PACK_EXPAND_WIDGET);
  }
  Gtk::Box& lista = columnaDeLista(12);
  Gtk::Label& resumen = texto(resumenDeEquipos(equipos.equipos.size(), controller_.people()), {"resumen-bajada-13"});
  resumen.set_name("equipo-escritorio-resumen");
  resumen.set_margin_start(4);
  lista.pack_start(resumen, Gtk::PACK_SHRINK);
  // Marks the team being shown, not the stored choice, so the fallback team is highlighted even
  // before it has been settled on.
  listaDeEquipos(lista, controller_, [this](const std::string& id) { elegir(id); }, mostrado->id);
  reemplazarEn(*lista_, lista);
  auto* detalle = Gtk::make_managed<EquipoDetalle>(*mostrado, controller_, acciones_, estado_);
  detalle->set_border_width(24);
  detalle->set_halign(Gtk::ALIGN_START);
  detalle->set_valign(Gtk::ALIGN_START);
  // Fits the detail to its pane less the 24-pixel border on both sides, within 320 to 720. A pane
  // of 600 gives 552, one of 1000 gives 720, and on the first build, before the pane has a real
  // width, the result is 320. The width is read only here, so a resize counts from the next
  // rebuild.
  detalle->set_size_request(std::min(720, std::max(320, detalle_->get_allocated_width() - 48)), -1);
  reemplazarEn(*detalle_, *detalle);
  show_all();
}

}  // namespace zavilo
