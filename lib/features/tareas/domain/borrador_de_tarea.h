#pragma once
// The task detail's draft: copies of the six fields the detail edits,
// compared with the version of the task last loaded or saved. A newer
// version of the task is merged in field by field (the newer value wins only
// where the user has not touched the field); "Guardar" hands one complete
// task map to the owner and rolls back when the owner refuses; subtask
// changes skip the draft and are saved at once, one after the other.
//
// The widget shows what this object holds and reports the user's edits to
// it; nothing here knows GTK.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/runtime/clock.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/tareas/domain/fecha_limite_de_tarea.h"

namespace zavilo {

class BorradorDeTarea : public std::enable_shared_from_this<BorradorDeTarea> {
 public:
  // The owner's operations. Only an answer of false (or a failure) means
  // "not done".
  struct Llamadas {
    std::function<Task<bool>(Json tarea)> guardar;
    std::function<Task<bool>(std::vector<std::uint8_t> bytes, std::string nombre, std::string tipo)> agregarFoto;
    std::function<Task<bool>(Json adjunto)> quitarAdjunto;
  };
  enum class Resultado { sinCambios, guardado, ocupado, fallaDelMapa, fallaDeFotos };

  static std::shared_ptr<BorradorDeTarea> crear(Json tarea, std::string usuario, Llamadas llamadas,
                                                Clock& reloj = Clock::system(),
                                                ZonaHoraria zona = ZonaHoraria::local());

  // The six keys compared: title, notes, dueDate, assignees, checklist and
  // the attachments that are not photos.
  static Json instantanea(const Json& tarea);
  // A new list of copies of the maps of `valor`; anything else is skipped.
  static Json copiarLista(const Json& valor);

  // The owner's map, never changed here.
  const Json& tarea() const { return tarea_; }
  // A new map from the owner: merged into unsaved work of the same task,
  // held back while a save of the same task waits, loaded otherwise.
  void ponerTarea(Json nueva);

  // Draft values.
  const std::string& titulo() const { return titulo_; }
  const std::string& notas() const { return notas_; }
  void ponerTitulo(std::string texto) { titulo_ = std::move(texto); }
  void ponerNotas(std::string texto) { notas_ = std::move(texto); }
  const std::vector<std::string>& asignados() const { return asignados_; }
  const Json& checklist() const { return checklist_; }
  const Json& adjuntos() const { return adjuntos_; }
  const FechaLimiteDelBorrador& fecha() const { return fecha_; }
  const std::vector<Json>& pendientes() const { return pendingLog_; }
  const std::string& usuario() const { return usuario_; }
  std::int64_t ahoraMs() const { return reloj_.nowMs(); }
  const ZonaHoraria& zona() const { return zona_; }

  // Comparison with the base.
  Json actual() const;
  Json cambios() const;
  bool hayCambios() const;

  // The deadline choices; each records its log entry.
  void elegirHoy();
  void elegirManana();
  void elegirDia(DiaDelCalendario dia);
  void alternarHora();
  void elegirHora(int hora, int minuto);
  void quitarFecha();
  bool esHoy() const;
  bool esManana() const;

  // Assignees, attachments and photos of the draft.
  void alternarResponsable(const std::string& nombre);
  void quitarAdjunto(std::size_t indice);
  void agregarFoto(std::vector<std::uint8_t> bytes, std::string nombre, std::string tipo);
  void quitarFoto(const Json& foto);
  std::vector<Json> fotosVisibles() const;

  // The log entries of this draft, newest first, then the task's own.
  Json activityLog() const;

  Task<Resultado> guardar();
  void descartar();
  bool guardando() const { return guardando_; }

  // Subtasks, saved at once.
  void agregarSubtarea(const std::string& texto);
  void marcarSubtarea(std::size_t indice, bool hecha);
  void asignarSubtarea(std::size_t indice, const std::string& valor);

  // Called after every change the widget shows (not after typing).
  std::function<void()> alCambiar;
  // A subtask change was refused.
  std::function<void()> alFallarSubtarea;
  // The widget is gone: waits that end change nothing more.
  void desmontar() { desmontado_ = true; }

 private:
  BorradorDeTarea(Json tarea, std::string usuario, Llamadas llamadas, Clock& reloj, ZonaHoraria zona);

  struct CambioDeSubtareas {
    Json lista;
    std::string detalles;
    std::optional<std::string> sumarResponsable;
  };
  using PasoDeSubtareas = std::function<std::optional<CambioDeSubtareas>(const Json& lista)>;
  struct SubtareaEnCola {
    PasoDeSubtareas paso;
    Json asignadosDeLaBase;  // for the rollback
  };

  void cargar();
  void mezclar();
  void tomarVersionDelPadre(bool cambioDeTarea);
  void cargarFecha(const std::string& texto);
  void anotar(std::string detalles);
  void sincronizarFecha(std::string detalles);
  void avisar();
  void encolarSubtareas(PasoDeSubtareas paso);
  void mostrarSubtareasEnCola();
  Json mapaDeSubtareas(const CambioDeSubtareas& cambio) const;
  Task<> enviarSubtareas();
  static Task<bool> llamar(std::function<Task<bool>()> operacion);

  Json tarea_;
  std::string usuario_;
  Llamadas llamadas_;
  Clock& reloj_;
  ZonaHoraria zona_;

  Json base_;
  std::string titulo_;
  std::string notas_;
  FechaLimiteDelBorrador fecha_;
  std::vector<std::string> asignados_;
  Json checklist_ = Json::array();
  Json adjuntos_ = Json::array();
  std::vector<Json> pendingLog_;
  std::vector<Json> fotosAgregadas_;
  std::vector<Json> fotosQuitadas_;

  bool guardando_ = false;
  bool enVuelo_ = false;
  bool padreCambioEnVuelo_ = false;
  bool desmontado_ = false;

  // Subtask changes: the list the owner last took, and the changes after it,
  // the first one on its way while `enviandoSubtareas_`.
  Json subtareasConfirmadas_ = Json::array();
  std::deque<SubtareaEnCola> colaDeSubtareas_;
  bool enviandoSubtareas_ = false;
  int generacion_ = 0;
};

}  // namespace zavilo
