#pragma once
// The option fields of a poll being written, without widgets: two to twelve
// fields that grow while the last one is written, shrink when an emptied
// field is left, and keep the empty "+ Agregar" field last after a reorder.
// Each field has a serial of its own, so a row follows its field when the
// list moves.

#include <cstddef>
#include <string>
#include <vector>

namespace zavilo::formularios {

struct CampoDeOpcion {
  int serial = 0;
  std::string texto;

  // "encuesta-opcion-<serial>": the identity the reorderable list tracks.
  std::string clave() const;
  bool vacio() const;
};

// The one control at a field's end.
enum class ControlDeOpcion { ninguno, mover, quitar };

class OpcionesDeEncuesta {
 public:
  static constexpr std::size_t kMinimo = 2;
  static constexpr std::size_t kMaximo = 12;

  // Two empty fields.
  OpcionesDeEncuesta();

  const std::vector<CampoDeOpcion>& campos() const { return campos_; }
  std::vector<std::string> textos() const;
  // The position of the field with `serial`, or campos().size() when gone.
  std::size_t posicionDe(int serial) const;

  // The field's new text; writing in the last field offers the next one.
  void escribir(int serial, std::string texto);
  // The field lost the focus: an emptied field that is not the last goes
  // while more than two are left. True when it went.
  bool salir(int serial);
  // Removes the field, keeping at least two and an empty one last.
  void quitar(int serial);
  // Moves the field at `desde` so that it lands before the field that was
  // at `hasta` (a drop position, as a reorderable list reports it).
  void reordenar(std::size_t desde, std::size_t hasta);

  ControlDeOpcion controlEn(std::size_t posicion) const;

 private:
  void sumarCampo();

  std::vector<CampoDeOpcion> campos_;
  int siguiente_ = 0;
};

}  // namespace zavilo::formularios
