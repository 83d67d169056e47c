#pragma once
// What a task's work log panel holds for as long as its page is open, and
// the rules it shows by, without GTK: entries registered, edited and
// deleted here and the older pages fetched, merged with the task's own log
// into one list; whether older entries remain; where the next page starts;
// who may edit what. Nothing of it is stored.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/domain/models/entrada_de_historial.h"

namespace zavilo {

class EstadoDelSeguimiento {
 public:
  // The task shown from now on; another id forgets everything gathered for
  // the previous one (a page still loading keeps loading).
  void usarTarea(const std::string& taskId);
  const std::string& tarea() const { return taskId_; }

  // The task's "activityLog" with what was gathered here: one entry per id
  // (a copy edited here beats the task's own), deleted ones left out,
  // newest first.
  std::vector<EntradaDeHistorial> entradas(const Json& tarea) const;
  // Whether older entries can be fetched: the last page's word once one
  // came, else whether the task counts more entries than its log holds.
  bool hayMas(const Json& tarea, bool capacidad) const;
  bool cargandoAnteriores() const { return cargandoAnteriores_; }
  const std::optional<std::string>& ultimaRegistrada() const { return ultimaRegistrada_; }

  // The oldest creation time among the entries shown; none when no entry
  // has one (the first page is asked for then).
  static std::optional<std::int64_t> limiteDeAnteriores(const std::vector<EntradaDeHistorial>& entradas);
  // A work entry of mine, while the work log is on and my id known.
  static bool puedeEditar(const EntradaDeHistorial& entrada, bool capacidad, const std::optional<std::string>& miId);
  // The form shows for an open task the user may log work on.
  static bool muestraFormulario(const Json& tarea, bool capacidad, bool puedeRegistrar);

  // Each answer names the task it was asked for: an answer for a task no
  // longer shown is dropped.
  void registrada(const std::string& taskId, EntradaDeHistorial entrada);
  // False when a page is already loading.
  bool empezarAnteriores();
  void llegaronAnteriores(const std::string& taskId, PaginaDeHistorial pagina);
  void terminaronAnteriores() { cargandoAnteriores_ = false; }
  // The server's copy; an answer without an id keeps the old entry with the
  // new text, edited at `ahoraMs`.
  void editada(const std::string& taskId, const EntradaDeHistorial& vieja, EntradaDeHistorial nueva,
               const std::string& texto, std::int64_t ahoraMs);
  void borrada(const std::string& taskId, const std::string& entradaId);

 private:
  std::string taskId_;
  std::vector<EntradaDeHistorial> registradas_;  // newest first
  std::vector<EntradaDeHistorial> anteriores_;   // in arrival order
  std::map<std::string, EntradaDeHistorial> editadas_;
  std::set<std::string> borradas_;
  std::optional<bool> hayMasServidor_;
  bool cargandoAnteriores_ = false;
  std::optional<std::string> ultimaRegistrada_;
};

}  // namespace zavilo
