#pragma once
// Where every part of a task card sits at a given width. The card is drawn
// as one surface, so this geometry is also where its hit areas come from
// (tooltips, the parts a pointer is over). The sizes of texts and pills come
// from a measurer the screen supplies; the order, gaps, padding and what
// takes the free width are decided here, without a toolkit.

#include <functional>
#include <optional>
#include <vector>

#include "core/utils/geometria.h"
#include "features/tableros/domain/tarjeta_de_tarea.h"

namespace zavilo {

// The parts a card may show, top to bottom and left to right.
enum class ParteDeTarjeta {
  portada,
  titulo,
  pregunta,
  importante,
  descripcion,
  equipo,
  iconoDeOrigen,
  origen,
  iconoDeFecha,
  fecha,
  creador,
  barra,
  iconoDeLista,
  avance,
  responsables,
  estado,  // the chip of the task's state, on boards that show it under the card
};

class DisposicionDeTarjeta {
 public:
  static constexpr double kRellenoVertical = 10;
  static constexpr double kRellenoHorizontal = 12;
  static constexpr double kEntreFilas = 6;
  static constexpr double kAltoMinimo = 44;
  static constexpr double kAltoDePortada = 112;
  static constexpr double kIcono = 14;
  static constexpr double kRadioDeAvatar = 11;
  static constexpr int kResponsablesVisibles = 3;

  // The size of a text or pill part given the width it may take at most
  // (titles and descriptions wrap within it); one-line parts answer their
  // natural width, which the layout may cut.
  using Medidor = std::function<Tamano(ParteDeTarjeta, double anchoDisponible)>;

  // `conEstado`: the card ends in its state chip.
  static DisposicionDeTarjeta de(const TaskCardData& datos, double ancho, const Medidor& medir, bool conEstado = false);

  double alto() const { return alto_; }
  std::optional<Rectangulo> rect(ParteDeTarjeta parte) const;
  // The part drawn at a point, the last one placed there if parts overlap.
  std::optional<ParteDeTarjeta> parteEn(double x, double y) const;
  const std::vector<std::pair<ParteDeTarjeta, Rectangulo>>& partes() const { return partes_; }

  // How many assignees show as avatars, and how wide their row is.
  static int responsablesMostrados(const TaskCardData& datos);
  static double anchoDeResponsables(const TaskCardData& datos);
  // The horizontal step between overlapping avatars: 80 % of their width.
  static double pasoDeAvatar();

 private:
  void poner(ParteDeTarjeta parte, Rectangulo rect) { partes_.emplace_back(parte, rect); }

  double alto_ = 0;
  std::vector<std::pair<ParteDeTarjeta, Rectangulo>> partes_;
};

}  // namespace zavilo
