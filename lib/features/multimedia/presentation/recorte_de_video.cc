/*
 * Converts between pixels and milliseconds on a trim strip and decides which part of a video is
 * kept, played and sent. A drag becomes a time delta in msDeArrastre, moverManija holds the moved
 * end inside the video, and alMoverManijas rounds the pair and enforces the minimum length. The
 * caller holds the range and passes it in, so resultado and textoDelTramo agree only if they are
 * given the same one.
 */
#include "features/multimedia/presentation/recorte_de_video.h"

#include <algorithm>
#include <cmath>

namespace zavilo {

std::string formatoDeDuracion(Millis duracion) { return duracionDeMedio(duracion.count() / 1000); }

// The floor of 1 keeps the divisions by pista() finite before the strip has a width: an ancho of 0
// would otherwise give -32.
double GeometriaDeTira::pista() const { return std::max(1.0, ancho - 2 * kMargen); }

double GeometriaDeTira::x(std::int64_t ms) const {
  if (totalMs <= 0) return kMargen;
  // With ancho 432 the track is 400 pixels, so 2500 ms of 10000 lands at 16 + 100 = 116.
  return kMargen + static_cast<double>(ms) / static_cast<double>(totalMs) * pista();
}

double GeometriaDeTira::izquierdaDeManija(bool laDeInicio, const TramoDeVideo& tramo) const {
  // The grip sits outside the chosen part; the box reaches 6 pixels inside it.
  return laDeInicio ? x(tramo.desdeMs) - 38 : x(tramo.hastaMs) - 6;
}

std::optional<std::int64_t> GeometriaDeTira::momentoDelToque(double xEnCuadros) const {
  if (totalMs <= 0) return std::nullopt;
  // The pixels count from the first frame, not the strip's edge, so kMargen is not subtracted. On
  // a 400-pixel track of 10000 ms, 100 gives 2500, and a touch at -5 is clamped to 0.
  const auto t = std::llround(xEnCuadros / pista() * static_cast<double>(totalMs));
  return std::clamp<std::int64_t>(t, 0, totalMs);
}

double GeometriaDeTira::msDeArrastre(double dx) const { return dx / pista() * static_cast<double>(totalMs); }

bool GeometriaDeTira::cabezalVisible(std::int64_t posicionMs, const TramoDeVideo& tramo) {
  return posicionMs >= tramo.desdeMs && posicionMs <= tramo.hastaMs;
}

std::optional<std::pair<double, double>> moverManija(bool laDeInicio, double msDelta, const TramoDeVideo& tramo,
                                                     std::int64_t totalMs) {
  if (totalMs <= 0) return std::nullopt;
  const double s = static_cast<double>(tramo.desdeMs), e = static_cast<double>(tramo.hastaMs);
  // The dragged end stops at the other one, so the handles can meet but not cross. std::clamp
  // needs ordered bounds, so tramo must already satisfy 0 <= desdeMs <= hastaMs <= totalMs.
  if (laDeInicio) return std::pair{std::clamp(s + msDelta, 0.0, e), e};
  return std::pair{s, std::clamp(e + msDelta, s, static_cast<double>(totalMs))};
}

bool ReglasDeEnvioDeVideo::sePuedeRecortar(bool listo, std::int64_t duracionMs) {
  return listo && duracionMs >= 2 * kMinimoMs;
}

bool ReglasDeEnvioDeVideo::recortado(bool sePuede, const TramoDeVideo& tramo, std::int64_t duracionMs) {
  return sePuede && (tramo.desdeMs > 0 || tramo.hastaMs < duracionMs);
}

bool ReglasDeEnvioDeVideo::pesaDemasiado(std::optional<std::int64_t> pesoEnBytes, std::int64_t maxUploadBytes) {
  return pesoEnBytes && *pesoEnBytes > maxUploadBytes;
}

std::pair<TramoDeVideo, bool> ReglasDeEnvioDeVideo::alMoverManijas(const TramoDeVideo& actual, double desdeMs,
                                                                   double hastaMs) {
  std::int64_t desde = std::llround(desdeMs), hasta = std::llround(hastaMs);
  // Compared after rounding, so a change that rounds back to the same millisecond does not count
  // as a move of the start.
  const bool movioInicio = desde != actual.desdeMs;
  if (hasta - desde < kMinimoMs) {
    // The end being moved gives way and the other stays put: asking for 4500 to 5000 after moving
    // the start gives 4000 to 5000.
    if (movioInicio) desde = hasta - kMinimoMs;
    else hasta = desde + kMinimoMs;
  }
  return {TramoDeVideo{desde, hasta}, movioInicio};
}

int ReglasDeEnvioDeVideo::cantidadDeCuadros(double anchoDeVentana, double proporcion) {
  const double w = std::clamp(anchoDeVentana, 0.0, 720.0);
  const double r = proporcion > 0 ? proporcion : kProporcionDeRespaldo;
  // Slots are 56 pixels tall and 56 * r wide. A 720-pixel window at 16:9 needs 7.23 slots, rounded
  // up to 8 so no gap is left; a 9:16 video would need 23 and is held to 14.
  return std::clamp(static_cast<int>(std::ceil(w / (56 * r))), 4, 14);
}

bool ReglasDeEnvioDeVideo::debeVolverAlInicio(bool sePuede, bool reproduciendo, std::int64_t posicionMs,
                                              const TramoDeVideo& tramo) {
  return sePuede && reproduciendo && posicionMs >= tramo.hastaMs;
}

bool ReglasDeEnvioDeVideo::reproducirDesdeElInicio(bool sePuede, std::int64_t posicionMs, const TramoDeVideo& tramo) {
  // The last 150 ms count as finished: with hastaMs at 5000, play resumes from 4850 but starts
  // over from 4851.
  return sePuede && (posicionMs < tramo.desdeMs || posicionMs > tramo.hastaMs - 150);
}

VideoAEnviar ReglasDeEnvioDeVideo::resultado(std::string texto, bool sePuede, const TramoDeVideo& tramo,
                                             std::int64_t duracionMs) {
  VideoAEnviar video{std::move(texto), std::nullopt, std::nullopt};
  if (recortado(sePuede, tramo, duracionMs)) {
    video.recorteDesdeMs = tramo.desdeMs;
    // An end left at the video's full length stays empty, while the start is filled for any cut,
    // even when it is 0.
    if (tramo.hastaMs < duracionMs) video.recorteHastaMs = tramo.hastaMs;
  }
  return video;
}

std::string ReglasDeEnvioDeVideo::textoDelTramo(bool recortado, const TramoDeVideo& tramo, std::int64_t duracionMs) {
  const std::string total = formatoDeDuracion(Millis(duracionMs));
  if (!recortado) return "Se envía completo (" + total + "). Arrastrá las barras para acortarlo.";
  return "De " + formatoDeDuracion(Millis(tramo.desdeMs)) + " a " + formatoDeDuracion(Millis(tramo.hastaMs)) +
         " · se envían " + formatoDeDuracion(Millis(tramo.hastaMs - tramo.desdeMs)) + " de " + total;
}

std::string ReglasDeEnvioDeVideo::textoDePesaDemasiado(std::int64_t pesoEnBytes, std::int64_t maxUploadBytes) {
  return "Este video pesa " + formatoDePeso(pesoEnBytes) + " y el máximo es " + formatoDePeso(maxUploadBytes) +
         ": no se puede enviar.";
}

}  // namespace zavilo
