#include "features/tareas/domain/borrador_de_tarea.h"

#include <algorithm>

#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/utils/utf16.h"
#include "features/tareas/domain/actividad_de_tarea.h"
#include "features/tareas/domain/textos_del_ticket.h"

namespace zavilo {
namespace {

constexpr const char* kClaves[] = {"title", "notes", "dueDate", "assignees", "checklist", "attachments"};

std::optional<std::string> idDe(const Json& tarea) {
  const Json* id = json::find(tarea, "id");
  return id ? json::asText(*id) : std::nullopt;
}

Json comoLista(const std::vector<std::string>& textos) {
  Json lista = Json::array();
  for (const std::string& texto : textos) lista.push_back(texto);
  return lista;
}

std::vector<std::string> textosDe(const Json& lista) {
  std::vector<std::string> textos;
  if (!lista.is_array()) return textos;
  for (const Json& valor : lista)
    if (valor.is_string()) textos.push_back(valor.get<std::string>());
  return textos;
}

std::string entreComillas(const std::string& texto) { return "\"" + texto + "\""; }

double progresoDe(const Json& lista, const Json& tarea) {
  if (lista.empty()) {
    const Json* propio = json::find(tarea, "progress");
    return propio ? json::asReal(*propio).value_or(0.0) : 0.0;
  }
  std::size_t hechas = 0;
  for (const Json& item : lista)
    if (json::isTrue(json::find(item, "isDone") ? item["isDone"] : Json())) ++hechas;
  return static_cast<double>(hechas) / static_cast<double>(lista.size());
}

std::vector<std::uint8_t> bytesDe(const Json& foto) {
  const Json* bytes = json::find(foto, "bytes");
  if (bytes == nullptr || !bytes->is_binary()) return {};
  return std::vector<std::uint8_t>(bytes->get_binary().begin(), bytes->get_binary().end());
}

// A subtask list without the ids the server gives: what the user sees.
Json sinIds(const Json& lista) {
  Json copia = lista;
  for (Json& item : copia)
    if (item.is_object()) item.erase("id");
  return copia;
}

void quitarPrimeraIgual(std::vector<Json>& lista, const Json& entrada) {
  auto it = std::find(lista.begin(), lista.end(), entrada);
  if (it != lista.end()) lista.erase(it);
}

}  // namespace

std::shared_ptr<BorradorDeTarea> BorradorDeTarea::crear(Json tarea, std::string usuario, Llamadas llamadas,
                                                        Clock& reloj, ZonaHoraria zona) {
  return std::shared_ptr<BorradorDeTarea>(
      new BorradorDeTarea(std::move(tarea), std::move(usuario), std::move(llamadas), reloj, std::move(zona)));
}

BorradorDeTarea::BorradorDeTarea(Json tarea, std::string usuario, Llamadas llamadas, Clock& reloj, ZonaHoraria zona)
    : tarea_(std::move(tarea)),
      usuario_(std::move(usuario)),
      llamadas_(std::move(llamadas)),
      reloj_(reloj),
      zona_(std::move(zona)) {
  cargar();
  subtareasConfirmadas_ = copiarLista(base_["checklist"]);
}

Json BorradorDeTarea::copiarLista(const Json& valor) {
  Json lista = Json::array();
  if (!valor.is_array()) return lista;
  for (const Json& elemento : valor)
    if (elemento.is_object()) lista.push_back(elemento);
  return lista;
}

Json BorradorDeTarea::instantanea(const Json& tarea) {
  Json foto = Json::object();
  const Json* titulo = json::find(tarea, "title");
  foto["title"] = titulo == nullptr || titulo->is_null() ? std::string("Sin título")
                                                          : std::string(trim(json::asText(*titulo).value_or("")));
  foto["notes"] = std::string(trim(json::text(tarea, "notes")));
  const Json* fecha = json::find(tarea, "dueDate");
  foto["dueDate"] = fecha == nullptr || fecha->is_null() ? std::string("Hoy") : json::asText(*fecha).value_or("");
  foto["assignees"] = comoLista(json::textList(tarea, "assignees"));
  foto["checklist"] = copiarLista(json::list(tarea, "checklist"));
  Json adjuntos = Json::array();
  for (const Json& adjunto : json::list(tarea, "attachments"))
    if (adjunto.is_object() && !esFotoDeTarea(adjunto)) adjuntos.push_back(adjunto);
  foto["attachments"] = std::move(adjuntos);
  return foto;
}

// ---------------------------------------------------------------------------
// Loading, merging and comparing

void BorradorDeTarea::cargar() {
  base_ = instantanea(tarea_);
  checklist_ = copiarLista(base_["checklist"]);
  asignados_ = textosDe(base_["assignees"]);
  adjuntos_ = copiarLista(base_["attachments"]);
  pendingLog_.clear();
  fotosAgregadas_.clear();
  fotosQuitadas_.clear();
  titulo_ = base_["title"].get<std::string>();
  notas_ = base_["notes"].get<std::string>();
  cargarFecha(base_["dueDate"].get<std::string>());
}

void BorradorDeTarea::mezclar() {
  const Json entrante = instantanea(tarea_);
  const Json ahora = actual();
  for (const char* clave : kClaves) {
    if (!json::deepEqual(ahora[clave], base_[clave])) continue;
    const std::string k = clave;
    if (k == "title") titulo_ = entrante[clave].get<std::string>();
    else if (k == "notes") notas_ = entrante[clave].get<std::string>();
    else if (k == "dueDate") cargarFecha(entrante[clave].get<std::string>());
    else if (k == "assignees") asignados_ = textosDe(entrante[clave]);
    else if (k == "checklist") checklist_ = copiarLista(entrante[clave]);
    else adjuntos_ = copiarLista(entrante[clave]);
  }
  base_ = entrante;
}

void BorradorDeTarea::tomarVersionDelPadre(bool cambioDeTarea) {
  if (cambioDeTarea) {
    // The queue belongs to the task that was shown; its change on the way ends
    // without touching this one.
    colaDeSubtareas_.clear();
    enviandoSubtareas_ = false;
    ++generacion_;
  }
  if (!cambioDeTarea && hayCambios()) mezclar();
  else cargar();
  if (colaDeSubtareas_.empty()) subtareasConfirmadas_ = copiarLista(base_["checklist"]);
  else mostrarSubtareasEnCola();
  avisar();
}

void BorradorDeTarea::ponerTarea(Json nueva) {
  if (nueva == tarea_) return;
  const bool cambioDeTarea = idDe(nueva) != idDe(tarea_);
  tarea_ = std::move(nueva);
  if (enVuelo_ && !cambioDeTarea) {
    padreCambioEnVuelo_ = true;
    return;
  }
  tomarVersionDelPadre(cambioDeTarea);
}

Json BorradorDeTarea::actual() const {
  Json valores = Json::object();
  valores["title"] = std::string(trim(titulo_));
  valores["notes"] = std::string(trim(notas_));
  valores["dueDate"] = fecha_.texto;
  valores["assignees"] = comoLista(asignados_);
  valores["checklist"] = checklist_;
  valores["attachments"] = adjuntos_;
  return valores;
}

Json BorradorDeTarea::cambios() const {
  Json valores = actual();
  if (valores["title"].get<std::string>().empty()) valores.erase("title");
  Json cambios = Json::object();
  for (const char* clave : kClaves) {
    const Json* valor = json::find(valores, clave);
    if (valor && !json::deepEqual(*valor, base_[clave])) cambios[clave] = *valor;
  }
  return cambios;
}

bool BorradorDeTarea::hayCambios() const {
  return !fotosAgregadas_.empty() || !fotosQuitadas_.empty() || !cambios().empty();
}

void BorradorDeTarea::descartar() {
  cargar();
  if (!colaDeSubtareas_.empty()) mostrarSubtareasEnCola();
  avisar();
}

void BorradorDeTarea::avisar() {
  if (!desmontado_ && alCambiar) alCambiar();
}

void BorradorDeTarea::anotar(std::string detalles) {
  pendingLog_.insert(pendingLog_.begin(), entradaDeActividad(usuario_, std::move(detalles)));
}

Json BorradorDeTarea::activityLog() const {
  Json log = Json::array();
  for (const Json& entrada : pendingLog_) log.push_back(entrada);
  for (const Json& entrada : json::list(tarea_, "activityLog")) log.push_back(entrada);
  return log;
}

// ---------------------------------------------------------------------------
// The deadline

void BorradorDeTarea::cargarFecha(const std::string& texto) {
  const Json* dueAt = json::find(tarea_, "dueAt");
  const std::optional<std::int64_t> momento =
      dueAt && dueAt->is_number() ? json::asInteger(*dueAt) : std::nullopt;
  fecha_ = leerFechaLimite(texto, momento, reloj_.nowMs(), zona_);
}

void BorradorDeTarea::sincronizarFecha(std::string detalles) {
  fecha_.sinFecha = false;
  fecha_.texto = textoDeFechaLimite(fecha_, reloj_.nowMs(), zona_);
  anotar(std::move(detalles));
  avisar();
}

bool BorradorDeTarea::esHoy() const { return fecha_.dia == diaDe(reloj_.nowMs(), zona_); }
bool BorradorDeTarea::esManana() const { return fecha_.dia == sumarDias(diaDe(reloj_.nowMs(), zona_), 1); }

void BorradorDeTarea::elegirHoy() {
  fecha_.dia = diaDe(reloj_.nowMs(), zona_);
  sincronizarFecha("cambió la fecha límite a Hoy");
}

void BorradorDeTarea::elegirManana() {
  fecha_.dia = sumarDias(diaDe(reloj_.nowMs(), zona_), 1);
  sincronizarFecha("cambió la fecha límite a Mañana");
}

void BorradorDeTarea::elegirDia(DiaDelCalendario dia) {
  fecha_.dia = dia;
  sincronizarFecha("cambió la fecha límite al " + diaYMesCorto(dia));
}

void BorradorDeTarea::alternarHora() {
  fecha_.conHora = !fecha_.conHora;
  sincronizarFecha(fecha_.conHora ? "activó la hora límite" : "eliminó la hora límite");
}

void BorradorDeTarea::elegirHora(int hora, int minuto) {
  fecha_.hora = hora;
  fecha_.minuto = minuto;
  sincronizarFecha("cambió la hora límite a " + horaConCeros(hora, minuto));
}

void BorradorDeTarea::quitarFecha() {
  fecha_.sinFecha = true;
  fecha_.conHora = false;
  fecha_.texto.clear();
  anotar("quitó la fecha límite");
  avisar();
}

// ---------------------------------------------------------------------------
// Assignees, attachments and photos

void BorradorDeTarea::alternarResponsable(const std::string& nombre) {
  auto it = std::find(asignados_.begin(), asignados_.end(), nombre);
  if (it != asignados_.end()) {
    asignados_.erase(it);
    anotar("quitó a " + nombre);
  } else {
    asignados_.push_back(nombre);
    anotar("asignó a " + nombre);
  }
  avisar();
}

void BorradorDeTarea::quitarAdjunto(std::size_t indice) {
  if (indice >= adjuntos_.size()) return;
  const std::string nombre = json::text(adjuntos_[indice], "name");
  adjuntos_.erase(adjuntos_.begin() + static_cast<std::ptrdiff_t>(indice));
  anotar("eliminó el adjunto " + entreComillas(nombre));
  avisar();
}

void BorradorDeTarea::agregarFoto(std::vector<std::uint8_t> bytes, std::string nombre, std::string tipo) {
  Json foto = Json::object();
  foto["type"] = std::move(tipo);
  foto["name"] = std::move(nombre);
  foto["bytes"] = Json::binary(std::move(bytes));
  foto["date"] = "Ahora";
  fotosAgregadas_.push_back(std::move(foto));
  avisar();
}

void BorradorDeTarea::quitarFoto(const Json& foto) {
  auto agregada = std::find(fotosAgregadas_.begin(), fotosAgregadas_.end(), foto);
  if (agregada != fotosAgregadas_.end()) fotosAgregadas_.erase(agregada);
  else fotosQuitadas_.push_back(foto);
  avisar();
}

std::vector<Json> BorradorDeTarea::fotosVisibles() const {
  std::vector<Json> fotos;
  for (const Json& foto : fotosDeTarea(tarea_)) {
    const bool quitada = std::any_of(fotosQuitadas_.begin(), fotosQuitadas_.end(),
                                     [&](const Json& q) { return mismaFoto(q, foto); });
    if (!quitada) fotos.push_back(foto);
  }
  fotos.insert(fotos.end(), fotosAgregadas_.begin(), fotosAgregadas_.end());
  return fotos;
}

// ---------------------------------------------------------------------------
// Saving

Task<bool> BorradorDeTarea::llamar(std::function<Task<bool>()> operacion) {
  try {
    co_return co_await operacion();
  } catch (...) {
    debugLog("[tarea] ", "el guardado falló: " + describeError(std::current_exception()));
    co_return false;
  }
}

Task<BorradorDeTarea::Resultado> BorradorDeTarea::guardar() {
  std::shared_ptr<BorradorDeTarea> yo = shared_from_this();
  if (guardando_) co_return Resultado::ocupado;
  const Json cambios = this->cambios();
  if (cambios.empty() && fotosAgregadas_.empty() && fotosQuitadas_.empty()) co_return Resultado::sinCambios;

  bool mapaGuardado = true;
  if (!cambios.empty()) {
    // Only what was pending before this save goes back on a refusal: the
    // title and description entries are made afresh by every save.
    const std::vector<Json> tomadas = pendingLog_;
    if (cambios.contains("title"))
      anotar("renombró la tarea de " + entreComillas(base_["title"].get<std::string>()) + " a " +
             entreComillas(cambios["title"].get<std::string>()));
    if (cambios.contains("notes"))
      anotar(cambios["notes"].get<std::string>().empty() ? "quitó la descripción de la tarea"
                                                         : "editó la descripción de la tarea");
    Json mapa = tarea_;
    for (auto it = cambios.begin(); it != cambios.end(); ++it) mapa[it.key()] = it.value();
    mapa["activityLog"] = activityLog();
    if (cambios.contains("checklist")) mapa["progress"] = progresoDe(checklist_, tarea_);
    if (cambios.contains("attachments")) {
      Json adjuntos = Json::array();
      for (const Json& foto : fotosDeTarea(tarea_)) adjuntos.push_back(foto);
      for (const Json& adjunto : adjuntos_) adjuntos.push_back(adjunto);
      mapa["attachments"] = std::move(adjuntos);
    }
    mapa["checklist"] = copiarLista(json::list(mapa, "checklist"));
    mapa["assignees"] = comoLista(json::textList(mapa, "assignees"));

    const Json baseAnterior = base_;
    base_ = instantanea(mapa);
    pendingLog_.clear();
    guardando_ = true;
    enVuelo_ = true;
    padreCambioEnVuelo_ = false;
    avisar();
    const bool ok = co_await llamar([this, mapa] { return llamadas_.guardar(mapa); });
    enVuelo_ = false;
    if (desmontado_) co_return ok ? Resultado::guardado : Resultado::fallaDelMapa;
    guardando_ = false;
    if (!ok) {
      base_ = baseAnterior;
      // Entries made while the save waited are newer: they stay in front.
      pendingLog_.insert(pendingLog_.end(), tomadas.begin(), tomadas.end());
    } else if (padreCambioEnVuelo_) {
      tomarVersionDelPadre(false);
    }
    padreCambioEnVuelo_ = false;
    mapaGuardado = ok;
    avisar();
  }

  bool fotosGuardadas = true;
  if (!fotosAgregadas_.empty() || !fotosQuitadas_.empty()) {
    guardando_ = true;
    avisar();
    for (const Json& foto : std::vector<Json>(fotosAgregadas_)) {
      const bool ok = co_await llamar([this, foto] {
        return llamadas_.agregarFoto(bytesDe(foto), json::text(foto, "name"), json::text(foto, "type"));
      });
      if (ok) quitarPrimeraIgual(fotosAgregadas_, foto);
      else fotosGuardadas = false;
    }
    for (const Json& foto : std::vector<Json>(fotosQuitadas_)) {
      const bool ok = co_await llamar([this, foto] { return llamadas_.quitarAdjunto(foto); });
      if (ok) quitarPrimeraIgual(fotosQuitadas_, foto);
      else fotosGuardadas = false;
    }
    guardando_ = false;
  }
  avisar();
  if (!mapaGuardado) co_return Resultado::fallaDelMapa;
  co_return fotosGuardadas ? Resultado::guardado : Resultado::fallaDeFotos;
}

// ---------------------------------------------------------------------------
// Subtasks

void BorradorDeTarea::agregarSubtarea(const std::string& texto) {
  const std::string titulo(trim(texto));
  if (titulo.empty()) return;
  encolarSubtareas([titulo](const Json& lista) -> std::optional<CambioDeSubtareas> {
    Json nueva = copiarLista(lista);
    nueva.push_back(Json{{"title", titulo}, {"isDone", false}, {"assignee", nullptr}});
    return CambioDeSubtareas{std::move(nueva), "añadió subtarea " + entreComillas(titulo), std::nullopt};
  });
}

void BorradorDeTarea::marcarSubtarea(std::size_t indice, bool hecha) {
  encolarSubtareas([indice, hecha](const Json& lista) -> std::optional<CambioDeSubtareas> {
    if (indice >= lista.size()) return std::nullopt;
    Json nueva = copiarLista(lista);
    nueva[indice]["isDone"] = hecha;
    const std::string titulo = entreComillas(json::text(nueva[indice], "title"));
    return CambioDeSubtareas{std::move(nueva),
                             hecha ? "marcó subtarea " + titulo + " como realizada" : "desmarcó subtarea " + titulo,
                             std::nullopt};
  });
}

void BorradorDeTarea::asignarSubtarea(std::size_t indice, const std::string& valor) {
  encolarSubtareas([indice, valor](const Json& lista) -> std::optional<CambioDeSubtareas> {
    if (indice >= lista.size()) return std::nullopt;
    Json nueva = copiarLista(lista);
    Json& item = nueva[indice];
    const std::string titulo = entreComillas(json::text(item, "title"));
    if (valor == "Nadie") {
      const Json* tenia = json::find(item, "assignee");
      if (tenia == nullptr || tenia->is_null()) return std::nullopt;
      item["assignee"] = nullptr;
      return CambioDeSubtareas{std::move(nueva), "removió responsable de " + titulo, std::nullopt};
    }
    item["assignee"] = valor;
    return CambioDeSubtareas{std::move(nueva), "asignó a " + valor + " en " + titulo, valor};
  });
}

void BorradorDeTarea::encolarSubtareas(PasoDeSubtareas paso) {
  const std::optional<CambioDeSubtareas> cambio = paso(checklist_);
  if (!cambio) return;
  Json asignadosDeLaBase = base_["assignees"];
  if (cambio->sumarResponsable) {
    const std::string& nombre = *cambio->sumarResponsable;
    std::vector<std::string> enLaBase = textosDe(base_["assignees"]);
    if (std::find(enLaBase.begin(), enLaBase.end(), nombre) == enLaBase.end()) base_["assignees"].push_back(nombre);
    if (std::find(asignados_.begin(), asignados_.end(), nombre) == asignados_.end()) asignados_.push_back(nombre);
  }
  colaDeSubtareas_.push_back({std::move(paso), std::move(asignadosDeLaBase)});
  mostrarSubtareasEnCola();
  avisar();
  if (!enviandoSubtareas_) spawn(enviarSubtareas(), "[tarea] ");
}

void BorradorDeTarea::mostrarSubtareasEnCola() {
  Json lista = subtareasConfirmadas_;
  for (const SubtareaEnCola& entrada : colaDeSubtareas_)
    if (auto cambio = entrada.paso(lista)) lista = std::move(cambio->lista);
  checklist_ = copiarLista(lista);
  // Subtasks are never a change of the draft.
  base_["checklist"] = copiarLista(lista);
}

Json BorradorDeTarea::mapaDeSubtareas(const CambioDeSubtareas& cambio) const {
  std::vector<std::string> nombres = textosDe(base_["assignees"]);
  if (cambio.sumarResponsable &&
      std::find(nombres.begin(), nombres.end(), *cambio.sumarResponsable) == nombres.end())
    nombres.push_back(*cambio.sumarResponsable);
  Json mapa = tarea_;
  mapa["checklist"] = copiarLista(cambio.lista);
  mapa["assignees"] = comoLista(nombres);
  mapa["progress"] = progresoDe(cambio.lista, tarea_);
  Json log = Json::array();
  log.push_back(entradaDeActividad(usuario_, cambio.detalles));
  for (const Json& entrada : json::list(tarea_, "activityLog")) log.push_back(entrada);
  mapa["activityLog"] = std::move(log);
  return mapa;
}

Task<> BorradorDeTarea::enviarSubtareas() {
  std::shared_ptr<BorradorDeTarea> yo = shared_from_this();
  const int generacion = generacion_;
  enviandoSubtareas_ = true;
  while (!colaDeSubtareas_.empty() && !desmontado_) {
    const std::optional<CambioDeSubtareas> cambio = colaDeSubtareas_.front().paso(subtareasConfirmadas_);
    if (!cambio) {
      colaDeSubtareas_.pop_front();
      continue;
    }
    const Json mapa = mapaDeSubtareas(*cambio);
    const bool ok = co_await llamar([this, mapa] { return llamadas_.guardar(mapa); });
    if (desmontado_ || generacion != generacion_) co_return;
    const Json asignadosAntes = colaDeSubtareas_.front().asignadosDeLaBase;
    colaDeSubtareas_.pop_front();
    if (ok) {
      subtareasConfirmadas_ = cambio->lista;
    } else {
      base_["assignees"] = asignadosAntes;
      if (alFallarSubtarea) alFallarSubtarea();
    }
    mostrarSubtareasEnCola();
    avisar();
  }
  enviandoSubtareas_ = false;
  if (desmontado_) co_return;
  // The owner's newest map may already carry the ids the server gave the new
  // subtasks; the same list with its ids is taken, nothing else.
  const Json propia = copiarLista(json::list(tarea_, "checklist"));
  if (!json::deepEqual(propia, subtareasConfirmadas_) &&
      json::deepEqual(sinIds(propia), sinIds(subtareasConfirmadas_))) {
    subtareasConfirmadas_ = propia;
    mostrarSubtareasEnCola();
    avisar();
  }
}

}  // namespace zavilo
