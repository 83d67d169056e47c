#pragma once
// Where every part of a chat row sits at a given width. The row is drawn as
// one surface, so this geometry is also where its hit areas come from (the
// task badge's touch zone, the chevron's place). The sizes of texts and pills
// come from a measurer the screen supplies; the order, gaps, padding and what
// gives way when the width runs short are decided here, without a toolkit.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/utils/geometria.h"

namespace zavilo::panel {

// The parts a row may show: the name line, left to right, then the preview
// line.
enum class ParteDeFila {
  avatar,
  nombre,
  visita,      // the "Visita" pill
  fijado,      // pin icon
  silenciado,  // muted icon
  tareas,      // the task badge, in the form `DisposicionDeFila::tareasCompactas` says
  hora,
  tilde,       // the last message's tick
  vista,       // the preview
  escritura,   // the typing line, in place of the tick and the preview
  noLeidos,    // the unread pill
  punto,       // the marked-unread dot, when there is no count
};

// Which parts a row has.
struct ContenidoDeFila {
  bool visita = false;
  bool fijado = false;
  bool silenciado = false;
  bool tareas = false;
  bool tilde = false;
  bool escribiendo = false;
  bool noLeidos = false;
  bool punto = false;
};

class DisposicionDeFila {
 public:
  static constexpr double kRellenoHorizontal = 10;
  static constexpr double kRellenoVertical = 8;
  static constexpr double kRadioDeAvatar = 23;
  static constexpr double kTrasElAvatar = 12;
  static constexpr double kAltoDeLineaSuperior = 22;
  static constexpr double kEntreLineas = 4;
  static constexpr double kAntesDeLaHora = 8;
  static constexpr double kEntreMarcas = 4;
  static constexpr double kAntesDelIndicador = 6;
  static constexpr double kIconoDeMarca = 13;
  static constexpr double kPunto = 12;
  static constexpr double kAnchoDelChevron = 48;

  // The natural size of a text or pill part on one line; the task badge in
  // its full or its compact form.
  using Medidor = std::function<Tamano(ParteDeFila, bool compacta)>;

  static DisposicionDeFila de(const ContenidoDeFila& contenido, double ancho, const Medidor& medir);

  double alto() const { return alto_; }
  std::optional<Rectangulo> rect(ParteDeFila parte) const;
  const std::vector<std::pair<ParteDeFila, Rectangulo>>& partes() const { return partes_; }
  // The task badge shows its count alone: the name line would not fit it whole.
  bool tareasCompactas() const { return compactas_; }
  // The whole preview line, from the text's start to the row's padding.
  Rectangulo lineaInferior() const { return inferior_; }
  // Where the chevron covers the name line's right end while hovered.
  Rectangulo chevron() const { return chevron_; }

 private:
  void poner(ParteDeFila parte, Rectangulo rect) { partes_.emplace_back(parte, rect); }

  double alto_ = 0;
  bool compactas_ = false;
  Rectangulo inferior_, chevron_;
  std::vector<std::pair<ParteDeFila, Rectangulo>> partes_;
};

}  // namespace zavilo::panel
