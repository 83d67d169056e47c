/*
 * Works out the height of one row and the rectangle of each part it shows. `de` measures the
 * preview line first, because its tallest part feeds the row's height, then places the avatar, the
 * name line and last the preview line. Both lines are filled from their right end, so the text
 * takes what is left. Every placed part is appended to one list, which `rect` searches afterwards.
 */
#include "features/workspace/presentation/sidebar/disposicion_de_fila.h"

#include <algorithm>

namespace zavilo::panel {

// A part that was not placed gives none, which is how a caller learns that the row lacks it.
std::optional<Rectangulo> DisposicionDeFila::rect(ParteDeFila parte) const {
  for (const auto& [p, r] : partes_)
    if (p == parte) return r;
  return std::nullopt;
}

DisposicionDeFila DisposicionDeFila::de(const ContenidoDeFila& c, double ancho, const Medidor& medir) {
  using P = ParteDeFila;
  DisposicionDeFila d;
  const auto tamano = [&](P parte) { return medir(parte, false); };

  // The preview line is as tall as its tallest part.
  const Tamano texto = tamano(c.escribiendo ? P::escritura : P::vista);
  std::optional<Tamano> tilde, final;
  if (!c.escribiendo && c.tilde) tilde = tamano(P::tilde);
  // The count wins over the dot when both are set; the same test picks the part's name when it is
  // placed below.
  if (c.noLeidos) final = tamano(P::noLeidos);
  else if (c.punto) final = Tamano{kPunto, kPunto};
  double altoInferior = texto.alto;
  if (tilde) altoInferior = std::max(altoInferior, tilde->alto);
  if (final) altoInferior = std::max(altoInferior, final->alto);

  const double lado = 2 * kRadioDeAvatar;
  const double lineas = kAltoDeLineaSuperior + kEntreLineas + altoInferior;
  d.alto_ = 2 * kRellenoVertical + std::max(lado, lineas);
  d.poner(P::avatar, {kRellenoHorizontal, (d.alto_ - lado) / 2, lado, lado});

  const double inicio = kRellenoHorizontal + lado + kTrasElAvatar;
  // Never left of the start, so a very narrow row gets an empty line and not a negative width.
  const double fin = std::max(inicio, ancho - kRellenoHorizontal);
  const double arriba = (d.alto_ - lineas) / 2;
  const auto enLinea = [](double y, double alto, const Tamano& t) { return y + (alto - t.alto) / 2; };

  // The name line: the time at its end; the name and its marks before it,
  // the name giving way so the marks keep their size.
  const Tamano hora = tamano(P::hora);
  const Rectangulo rectHora{fin - hora.ancho, enLinea(arriba, kAltoDeLineaSuperior, hora), hora.ancho, hora.alto};
  const double disponible = std::max(0.0, rectHora.x - kAntesDeLaHora - inicio);
  std::vector<std::pair<P, Tamano>> marcas;
  if (c.visita) marcas.emplace_back(P::visita, tamano(P::visita));
  if (c.fijado) marcas.emplace_back(P::fijado, Tamano{kIconoDeMarca, kIconoDeMarca});
  if (c.silenciado) marcas.emplace_back(P::silenciado, Tamano{kIconoDeMarca, kIconoDeMarca});
  // Reads `marcas` as it stands at the call: before the badge is added its size comes in as
  // `tareas`, afterwards it is counted from the list and the argument must be empty, or it would
  // count twice.
  const auto anchoDeMarcas = [&](std::optional<Tamano> tareas) {
    double total = 0;
    for (const auto& [parte, t] : marcas) total += kEntreMarcas + (parte == P::tareas ? kAntesDelIndicador : 0) + t.ancho;
    if (tareas) total += kEntreMarcas + kAntesDelIndicador + tareas->ancho;
    return total;
  };
  const Tamano nombre = tamano(P::nombre);
  if (c.tareas) {
    const Tamano entera = medir(P::tareas, false);
    // Tested against the name's full width, so the badge shrinks before the name loses any space.
    d.compactas_ = nombre.ancho + anchoDeMarcas(entera) > disponible;
    marcas.emplace_back(P::tareas, d.compactas_ ? medir(P::tareas, true) : entera);
  }
  // With 184 available and marks taking 40, a name 180 wide is cut to 144 and one 90 wide keeps
  // its 90, the marks following right after it.
  const double anchoDelNombre = std::clamp(disponible - anchoDeMarcas(std::nullopt), 0.0, nombre.ancho);
  d.poner(P::nombre, {inicio, enLinea(arriba, kAltoDeLineaSuperior, nombre), anchoDelNombre, nombre.alto});
  double x = inicio + anchoDelNombre;
  for (const auto& [parte, t] : marcas) {
    x += kEntreMarcas + (parte == P::tareas ? kAntesDelIndicador : 0);
    d.poner(parte, {x, enLinea(arriba, kAltoDeLineaSuperior, t), t.ancho, t.alto});
    x += t.ancho;
  }
  d.poner(P::hora, rectHora);
  d.chevron_ = {std::max(inicio, fin - kAnchoDelChevron), arriba, std::min(kAnchoDelChevron, fin - inicio),
                kAltoDeLineaSuperior};

  // The preview line: the count or the dot at its end, the text filling
  // what is left after the tick.
  const double abajo = arriba + kAltoDeLineaSuperior + kEntreLineas;
  d.inferior_ = {inicio, abajo, fin - inicio, altoInferior};
  double finDelTexto = fin;
  if (final) {
    const Rectangulo r{fin - final->ancho, enLinea(abajo, altoInferior, *final), final->ancho, final->alto};
    d.poner(c.noLeidos ? P::noLeidos : P::punto, r);
    finDelTexto = std::max(inicio, r.x - kEntreMarcas);
  }
  double desde = inicio;
  if (tilde) {
    d.poner(P::tilde, {inicio, enLinea(abajo, altoInferior, *tilde), tilde->ancho, tilde->alto});
    // Capped at the text's end, so a wide tick in a narrow row leaves the text a width of zero.
    desde = std::min(finDelTexto, inicio + tilde->ancho + kEntreMarcas);
  }
  d.poner(c.escribiendo ? P::escritura : P::vista,
          {desde, enLinea(abajo, altoInferior, texto), std::max(0.0, finDelTexto - desde), texto.alto});
  return d;
}

}  // namespace zavilo::panel
