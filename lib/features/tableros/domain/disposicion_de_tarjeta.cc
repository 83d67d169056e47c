/*
 * Lays a card out in one pass from top to bottom: `y` is the top of the current row, and each row
 * measures its parts, places them and moves `y` down by the tallest. Parts with a fixed or natural
 * width are taken from the row's ends first, and the title, the origin or the bar gets what is
 * left. The result is a list of parts with their rectangles, which `rect` and `parteEn` search
 * afterwards.
 */
#include "features/tableros/domain/disposicion_de_tarjeta.h"

#include <algorithm>
#include <cmath>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

constexpr double kEntrePartes = 6;
constexpr double kEntreIconoYTexto = 4;
constexpr double kDiametro = 2 * DisposicionDeTarjeta::kRadioDeAvatar;
// The state chip sits under the card's body, inset as the body's text.
constexpr double kMargenDelEstado = 12;

// Centres a part of height `alto` in a row from `y` of height `fila`.
double centrada(double y, double fila, double alto) { return y + (fila - alto) / 2; }

}  // namespace

// Rounded to a whole number: 1.6 * 11 = 17.6 gives 18, so neighbouring avatars of 22 overlap by 4.
double DisposicionDeTarjeta::pasoDeAvatar() { return std::lround(1.6 * kRadioDeAvatar); }

int DisposicionDeTarjeta::responsablesMostrados(const TaskCardData& datos) {
  return std::min<int>(kResponsablesVisibles, static_cast<int>(datos.assignees.size()));
}

// Each circle but the last adds one step and the last its full width: two assignees take 18 + 22 =
// 40, and five take 3 * 18 + 22 = 76, with three avatars and the "+n" circle.
double DisposicionDeTarjeta::anchoDeResponsables(const TaskCardData& datos) {
  const int mostrados = responsablesMostrados(datos);
  if (mostrados == 0) return 0;
  const bool mas = static_cast<int>(datos.assignees.size()) > mostrados;
  // The "+n" circle takes the next step, as wide as an avatar.
  return (mas ? mostrados : mostrados - 1) * pasoDeAvatar() + kDiametro;
}

DisposicionDeTarjeta DisposicionDeTarjeta::de(const TaskCardData& datos, double ancho, const Medidor& medir,
                                              bool conEstado) {
  DisposicionDeTarjeta d;
  const double x0 = kRellenoHorizontal;
  const double interior = std::max(0.0, ancho - 2 * kRellenoHorizontal);
  double y = kRellenoVertical;
  bool primera = true;
  // Rows are stacked with one gap between them.
  auto fila = [&] {
    // The gap goes before a row, not after it, so absent rows leave no double gap and the last row
    // no trailing one.
    if (!primera) y += kEntreFilas;
    primera = false;
  };

  if (datos.coverPhoto) {
    fila();
    d.poner(ParteDeTarjeta::portada, {x0, y, interior, kAltoDePortada});
    y += kAltoDePortada;
  }

  {
    fila();
    // The badges keep their size at the row's end; the title wraps in what is left.
    std::vector<std::pair<ParteDeTarjeta, Tamano>> insignias;
    if (datos.isQuestion) insignias.emplace_back(ParteDeTarjeta::pregunta, medir(ParteDeTarjeta::pregunta, interior));
    if (datos.critical) insignias.emplace_back(ParteDeTarjeta::importante, medir(ParteDeTarjeta::importante, interior));
    double derecha = x0 + interior;
    double altoDeFila = 0;
    // Placed from the right end inwards, hence the reverse walk, which leaves the question badge
    // left of the important one. With 200 inside and badges 40 and 50 wide, they start at 116 and
    // 162, and the title keeps 12 to 110, 98 wide.
    for (auto it = insignias.rbegin(); it != insignias.rend(); ++it) {
      derecha -= it->second.ancho;
      d.poner(it->first, {derecha, y, it->second.ancho, it->second.alto});
      derecha -= kEntrePartes;
      altoDeFila = std::max(altoDeFila, it->second.alto);
    }
    const double anchoDelTitulo = std::max(0.0, derecha - x0);
    // The title is measured after the badges because its height depends on the width they leave
    // it.
    const Tamano titulo = medir(ParteDeTarjeta::titulo, anchoDelTitulo);
    d.poner(ParteDeTarjeta::titulo, {x0, y, anchoDelTitulo, titulo.alto});
    altoDeFila = std::max(altoDeFila, titulo.alto);
    y += altoDeFila;
  }

  // A description of blanks alone gets no row.
  if (!trim(datos.description).empty()) {
    fila();
    const Tamano nota = medir(ParteDeTarjeta::descripcion, interior);
    d.poner(ParteDeTarjeta::descripcion, {x0, y, interior, nota.alto});
    y += nota.alto;
  }

  if (datos.desdeEquipo) {
    fila();
    const Tamano pastilla = medir(ParteDeTarjeta::equipo, interior);
    d.poner(ParteDeTarjeta::equipo, {x0, y, std::min(pastilla.ancho, interior), pastilla.alto});
    y += pastilla.alto;
  }

  if (datos.originLabel || !datos.dueText.empty()) {
    fila();
    const double conIcono = kIcono + kEntreIconoYTexto;
    Tamano origen, fecha;
    if (datos.originLabel) origen = medir(ParteDeTarjeta::origen, interior);
    if (!datos.dueText.empty()) fecha = medir(ParteDeTarjeta::fecha, interior);
    const double altoDeFila = std::max({kIcono, origen.alto, fecha.alto});
    // The date keeps its width first; the origin takes what is left.
    double libre = interior;
    if (datos.originLabel) libre -= conIcono;
    // The date's icon costs one more gap when an origin stands before it. With 200 inside and both
    // present, 200 - 18 - 22 = 160 is left for the texts: a date of 60 stays whole and an origin
    // of 150 is cut to 100.
    if (!datos.dueText.empty()) libre -= conIcono + (datos.originLabel ? kEntreIconoYTexto : 0);
    libre = std::max(0.0, libre);
    const double anchoDeFecha = std::min(fecha.ancho, libre);
    const double anchoDeOrigen = std::min(origen.ancho, libre - anchoDeFecha);
    double x = x0;
    if (datos.originLabel) {
      d.poner(ParteDeTarjeta::iconoDeOrigen, {x, centrada(y, altoDeFila, kIcono), kIcono, kIcono});
      x += conIcono;
      d.poner(ParteDeTarjeta::origen, {x, centrada(y, altoDeFila, origen.alto), anchoDeOrigen, origen.alto});
      x += anchoDeOrigen + kEntreIconoYTexto;
    }
    if (!datos.dueText.empty()) {
      d.poner(ParteDeTarjeta::iconoDeFecha, {x, centrada(y, altoDeFila, kIcono), kIcono, kIcono});
      x += conIcono;
      d.poner(ParteDeTarjeta::fecha, {x, centrada(y, altoDeFila, fecha.alto), anchoDeFecha, fecha.alto});
    }
    y += altoDeFila;
  }

  // Progress shows for a checklist or for a value above 0, but the list icon further down needs
  // the checklist.
  const bool conAvance = datos.checklistTotal >= 1 || datos.progress > 0;
  if (conAvance || !datos.assignees.empty() || datos.creator) {
    fila();
    const Tamano avance = conAvance ? medir(ParteDeTarjeta::avance, interior) : Tamano{};
    const double altoDeFila = std::max({datos.creator || !datos.assignees.empty() ? kDiametro : 0.0, avance.alto,
                                        conAvance ? 6.0 : 0.0});
    // The two edges close in on each other: the creator moves the left one, the assignees,
    // progress text and list icon the right one. The bar must come last, as it fills what lies
    // between.
    double izquierda = x0, derecha = x0 + interior;
    if (datos.creator) {
      d.poner(ParteDeTarjeta::creador, {izquierda, centrada(y, altoDeFila, kDiametro), kDiametro, kDiametro});
      izquierda += kDiametro + kEntrePartes;
    }
    if (!datos.assignees.empty()) {
      const double anchoDeFila = anchoDeResponsables(datos);
      derecha -= anchoDeFila;
      d.poner(ParteDeTarjeta::responsables, {derecha, centrada(y, altoDeFila, kDiametro), anchoDeFila, kDiametro});
      derecha -= kEntrePartes;
    }
    if (conAvance) {
      derecha -= avance.ancho;
      d.poner(ParteDeTarjeta::avance, {derecha, centrada(y, altoDeFila, avance.alto), avance.ancho, avance.alto});
      derecha -= kEntrePartes;
      if (datos.checklistTotal >= 1) {
        derecha -= kIcono;
        d.poner(ParteDeTarjeta::iconoDeLista, {derecha, centrada(y, altoDeFila, kIcono), kIcono, kIcono});
        derecha -= kEntrePartes;
      }
      // The bar takes the free width, never under 24.
      const double barra = std::max(24.0, derecha - izquierda);
      // With 200 inside, a creator, one assignee and a progress text of 30 without a checklist,
      // the edges end at 40 and 148, so the bar is 108 wide.
      d.poner(ParteDeTarjeta::barra, {izquierda, centrada(y, altoDeFila, 6), barra, 6});
    }
    y += altoDeFila;
  }

  // The minimum height holds for the body alone: a title 18 high gives 10 + 18 + 10 = 38, raised
  // to 44, and the state chip is added below that.
  y = std::max(kAltoMinimo, y + kRellenoVertical);
  if (conEstado) {
    const Tamano chip = medir(ParteDeTarjeta::estado, std::max(0.0, ancho - 2 * kMargenDelEstado));
    d.poner(ParteDeTarjeta::estado, {kMargenDelEstado, y, chip.ancho, chip.alto});
    y += chip.alto + kMargenDelEstado;
  }
  d.alto_ = y;
  return d;
}

std::optional<Rectangulo> DisposicionDeTarjeta::rect(ParteDeTarjeta parte) const {
  // The layout places a part at most once, so the first match is the only one.
  for (const auto& [p, r] : partes_)
    if (p == parte) return r;
  return std::nullopt;
}

std::optional<ParteDeTarjeta> DisposicionDeTarjeta::parteEn(double x, double y) const {
  for (auto it = partes_.rbegin(); it != partes_.rend(); ++it)
    if (it->second.contiene(x, y)) return it->first;
  return std::nullopt;
}

}  // namespace zavilo
