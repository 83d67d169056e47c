/*
 * Holds what the user has entered in the task sheet and turns it into one DatosDeHito. The
 * constructor seeds the fields from the options and records a signature, which later tells whether
 * anything was edited. In variosDestinos mode the destination lives in idsElegidos_, otherwise in
 * grupo_, and the candidates, avatars and help text follow the same split. Changing the
 * destination also prunes the assignees. crear and crearParaEquipo set creando_, which nothing
 * here clears, so one instance yields at most one result.
 */
#include "features/tareas/domain/mensaje_a_hito_estado.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

bool contiene(const std::vector<std::string>& lista, const std::string& valor) {
  return std::find(lista.begin(), lista.end(), valor) != lista.end();
}

// Takes the list by value so that sorting leaves the caller's order alone.
std::string unidos(std::vector<std::string> textos, const char* separador, bool ordenar) {
  if (ordenar) std::sort(textos.begin(), textos.end());
  std::string todo;
  for (std::size_t i = 0; i < textos.size(); ++i) {
    if (i > 0) todo += separador;
    todo += textos[i];
  }
  return todo;
}

// A photo whose "bytes" entry is missing or not binary gives an empty string rather than an error.
std::string bytesDe(const Json& foto) {
  const Json* bytes = json::find(foto, "bytes");
  if (!bytes || !bytes->is_binary()) return {};
  const auto& datos = bytes->get_binary();
  return std::string(datos.begin(), datos.end());
}

}  // namespace

// titulo and descripcion are declared before opciones_, so they copy from the parameter before it
// is moved; responsables_ comes after and must read from opciones_. Reordering the members would
// break this.
EstadoDeMensajeAHito::EstadoDeMensajeAHito(OpcionesDeMensajeAHito opciones)
    : titulo(opciones.tituloSugerido),
      descripcion(opciones.descripcionInicial),
      opciones_(std::move(opciones)),
      responsables_(opciones_.responsablesIniciales) {
  // A single group is preset because there is nothing to choose. With several, the first is preset
  // only if cambiarGrupo is set; otherwise grupo_ stays empty until elegirGrupo.
  if (opciones_.grupos.size() == 1) grupo_ = opciones_.grupos.front();
  else if (opciones_.cambiarGrupo && !opciones_.grupos.empty()) grupo_ = opciones_.grupos.front();
  if (opciones_.paraEquipo) equipo_.emplace(*opciones_.paraEquipo);
  // Must come last: the preset group and team are part of the signature, and taking it earlier
  // would make an untouched form look edited.
  firmaInicial_ = firma();
}

// --- destination and assignees ---

void EstadoDeMensajeAHito::elegirGrupo(const GrupoDestino& destino) {
  grupo_ = destino;
  listaAbierta_ = false;
  // With no member list there is nothing to check against, so the assignees are kept.
  if (destino.miembros.empty()) return;
  const std::string y = yo();
  std::erase_if(responsables_,
                [&](const std::string& n) { return n != y && !contiene(destino.miembros, n); });
}

void EstadoDeMensajeAHito::alternarGrupo(const GrupoDestino& destino) {
  // The set is replaced, not added to, so it holds at most one id.
  idsElegidos_ = {destino.id};
  const std::string y = yo();
  // candidatos reads idsElegidos_ in variosDestinos mode, so it has to run after the replacement.
  // The user's own name survives the pruning even when the group does not list it.
  const std::vector<std::string> nuevos = candidatos();
  std::erase_if(responsables_, [&](const std::string& n) { return n != y && !contiene(nuevos, n); });
}

void EstadoDeMensajeAHito::elegirSoloParaMi() {
  // An empty set is what stands for the personal board.
  idsElegidos_.clear();
  responsables_.clear();
}

void EstadoDeMensajeAHito::alternar(const std::string& nombre) {
  auto presente = std::find(responsables_.begin(), responsables_.end(), nombre);
  if (presente != responsables_.end()) responsables_.erase(presente);
  else responsables_.push_back(nombre);
}

std::string EstadoDeMensajeAHito::yo() const { return std::string(trim(opciones_.miNombre)); }

bool EstadoDeMensajeAHito::sePuedeCambiar() const {
  return opciones_.cambiarGrupo && opciones_.grupos.size() > 1;
}

bool EstadoDeMensajeAHito::aOtroGrupo() const {
  // sePuedeCambiar comes first because it guarantees at least two groups, which makes front()
  // valid.
  return sePuedeCambiar() && grupo_ && grupo_->id != opciones_.grupos.front().id;
}

// Walks the offered groups rather than the ids, so the result follows the offered order and an id
// that is not offered is ignored.
std::vector<GrupoDestino> EstadoDeMensajeAHito::gruposElegidos() const {
  std::vector<GrupoDestino> elegidos;
  for (const GrupoDestino& g : opciones_.grupos) {
    if (idsElegidos_.contains(g.id)) elegidos.push_back(g);
  }
  return elegidos;
}

bool EstadoDeMensajeAHito::meEncargo() const { return !yo().empty() && contiene(responsables_, yo()); }

std::vector<std::string> EstadoDeMensajeAHito::candidatos() const {
  if (opciones_.variosDestinos) return miembrosEnComun(gruposElegidos());
  return grupo_ ? grupo_->miembros : std::vector<std::string>{};
}

std::map<std::string, std::string> EstadoDeMensajeAHito::avatares() const {
  if (!opciones_.variosDestinos) return grupo_ ? grupo_->avatares : std::map<std::string, std::string>{};
  std::map<std::string, std::string> todos;
  // insert does not overwrite, so when two groups list the same name the earlier group's avatar
  // wins.
  for (const GrupoDestino& g : gruposElegidos()) todos.insert(g.avatares.begin(), g.avatares.end());
  return todos;
}

std::string EstadoDeMensajeAHito::textoDeAyuda() const {
  if (opciones_.variosDestinos)
    return "Elegí dónde va: solo para vos, o al tablero de un grupo. Nace en " + opciones_.columna + ".";
  if (opciones_.elegirGrupo)
    return "Elegí el grupo. La tarea va al tablero de ese grupo, en " + opciones_.columna + ".";
  // This branch also takes the case of no group, so the return below can dereference grupo_.
  if (!grupo_ || !grupo_->privado)
    return "Va al Tablero del grupo " + (grupo_ ? grupo_->nombre : std::string()) + ", en " +
           (aOtroGrupo() ? opciones_.columnaEnOtroGrupo : opciones_.columna) + ".";
  return "Queda entre vos y " + grupo_->nombre +
         ": solo ustedes dos la ven. Le aparece en Mi tablero a cada responsable.";
}

std::optional<std::string> EstadoDeMensajeAHito::etiquetaDeDestino() const {
  if (sePuedeCambiar() && grupo_) return "Tablero de destino";
  if (opciones_.variosDestinos) return "Destino";
  if (opciones_.elegirGrupo) return "Grupo";
  return std::nullopt;
}

std::string EstadoDeMensajeAHito::etiquetaDeResponsables() const {
  if (aOtroGrupo()) return "Responsables (opcional, del grupo " + grupo_->nombre + ")";
  return "Responsables (opcional)";
}

// --- due date and photos ---

void EstadoDeMensajeAHito::ponerFecha(std::string fecha, std::int64_t ahoraMs) {
  fecha_ = std::move(fecha);
  // Kept beside the text because "Hoy" chosen just before midnight would otherwise mean another
  // day when sent.
  fechaElegidaMs_ = ahoraMs;
}

std::vector<Json> EstadoDeMensajeAHito::fotos() const {
  std::vector<Json> todas;
  if (incluirFoto_ && opciones_.fotoDelMensaje) todas.push_back(*opciones_.fotoDelMensaje);
  todas.insert(todas.end(), fotosAgregadas_.begin(), fotosAgregadas_.end());
  return todas;
}

void EstadoDeMensajeAHito::agregarFoto(std::string bytes, std::string nombre, std::string tipo) {
  fotosAgregadas_.push_back({{"bytes", Json::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))},
                             {"name", std::move(nombre)},
                             {"type", std::move(tipo)}});
}

void EstadoDeMensajeAHito::quitarFoto(const Json& foto) {
  // The message's photo belongs to the options, so it is only switched off through incluirFoto_;
  // added photos are really erased, one per call, matched by value.
  if (opciones_.fotoDelMensaje && foto == *opciones_.fotoDelMensaje) {
    incluirFoto_ = false;
    return;
  }
  auto presente = std::find(fotosAgregadas_.begin(), fotosAgregadas_.end(), foto);
  if (presente != fotosAgregadas_.end()) fotosAgregadas_.erase(presente);
}

// --- creating ---

bool EstadoDeMensajeAHito::sePuedeCrear() const {
  // variosDestinos needs no group, since choosing none means the personal board.
  return !creando_ && (opciones_.variosDestinos || grupo_) && !trim(titulo).empty();
}

bool EstadoDeMensajeAHito::sePuedeCrearParaEquipo() const {
  return !creando_ && equipo_ && equipo_->completa() && !trim(titulo).empty();
}

// Joins every compared field into one string, each part ended by a NUL so that text cannot shift
// unnoticed from one field to the next. "\x01-" marks an absent group, team or person, which keeps
// it distinct from an empty id. Assignees are sorted: removing and re-adding Ana turns "Ana, Leo"
// into "Leo, Ana", yet both sign as "Ana,Leo". Subtasks are not sorted, so their order counts.
std::string EstadoDeMensajeAHito::firma() const {
  const char separador = '\0';
  std::vector<std::string> partes{std::string(trim(titulo)),
                                  std::string(trim(descripcion)),
                                  grupo_ ? grupo_->id : "\x01-",
                                  unidos({idsElegidos_.begin(), idsElegidos_.end()}, ",", true),
                                  unidos(responsables_, ",", true),
                                  fecha_,
                                  std::string(wireCode(tipo)),
                                  importante ? "1" : "0",
                                  incluirFoto_ ? "1" : "0",
                                  std::to_string(fotosAgregadas_.size()),
                                  equipo_ && equipo_->paraPersona() ? "1" : "0",
                                  equipo_ && equipo_->equipo() ? equipo_->equipo()->id : "\x01-",
                                  equipo_ && equipo_->persona() ? equipo_->persona()->userId : "\x01-",
                                  unidos(subtareas.finales(), "\x01", false)};
  std::string texto;
  for (const std::string& parte : partes) {
    texto += parte;
    texto += separador;
  }
  return texto;
}

std::optional<std::string> EstadoDeMensajeAHito::descripcionFinal() const {
  const std::string_view limpia = trim(descripcion);
  // None means unchanged apart from outer spaces, while a description the user cleared comes back
  // as an engaged empty string.
  if (limpia == trim(opciones_.descripcionInicial)) return std::nullopt;
  return std::string(limpia);
}

std::optional<DatosDeHito> EstadoDeMensajeAHito::crear() {
  std::optional<GrupoDestino> destino = grupo_;
  std::vector<GrupoDestino> destinos;
  if (opciones_.variosDestinos) {
    destinos = gruposElegidos();
    // The first chosen group is the main destination; with none chosen the personal board takes
    // its place, while destinos stays empty and soloParaMi becomes true.
    destino = destinos.empty() ? GrupoDestino::miTablero() : destinos.front();
  }
  // Checked before creando_ is set, so a refused attempt leaves the form usable.
  if (creando_ || !destino || trim(titulo).empty()) return std::nullopt;
  creando_ = true;
  DatosDeHito datos;
  datos.titulo = std::string(trim(titulo));
  datos.responsables = responsables_;
  datos.fechaLimite = fecha_;
  datos.fechaElegidaMs = fechaElegidaMs_;
  datos.destino = *destino;
  datos.destinos = opciones_.variosDestinos ? destinos : std::vector<GrupoDestino>{*destino};
  datos.soloParaMi = opciones_.variosDestinos && destinos.empty();
  datos.descripcion = descripcionFinal();
  datos.incluirFotoDelMensaje = incluirFoto_;
  for (const Json& foto : fotosAgregadas_)
    datos.fotos.push_back({bytesDe(foto), extensionDeFoto(json::text(foto, "name"))});
  datos.ticket = {tipo, importante};
  datos.subtareas = subtareas.finales();
  return datos;
}

std::optional<DatosDeHito> EstadoDeMensajeAHito::crearParaEquipo() {
  if (!sePuedeCrearParaEquipo()) return std::nullopt;
  creando_ = true;
  // The check above includes completa, which guarantees a chosen team here.
  const EquipoDestino& equipo = *equipo_->equipo();
  // Empty outside person mode even if a person was picked before, so no assignee is set then.
  const std::optional<PersonaDeEquipo> persona = equipo_->personaElegida();
  // Built from the team alone: its chat id, or "" if it has no chat, with no members or avatars.
  // The full team travels in datos.equipo.
  const GrupoDestino destino{equipo.chatId.value_or(""), equipo.nombre, {}, {}, false};
  DatosDeHito datos;
  datos.titulo = std::string(trim(titulo));
  if (persona) datos.responsables = {persona->nombre};
  datos.fechaLimite = fecha_;
  datos.fechaElegidaMs = fechaElegidaMs_;
  datos.destino = destino;
  datos.destinos = {destino};
  datos.descripcion = descripcionFinal();
  datos.incluirFotoDelMensaje = incluirFoto_;
  datos.equipo = equipo;
  datos.persona = persona;
  return datos;
}

}  // namespace zavilo
