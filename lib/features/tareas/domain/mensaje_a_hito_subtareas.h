#pragma once
// The subtasks typed in the task sheet before the task exists: rows with ids
// that stay with them while they move, the field for the next one, and the
// texts handed over (never more than 50).

#include <cstddef>
#include <string>
#include <vector>

namespace zavilo {

// One subtask row of the sheet.
struct SubtareaEnHoja {
  int id = 0;
  std::string texto;
};

class SubtareasEnHoja {
 public:
  static constexpr std::size_t kLimite = 50;

  const std::vector<SubtareaEnHoja>& filas() const { return filas_; }
  bool llena() const { return filas_.size() >= kLimite; }
  // Whether rows may be dragged: only with two or more.
  bool arrastrables() const { return filas_.size() >= 2; }

  // The new-subtask field's text.
  const std::string& nueva() const { return nueva_; }
  void ponerNueva(std::string texto) { nueva_ = std::move(texto); }
  void ponerTexto(std::size_t indice, std::string texto);

  // Adds the trimmed new text as a row and clears the field; false (nothing
  // added) when it is blank or the list is full.
  bool agregar();
  void quitar(std::size_t indice);
  // The row at `desde` goes to `hasta`, counted before it left its place.
  void mover(std::size_t desde, std::size_t hasta);

  // The trimmed non-empty texts in order, then the new field's when there is
  // room: what the task gets.
  std::vector<std::string> finales() const;

 private:
  std::vector<SubtareaEnHoja> filas_;
  int proximoId_ = 0;
  std::string nueva_;
};

}  // namespace zavilo
