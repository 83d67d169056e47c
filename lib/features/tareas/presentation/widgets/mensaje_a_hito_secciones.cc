/*
 * Fills the task sheet's boxes for destination, assignees, kind and due date from the current
 * state. Nothing is kept here between calls: a tap changes the state and runs `cambio`, or hands
 * the work to another callback of the context, and the sheet then fills the boxes again. The tap
 * handlers outlive the call that made them, so they copy the callbacks but hold the state by
 * reference; the state must therefore live at least as long as the widgets. The destination has
 * three layouts, and the first one that the state allows is used.
 */
#include "features/tareas/presentation/widgets/mensaje_a_hito_secciones.h"

#include <gtkmm/label.h>

#include "features/tareas/presentation/widgets/mensaje_a_hito_piezas.h"

namespace zavilo::hoja_de_hito {
namespace {

constexpr const char* kIconoGrupo = "system-users-symbolic";
constexpr const char* kIconoPrivado = "changes-prevent-symbolic";
constexpr const char* kIconoPersona = "avatar-default-symbolic";

int altoDeLista(bool compacta) { return compacta ? 168 : 200; }

// One destination row whose tap runs `accion` on the state and shows it.
Gtk::Button& filaDeDestino(const Contexto& c, const GrupoDestino& g, std::optional<std::string> detalle,
                           const char* icono, bool elegida, std::string clave,
                           void (EstadoDeMensajeAHito::*accion)(const GrupoDestino&)) {
  // The handler owns a copy of the group and of `cambio`, since the caller's context may be gone
  // by the time of the tap. `accion` is a member pointer, so the same row can either pick one
  // group or toggle it among several.
  return filaConMarca({.nombre = g.nombre, .detalle = std::move(detalle), .icono = icono, .elegida = elegida,
                       .clave = std::move(clave)},
                      [&e = c.estado, g, accion, cambio = c.cambio] {
                        (e.*accion)(g);
                        cambio();
                      });
}

// The height is a cap, not a fixed size: a list taller than 168 or 200 pixels scrolls inside its
// frame.
void listaDeDestinos(Gtk::Box& caja, Gtk::Box& filas, const Contexto& c) {
  caja.pack_start(listaDesplegada(filas, altoDeLista(c.compacta), "hito-destino-lista", "Destinos"), Gtk::PACK_SHRINK);
}

// The chosen destination, with "Cambiar" and the list of the others while open.
void destinoParaCambiar(Gtk::Box& caja, const Contexto& c) {
  EstadoDeMensajeAHito& e = c.estado;
  // The group must exist here; `llenarDestino` checks it before taking this branch.
  const GrupoDestino& grupo = *e.grupo();
  std::optional<std::string> detalle;
  // The order matters: being another group wins over being private. The plain current group gets a
  // detail only in the wide layout, so in the compact one `detalle` stays empty.
  if (e.aOtroGrupo()) detalle = c.compacta ? "Otro grupo" : "Otro grupo · se asigna entre sus miembros";
  else if (grupo.privado) detalle = "Solo ustedes dos";
  else if (!c.compacta) detalle = "Este grupo";
  caja.pack_start(selector({.icono = grupo.privado ? kIconoPrivado : kIconoGrupo,
                            .texto = grupo.nombre,
                            .detalle = detalle,
                            .accion = "Cambiar",
                            .abierto = e.listaAbierta(),
                            .compacta = c.compacta,
                            .clave = "hito-destino",
                            .etiquetaAccesible = "Tablero de destino: " + grupo.nombre + ". Cambiar"},
                           [&e, cambio = c.cambio] {
                             e.alternarLista();
                             cambio();
                           }),
                  Gtk::PACK_SHRINK);
  // While closed only the selector is drawn. Opening it flips the flag in the state, and the
  // refill asked for by `cambio` then comes past this line.
  if (!e.listaAbierta()) return;
  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const auto& grupos = e.opciones().grupos;
  // The index is needed because the first group of the options is the one labelled "Este grupo";
  // reordering that list would move the label. A private group in first place still reads "Solo
  // ustedes dos".
  for (std::size_t i = 0; i < grupos.size(); ++i) {
    const GrupoDestino& g = grupos[i];
    std::optional<std::string> detalleDeFila;
    if (g.privado) detalleDeFila = "Solo ustedes dos";
    else if (i == 0) detalleDeFila = "Este grupo";
    filas.pack_start(filaDeDestino(c, g, detalleDeFila, g.privado ? kIconoPrivado : kIconoGrupo, g.id == grupo.id,
                                   "hito-destino-grupo-" + g.id, &EstadoDeMensajeAHito::elegirGrupo),
                     Gtk::PACK_SHRINK);
  }
  listaDeDestinos(caja, filas, c);
}

void variosDestinos(Gtk::Box& caja, const Contexto& c) {
  EstadoDeMensajeAHito& e = c.estado;
  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The personal task is the state with no chosen ids, so this row is marked exactly when no group
  // is. The group rows below toggle one id each, which lets several be marked together.
  filas.pack_start(filaConMarca({.nombre = GrupoDestino::soloParaMi().nombre,
                                 .detalle = "Tarea personal, en Mi tablero",
                                 .icono = kIconoPersona,
                                 .elegida = e.idsElegidos().empty(),
                                 .clave = "destino-personal"},
                                [&e, cambio = c.cambio] {
                                  e.elegirSoloParaMi();
                                  cambio();
                                }),
                   Gtk::PACK_SHRINK);
  for (const GrupoDestino& g : e.opciones().grupos) {
    filas.pack_start(filaDeDestino(c, g, std::nullopt, kIconoGrupo, e.idsElegidos().contains(g.id),
                                   "destino-grupo-" + g.id, &EstadoDeMensajeAHito::alternarGrupo),
                     Gtk::PACK_SHRINK);
  }
  listaDeDestinos(caja, filas, c);
}

void elegirUno(Gtk::Box& caja, const Contexto& c) {
  EstadoDeMensajeAHito& e = c.estado;
  const auto& grupos = e.opciones().grupos;
  // With no groups there is nothing to pick, so a hint takes the place of the list.
  if (grupos.empty()) {
    auto& aviso = *Gtk::make_managed<Gtk::Label>(
        "Todavía no estás en ningún grupo. Creá uno para tener un tablero donde compartir tareas.");
    aviso.set_name("hito-sin-grupos");
    aviso.set_line_wrap(true);
    aviso.set_xalign(0);
    aviso.get_style_context()->add_class("hito-ayuda");
    caja.pack_start(aviso, Gtk::PACK_SHRINK);
    return;
  }
  auto& filas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  for (const GrupoDestino& g : grupos) {
    // There may be no group yet in this layout, so the pointer is tested before its id is
    // compared; until one is picked, no row is marked.
    filas.pack_start(filaDeDestino(c, g, std::nullopt, kIconoGrupo, e.grupo() && e.grupo()->id == g.id,
                                   "hito-destino-grupo-" + g.id, &EstadoDeMensajeAHito::elegirGrupo),
                     Gtk::PACK_SHRINK);
  }
  listaDeDestinos(caja, filas, c);
}

}  // namespace

// Reads the same label that the sheet uses to show or hide the section, so the two answers agree.
bool hayDestino(const EstadoDeMensajeAHito& estado) { return estado.etiquetaDeDestino().has_value(); }

void llenarDestino(Gtk::Box& caja, const Contexto& c) {
  const EstadoDeMensajeAHito& e = c.estado;
  // The branches are tried in order: a changeable destination that has a group, then several
  // destinations, then picking one. If both `variosDestinos` and `elegirGrupo` are set, the
  // several-destinations list is shown. When none applies the box stays empty.
  if (e.sePuedeCambiar() && e.grupo()) destinoParaCambiar(caja, c);
  else if (e.opciones().variosDestinos) variosDestinos(caja, c);
  else if (e.opciones().elegirGrupo) elegirUno(caja, c);
}

void llenarResponsables(Gtk::Box& caja, const Contexto& c) {
  EstadoDeMensajeAHito& e = c.estado;
  Gtk::FlowBox& chips = filaDeOpciones(c.compacta, c.compacta ? 6 : 8);
  const std::string yo = e.yo();
  // Without a name for the current user there is nobody to toggle, so the first chip is left out.
  if (!yo.empty()) {
    chips.add(opcion({.texto = "Yo me encargo",
                      .icono = e.meEncargo() ? "object-select-symbolic" : "avatar-default-symbolic",
                      .elegida = e.meEncargo(),
                      .nombre = "hito-yo-me-encargo",
                      .compacta = c.compacta},
                     [&e, yo, cambio = c.cambio] {
                       e.alternar(yo);
                       cambio();
                     }));
  }
  for (const std::string& nombre : e.responsables()) {
    // The user already has the first chip; without this skip they would appear twice. The other
    // chips stand for people already assigned, so toggling one takes that person off.
    if (nombre == yo) continue;
    chips.add(opcion({.texto = nombre,
                      .icono = "window-close-symbolic",
                      .elegida = true,
                      .nombre = "hito-responsable-" + nombre,
                      .etiqueta = "Quitar a " + nombre,
                      .compacta = c.compacta},
                     [&e, nombre, cambio = c.cambio] {
                       e.alternar(nombre);
                       cambio();
                     }));
  }
  const auto candidatos = e.candidatos();
  // The picker is offered only if somebody besides the user can be chosen: with candidates {"Ana"}
  // and "Ana" as the user there is no chip, and an empty list gives none either.
  const bool hayOtros = std::any_of(candidatos.begin(), candidatos.end(), [&](const auto& n) { return n != yo; });
  if (hayOtros) {
    chips.add(opcion({.texto = "Sumar a alguien",
                      .icono = "contact-new-symbolic",
                      .nombre = "hito-sumar-responsable",
                      .compacta = c.compacta},
                     c.sumarResponsable));
  }
  caja.pack_start(chips, Gtk::PACK_SHRINK);
}

void llenarTipo(Gtk::Box& caja, const Contexto& c) {
  EstadoDeMensajeAHito& e = c.estado;
  Gtk::FlowBox& chips = filaDeOpciones(c.compacta);
  // This lambda runs only inside the function, so it may capture by reference. The tap handler it
  // creates runs later and therefore copies `cual` and `cambio`.
  auto tipo = [&](const char* texto, const char* icono, TipoDeTicket cual, const char* clave) {
    chips.add(opcion({.texto = texto, .icono = icono, .elegida = e.tipo == cual, .nombre = clave,
                      .compacta = c.compacta},
                     [&e, cual, cambio = c.cambio] {
                       e.tipo = cual;
                       cambio();
                     }));
  };
  tipo("Tarea", "object-select-symbolic", TipoDeTicket::tarea, "ticket-tipo-tarea");
  tipo("Pregunta", "dialog-question-symbolic", TipoDeTicket::pregunta, "ticket-tipo-pregunta");
  // Importance is a separate switch and can go with either kind. Its accessible label names what
  // the next tap will do, so it changes with the flag.
  chips.add(opcion({.texto = "Importante",
                    .icono = "mail-mark-important-symbolic",
                    .elegida = e.importante,
                    .nombre = "ticket-importante",
                    .etiqueta = e.importante ? "Quitar la marca Importante" : "Marcar como Importante",
                    .compacta = c.compacta},
                   [&e, cambio = c.cambio] {
                     e.importante = !e.importante;
                     cambio();
                   }));
  caja.pack_start(chips, Gtk::PACK_SHRINK);
}

void llenarFechas(Gtk::Box& caja, const Contexto& c) {
  const EstadoDeMensajeAHito& e = c.estado;
  const std::string& fecha = e.fecha();
  // Exactly one date chip is marked: "Hoy" or "Mañana" when the text equals it, "Sin límite" when
  // it is empty, and the third chip for any other text, which then also becomes that chip's label.
  const bool otra = !fecha.empty() && fecha != "Hoy" && fecha != "Mañana";
  Gtk::FlowBox& chips = filaDeOpciones(c.compacta);
  // `dia` points at a string literal, so the handler may keep the pointer after the loop; the
  // comparison with `fecha` is by content.
  for (const char* dia : {"Hoy", "Mañana"}) {
    chips.add(opcion({.texto = dia, .elegida = fecha == dia, .nombre = std::string("hito-fecha-") + dia,
                      .compacta = c.compacta},
                     [poner = c.ponerFecha, dia] { poner(dia); }));
  }
  chips.add(opcion({.texto = otra ? fecha : "Otra fecha",
                    .icono = c.compacta ? "" : "x-office-calendar-symbolic",
                    .elegida = otra,
                    .nombre = "hito-otra-fecha",
                    .compacta = c.compacta},
                   c.elegirFecha));
  // No limit is stored as an empty date, which is what the tap sends and what marks this chip.
  chips.add(opcion({.texto = "Sin límite",
                    .icono = c.compacta ? "" : "action-unavailable-symbolic",
                    .elegida = fecha.empty(),
                    .nombre = "hito-sin-fecha",
                    .etiqueta = "Sin fecha límite",
                    .compacta = c.compacta},
                   [poner = c.ponerFecha] { poner(""); }));
  caja.pack_start(chips, Gtk::PACK_SHRINK);
}

}  // namespace zavilo::hoja_de_hito
