/*
 * Lays out the detail of one team in a single pass: header, action buttons, a notice, the members
 * and, if the team has a chat, its tasks. Nothing is updated in place; the chosen tab and the
 * visits under way live in a shared EstadoDeEquipos, and handlers change it and call its
 * reconstruir to have the view made again. Task lists are read from the controller's maps, where a
 * missing entry means not loaded yet and is shown differently from an empty list. Members of the
 * team get two tabs and start the load of the requested tasks, while others see just the open
 * ones.
 */
#include "features/resumen/presentation/widgets/equipo_detalle.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/progressbar.h>

#include "core/widgets/toaster.h"
#include "core/widgets/user_avatar.h"
#include "features/resumen/domain/reglas_de_equipos.h"
#include "features/resumen/presentation/controllers/mobile_workspace_controller.h"
#include "features/resumen/presentation/widgets/piezas_de_equipos.h"
#include "features/resumen/presentation/widgets/piezas_de_personas.h"
#include "features/resumen/presentation/widgets/piezas_del_resumen.h"
#include "features/tableros/presentation/widgets/marcas_de_equipo.h"
#include "features/tableros/presentation/widgets/tareas_entre_equipos.h"

namespace zavilo {
namespace {

using personas_del_resumen::botonConIcono;
using personas_del_resumen::icono;
using personas_del_resumen::texto;

constexpr const char* kTag = "[equipos] ";

Gtk::Label& linea(const std::string& contenido, const std::string& nombre = {}) {
  Gtk::Label& label = texto(contenido, {"resumen-bajada-13"});
  if (!nombre.empty()) label.set_name(nombre);
  return label;
}

Gtk::ProgressBar& barraFina() {
  auto* barra = Gtk::make_managed<Gtk::ProgressBar>();
  // One pulse puts the bar in activity mode, which shows a block instead of a fraction, as the
  // amount still to load is unknown. Below, -1 leaves the width to the container.
  barra->pulse();
  barra->set_size_request(-1, 2);
  return *barra;
}

// A row without inner padding: leading, title, subtitle, trailing.
Gtk::Widget& filaDeLista(const std::string& nombre, Gtk::Widget& inicio, const std::string& titulo,
                         const std::string& subtitulo, Gtk::Widget* fin, std::function<void()> alTocar,
                         Gtk::Widget* debajo = nullptr, const std::string& finLeido = {}) {
  // An empty subtitle and a null `fin` or `debajo` are simply left out. `nombre` always goes on
  // the outermost widget, be it the bare row or the button around it.
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_margin_top(6);
  fila->set_margin_bottom(6);
  fila->pack_start(inicio, Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Label& primera = texto(titulo, {"resumen-nombre-14"});
  primera.set_lines(2);
  // The limit of two lines only works together with ellipsizing, so the two settings belong
  // together.
  primera.set_ellipsize(Pango::ELLIPSIZE_END);
  textos->pack_start(primera, Gtk::PACK_SHRINK);
  if (!subtitulo.empty()) textos->pack_start(texto(subtitulo, {"resumen-bajada-12"}, true), Gtk::PACK_SHRINK);
  if (debajo) textos->pack_start(*debajo, Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  if (fin) fila->pack_end(*fin, Gtk::PACK_SHRINK);
  // Without a handler the row stays a plain box, so it takes neither clicks nor keyboard focus.
  if (!alTocar) {
    fila->set_name(nombre);
    return *fila;
  }
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name(nombre);
  boton->get_style_context()->add_class("resumen-tocable");
  boton->add(*fila);
  // The button holds a box and no label of its own, so its spoken name is put together here.
  // Subtitle "Integrante" and trailing "Libre" give "title, Integrante, Libre"; an empty part
  // drops its comma as well. `debajo` is not included.
  std::string leido = subtitulo.empty() ? titulo : titulo + ", " + subtitulo;
  if (!finLeido.empty()) leido += ", " + finLeido;
  boton->get_accessible()->set_name(leido);
  boton->signal_clicked().connect(std::move(alTocar));
  return *boton;
}

// A member may have no matching person. The row then shows a generic title and icon, has no status
// and can't be tapped, even if a handler was passed.
Gtk::Widget& filaIntegrante(MobileWorkspaceController& controller, const Integrante& integrante,
                            std::function<void()> alTocar) {
  Gtk::Widget* avatar = nullptr;
  Gtk::Widget* fin = nullptr;
  std::string estadoLeido;
  std::string titulo = "Persona";
  std::string subtitulo = integrante.responsable ? "Responsable" : "Integrante";
  if (integrante.persona) {
    const AvailabilityOption opcion = controller.shown(*integrante.persona);
    avatar = &avatarConAro(*integrante.persona, opcion, 17);
    titulo = integrante.persona->name;
    if (integrante.persona->isSelf) subtitulo += " · Vos";
    Gtk::Label& estado = texto(opcion.name, {"resumen-bajada-12"}, true);
    estado.set_xalign(1);
    estado.set_max_width_chars(18);
    fin = &estado;
    estadoLeido = opcion.name;
  } else {
    OpcionesDeAvatar opciones;
    opciones.radius = 18;
    opciones.icon = "avatar-default-symbolic";
    avatar = Gtk::make_managed<UserAvatar>(opciones);
  }
  // `fin` is just a widget to filaDeLista, so the status text is passed a second time for the
  // spoken name. The user id names the row because it is there even without a person.
  return filaDeLista("equipo-integrante-" + integrante.userId, *avatar, titulo, subtitulo, fin,
                     integrante.persona ? std::move(alTocar) : std::function<void()>{}, nullptr, estadoLeido);
}

Gtk::Widget& filaTarea(const MobileTask& tarea, std::function<void()> alTocar) {
  // Only an active task gets the play icon; the other states share the plain one.
  Gtk::Widget& inicio = icono(tarea.workflowState == TaskWorkflow::active ? "media-playback-start-symbolic"
                                                                           : "radio-symbolic",
                              20, "resumen-apagado");
  Gtk::Widget* debajo = nullptr;
  // The pill appears only if the raw task holds a reference to the team it came from that can be
  // read.
  if (std::optional<EquipoRef> desde = EquipoRef::desde(json::map(tarea.raw, "desdeEquipo"))) {
    auto* pastilla = Gtk::make_managed<PastillaDesdeEquipo>(*desde);
    pastilla->set_halign(Gtk::ALIGN_START);
    debajo = pastilla;
  }
  // The arrow is chosen before alTocar is moved into the row in the next statement, since a
  // moved-from function can't be relied on to still test true.
  Gtk::Widget* fin = alTocar ? &icono("go-next-symbolic", 16, "resumen-apagado") : nullptr;
  return filaDeLista("equipo-tarea-" + tarea.id, inicio, tarea.title, subtituloDeTarea(tarea), fin,
                     std::move(alTocar), debajo);
}

// Takes no handler, so these rows can't be tapped. The leading mark is a square in the colour of
// the team that was asked, or a send icon when the task carries no readable reference to it.
Gtk::Widget& filaPedida(const MobileTask& tarea) {
  Gtk::Widget* inicio = nullptr;
  if (std::optional<EquipoRef> para = EquipoRef::desde(json::map(tarea.raw, "paraEquipo"))) {
    inicio = Gtk::make_managed<CuadradoDeEquipo>(para->color, 14);
  } else {
    inicio = &icono("mail-send-symbolic", 18, "resumen-apagado");
  }
  const LineasDePedida lineas = lineasDePedida(tarea);
  // The location line is optional; null makes filaDeLista skip it.
  Gtk::Widget* debajo = lineas.ubicacion ? &texto(*lineas.ubicacion, {"resumen-bajada-12"}) : nullptr;
  return filaDeLista("equipo-pedida-" + tarea.id, *inicio, tarea.title, lineas.subtitulo, nullptr, {}, debajo);
}

// The open tasks of a team; `abrir` none leaves the rows untappable.
Gtk::Widget& tareasAbiertas(const Equipo& equipo, const std::vector<MobileTask>* tareas,
                            std::function<void(const MobileTask&)> abrir, bool conCabecera) {
  // `tareas` is null while the list is not loaded, and the heading then uses the team's own count.
  // With tareasAbiertas 3 and no list, the heading says 3 over a progress bar; if the list then
  // arrives with 2 tasks, it says 2 over two rows.
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  if (conCabecera)
    caja->pack_start(seccionDeEquipos("Tareas abiertas", tareas ? static_cast<std::int64_t>(tareas->size())
                                                                : equipo.tareasAbiertas,
                                      false),
                     Gtk::PACK_SHRINK);
  // A missing list is worth waiting for only if the team reports open tasks. With a count of 0 the
  // empty text is shown right away, the same as for a loaded list without tasks.
  if (!tareas && equipo.tareasAbiertas > 0) {
    caja->pack_start(barraFina(), Gtk::PACK_SHRINK);
  } else if (!tareas || tareas->empty()) {
    caja->pack_start(linea("No hay tareas abiertas en el grupo."), Gtk::PACK_SHRINK);
  }
  if (tareas) {
    for (const MobileTask& tarea : *tareas) {
      std::function<void()> tocar;
      // The task is copied into the handler because the list belongs to the controller and may be
      // replaced before the tap.
      if (abrir) tocar = [abrir, tarea] { abrir(tarea); };
      caja->pack_start(filaTarea(tarea, std::move(tocar)), Gtk::PACK_SHRINK);
    }
  }
  return *caja;
}

// Null means the team has no entry, which is not the same as an empty list. The pointer leads into
// the controller's map, so it is for use while building and must not be kept in a handler.
const std::vector<MobileTask>* listaDe(const MapaEnOrden<std::vector<MobileTask>>& mapa, const std::string& id) {
  auto hallada = mapa.find(id);
  return hallada == mapa.end() ? nullptr : &hallada->second;
}

Gtk::Widget& tareasDelEquipo(const Equipo& equipo, MobileWorkspaceController& controller,
                             const AccionesDeEquipos& acciones, const std::shared_ptr<EstadoDeEquipos>& estado) {
  // Each build that finds no entry asks for the load. It comes before the two lookups below
  // because starting the load may change the map they point into.
  if (!listaDe(controller.pedidasDeEquipo(), equipo.id)) spawn(controller.cargarPedidas(equipo.id), kTag);
  const std::vector<MobileTask>* abiertas = listaDe(controller.tareasDeEquipo(), equipo.id);
  const std::vector<MobileTask>* pedidas = listaDe(controller.pedidasDeEquipo(), equipo.id);
  // The set holds the ids of the teams whose second tab is chosen, so each team remembers its own
  // tab across rebuilds.
  const bool enPedidas = estado->enPedidas.contains(equipo.id);
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja->set_name("equipo-tareas-" + equipo.id);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // Captures by reference because it is called only within this function; the click handler inside
  // takes copies, as it runs later.
  const auto chip = [&](const std::string& nombre, const std::string& etiqueta, bool elegido, bool pedidasAhora) {
    auto* boton = Gtk::make_managed<Gtk::Button>(etiqueta);
    boton->set_name(nombre);
    boton->get_style_context()->add_class("resumen-chip");
    if (elegido) boton->get_style_context()->add_class("resumen-elegido");
    boton->get_accessible()->set_name(etiqueta + (elegido ? ", elegida" : ""));
    boton->signal_clicked().connect([estado, id = equipo.id, pedidasAhora] {
      // Only the set changes here, and the rebuild then shows the other tab. Pressing the chip
      // already chosen leaves the set as it was.
      if (pedidasAhora) estado->enPedidas.insert(id);
      else estado->enPedidas.erase(id);
      if (estado->reconstruir) estado->reconstruir();
    });
    chips->pack_start(*boton, Gtk::PACK_SHRINK);
  };
  // Until the list is loaded the team's own count stands in for its size. The requested tasks have
  // no such count, so before loading a team with 5 open tasks reads "Abiertas · 5" and "Pedidas a
  // otros · 0".
  chip("equipo-pestana-abiertas",
       "Abiertas · " + std::to_string(abiertas ? static_cast<std::int64_t>(abiertas->size()) : equipo.tareasAbiertas),
       !enPedidas, false);
  chip("equipo-pestana-pedidas", "Pedidas a otros · " + std::to_string(pedidas ? pedidas->size() : 0), enPedidas,
       true);
  caja->pack_start(*chips, Gtk::PACK_SHRINK);
  if (!enPedidas) {
    auto abrirTablero = acciones.onOpenGroupBoard;
    // A tap leads to the board of the task's group and not to the task itself. The heading is
    // turned off because the chip already carries the title and the count.
    caja->pack_start(tareasAbiertas(equipo, abiertas,
                                    [abrirTablero](const MobileTask& tarea) {
                                      if (abrirTablero) abrirTablero(tarea.chatId);
                                    },
                                    false),
                     Gtk::PACK_SHRINK);
  } else if (!pedidas) {
    // Null is still loading and gets the bar; only a loaded list without tasks gets the empty text
    // below.
    caja->pack_start(barraFina(), Gtk::PACK_SHRINK);
  } else if (pedidas->empty()) {
    caja->pack_start(linea("Este equipo todavía no les pidió tareas a otros.", "equipo-pedidas-vacio"),
                     Gtk::PACK_SHRINK);
  } else {
    for (const MobileTask& tarea : *pedidas) caja->pack_start(filaPedida(tarea), Gtk::PACK_SHRINK);
  }
  return *caja;
}

// Enters the team as a visitor and opens its chat; the busy flag is the
// host's, so the button stays disabled across rebuilds while it runs.
Task<> entrarDeVisita(Gtk::Widget* boton, MobileWorkspaceController* controller, std::string equipoId,
                      std::function<void(const std::string&)> onOpenChat, std::shared_ptr<EstadoDeEquipos> estado) {
  // Looked up first because the rebuild a few steps down can destroy `boton`.
  const std::optional<Toaster> toaster = Toaster::maybeOf(*boton);
  std::weak_ptr<EstadoDeEquipos> host = estado;
  // Has to precede the rebuild: accionesDelEquipo reads this set to decide whether the new button
  // is enabled.
  estado->entrando.insert(equipoId);
  if (estado->reconstruir) estado->reconstruir();
  // Drops this coroutine's own hold on the state. If it were kept during the wait, the lock below
  // would always succeed and never tell that the host had gone.
  estado.reset();
  const std::optional<std::string> chatId = co_await controller->visitar(equipoId);
  std::shared_ptr<EstadoDeEquipos> vivo = host.lock();
  // The host closed during the visit, so neither the chat is opened nor an error shown.
  if (!vivo) co_return;
  // Removed before the rebuild and on success and failure alike, so the button comes back enabled.
  vivo->entrando.erase(equipoId);
  if (vivo->reconstruir) vivo->reconstruir();
  if (chatId) {
    if (onOpenChat) onOpenChat(*chatId);
  } else if (toaster && toaster->mounted()) {
    // No chat id means the visit failed. The toast carries the controller's error, or a general
    // text if it has none, and is skipped when the toaster is no longer mounted.
    OpcionesDeToast opciones;
    opciones.error = true;
    toaster->mostrar(controller->error().value_or("No pudimos entrar de visita."), std::move(opciones));
  }
}

// Returns null when there is nothing to offer, so the caller adds no empty row. Entering as a
// visitor and opening the group exclude each other, while asking for a task is decided separately
// and can stand alone or beside either.
Gtk::Widget* accionesDelEquipo(const Equipo& equipo, MobileWorkspaceController& controller,
                               const AccionesDeEquipos& acciones, const std::shared_ptr<EstadoDeEquipos>& estado) {
  const AccionDeGrupo accion = accionDeGrupo(equipo, controller.equipos());
  const bool pedir = puedePedirTarea(equipo, controller.equipos());
  if (accion == AccionDeGrupo::ninguna && !pedir) return nullptr;
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string chatId = equipo.chatId.value_or("");
  auto abrirChat = acciones.onOpenChat;
  if (accion == AccionDeGrupo::entrarDeVisita) {
    Gtk::Button& visita = botonConIcono("equipo-entrar-de-visita", "Entrar de visita", "view-reveal-symbolic", "zavilo-lleno");
    visita.set_sensitive(!estado->entrando.contains(equipo.id));
    MobileWorkspaceController* c = &controller;
    // The handler belongs to the button it captures, so the reference holds when it is clicked.
    // The id is copied because `equipo` is a reference that lasts only as long as the build.
    visita.signal_clicked().connect([&visita, c, id = equipo.id, abrirChat, estado] {
      spawn(entrarDeVisita(&visita, c, id, abrirChat, estado), kTag);
    });
    fila->pack_start(visita, Gtk::PACK_SHRINK);
  } else if (accion != AccionDeGrupo::ninguna) {
    // Any action other than the visit or none opens the chat; only the widget name tells
    // abrirGrupo from the rest.
    Gtk::Button& abrir =
        botonConIcono(accion == AccionDeGrupo::abrirGrupo ? "equipo-abrir-grupo" : "equipo-abrir-grupo-visita",
                      "Abrir grupo", "user-available-symbolic", "zavilo-lleno");
    abrir.signal_clicked().connect([abrirChat, chatId] {
      if (abrirChat) abrirChat(chatId);
    });
    fila->pack_start(abrir, Gtk::PACK_SHRINK);
  }
  if (pedir) {
    Gtk::Button& pedirTarea = botonConIcono("equipo-pedir-tarea", "Pedir tarea", "document-new-symbolic", "zavilo-borde");
    MobileWorkspaceController* c = &controller;
    const std::optional<AvailabilityPerson> yo = controller.me();
    // The whole team is copied, since the request goes on after this view's data may have been
    // replaced. If the controller doesn't know the current user, the name passed is empty.
    pedirTarea.signal_clicked().connect(
        [&pedirTarea, c, equipo, miNombre = yo ? yo->name : std::string(), tablero = acciones.onOpenGroupBoard] {
          spawn(pedirTareaAEquipo(pedirTarea, *c, equipo, miNombre, tablero), kTag);
        });
    fila->pack_start(pedirTarea, Gtk::PACK_SHRINK);
  }
  return fila;
}

}  // namespace

EquipoDetalle::EquipoDetalle(const Equipo& equipo, MobileWorkspaceController& controller, AccionesDeEquipos acciones,
                             std::shared_ptr<EstadoDeEquipos> estado)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  personas_del_resumen::usarEstilos();
  set_name("equipo-detalle-" + equipo.id);
  // Worked out once, because the description in the header and the list of members both depend on
  // it.
  const std::vector<Integrante> integrantes = personasDe(equipo, controller.people());

  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  cabecera->pack_start(*Gtk::make_managed<CuadradoDeEquipo>(equipo.color, 18), Gtk::PACK_SHRINK);
  cabecera->pack_start(texto(equipo.nombre, {"resumen-titulo-22"}, true), Gtk::PACK_SHRINK);
  if (equipo.reservado) cabecera->pack_start(pastillaDeEquipo("RESERVADO", false), Gtk::PACK_SHRINK);
  pack_start(*cabecera, Gtk::PACK_SHRINK);
  pack_start(linea(descripcionDelDetalle(equipo, integrantes), "equipo-detalle-descripcion"), Gtk::PACK_SHRINK);

  if (Gtk::Widget* botones = accionesDelEquipo(equipo, controller, acciones, estado))
    pack_start(*botones, Gtk::PACK_SHRINK);

  // One notice at most. The two cases without a group share the same words, but only sinGrupo has
  // a widget name, the same one used when visits are off.
  switch (avisoDeEquipo(equipo, controller.equipos())) {
    case AvisoDeEquipo::reservado: {
      auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
      caja->set_name("equipo-reservado-aviso");
      caja->get_style_context()->add_class("resumen-caja-borde");
      caja->pack_start(texto("Este equipo es reservado", {"resumen-negrita-14"}), Gtk::PACK_SHRINK);
      caja->pack_start(
          linea("Solo sus integrantes ven el grupo y las tareas. Podés escribirle a alguien del equipo."),
          Gtk::PACK_SHRINK);
      pack_start(*caja, Gtk::PACK_SHRINK);
      break;
    }
    case AvisoDeEquipo::sinGrupoPropio:
      pack_start(linea("El equipo no tiene grupo por ahora."), Gtk::PACK_SHRINK);
      break;
    case AvisoDeEquipo::sinGrupo:
      pack_start(linea("El equipo no tiene grupo por ahora.", "equipo-sin-visitas"), Gtk::PACK_SHRINK);
      break;
    case AvisoDeEquipo::visitasApagadas:
      pack_start(linea("Las visitas a otros equipos están apagadas. Escribile a alguien del equipo.",
                       "equipo-sin-visitas"),
                 Gtk::PACK_SHRINK);
      break;
    case AvisoDeEquipo::ninguno:
      break;
  }

  pack_start(seccionDeEquipos("Integrantes", std::nullopt, false), Gtk::PACK_SHRINK);
  if (integrantes.empty()) pack_start(linea("Todavía no tiene integrantes."), Gtk::PACK_SHRINK);
  for (const Integrante& integrante : integrantes) {
    std::function<void()> abrir;
    // A row can be tapped only with a known person and a callback. `this` is passed as the widget
    // to open from; the row is a child of this view, so its handler doesn't outlive it.
    if (integrante.persona && acciones.onOpenPerson)
      abrir = [this, abrirPersona = acciones.onOpenPerson, persona = *integrante.persona] { abrirPersona(*this, persona); };
    pack_start(filaIntegrante(controller, integrante, std::move(abrir)), Gtk::PACK_SHRINK);
  }

  // Without a chat there are no group tasks to show, and the view ends with the members.
  if (equipo.chatId) {
    if (equipo.soyMiembro) {
      pack_start(tareasDelEquipo(equipo, controller, acciones, estado), Gtk::PACK_SHRINK);
    } else {
      std::function<void(const MobileTask&)> abrir;
      // Someone who is neither a member nor a visitor still sees the open tasks, but `abrir` stays
      // empty and the rows can't be tapped. For a visitor they lead to the group's board.
      if (equipo.soyVisita && acciones.onOpenGroupBoard)
        abrir = [tablero = acciones.onOpenGroupBoard](const MobileTask& tarea) { tablero(tarea.chatId); };
      // There are no tabs in this case, so the list brings its own heading with the count.
      pack_start(tareasAbiertas(equipo, listaDe(controller.tareasDeEquipo(), equipo.id), std::move(abrir), true),
                 Gtk::PACK_SHRINK);
    }
  }
  // GTK 3 widgets start hidden, so the whole tree is shown at the end, once everything is packed.
  show_all();
}

}  // namespace zavilo
