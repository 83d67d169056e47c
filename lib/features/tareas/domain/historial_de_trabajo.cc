/*
 * Decides how a task's history is shown, as functions that keep no state of their own. Entries
 * split by kind: "trabajo" is work, and whatever else counts as a change, whose icon is guessed
 * from its Spanish wording. A work entry's files are ordered by adjuntosEnOrden, and its pictures
 * feed the gallery through direccionDeFoto.
 */
#include "features/tareas/domain/historial_de_trabajo.h"

#include "core/config/api_config.h"

namespace zavilo {
namespace {

bool empieza(std::string_view texto, std::string_view con) { return texto.starts_with(con); }
bool contiene(std::string_view texto, std::string_view algo) { return texto.find(algo) != std::string_view::npos; }

}  // namespace

const char* etiquetaDe(FiltroDeHistorial filtro) {
  // Indexed by the enum's value, so the labels must follow the order in which FiltroDeHistorial
  // declares its filters; the same goes for nombreDe.
  static constexpr const char* kEtiquetas[] = {"Todo", "Trabajo", "Cambios"};
  return kEtiquetas[static_cast<int>(filtro)];
}

const char* nombreDe(FiltroDeHistorial filtro) {
  static constexpr const char* kNombres[] = {"todo", "trabajo", "cambios"};
  return kNombres[static_cast<int>(filtro)];
}

bool pasa(FiltroDeHistorial filtro, const EntradaDeHistorial& entrada) {
  switch (filtro) {
    case FiltroDeHistorial::todo: return true;
    case FiltroDeHistorial::trabajo: return entrada.kind == "trabajo";
    case FiltroDeHistorial::cambios: return entrada.kind != "trabajo";
  }
  return true;
}

FiltroDeHistorial filtroAlRegistrar(FiltroDeHistorial filtro, const std::optional<std::string>& anterior,
                                    const std::optional<std::string>& ultimaRegistrada) {
  // Comparing with the previous id makes the switch happen once per new entry; a refresh with the
  // same id leaves the user's filter alone.
  if (ultimaRegistrada && ultimaRegistrada != anterior && filtro == FiltroDeHistorial::cambios)
    return FiltroDeHistorial::todo;
  return filtro;
}

std::string textoSinEntradas(bool hayEntradas) {
  return hayEntradas ? "Nada todavía con este filtro." : "Todavía no hay trabajo ni cambios registrados.";
}

IconoDeEvento iconoPara(std::string_view d) {
  // The order of these tests is part of the result. "completó la subtarea" matches both completar
  // and subtarea and gets completar, because that test comes first.
  if (empieza(d, "pasó") || empieza(d, "movió") || contiene(d, "columna")) return IconoDeEvento::mover;
  if (empieza(d, "asignó") || contiene(d, "responsable")) return IconoDeEvento::asignar;
  // Removing needs the word "foto" as well: "quitó la fecha" falls through to the date icon.
  if (empieza(d, "adjuntó") || (empieza(d, "quitó") && contiene(d, "foto"))) return IconoDeEvento::imagen;
  if (empieza(d, "creó")) return IconoDeEvento::crear;
  if (contiene(d, "fecha")) return IconoDeEvento::fecha;
  if (empieza(d, "cerró") || empieza(d, "complet")) return IconoDeEvento::completar;
  if (empieza(d, "marcó") || contiene(d, "subtarea")) return IconoDeEvento::subtarea;
  return IconoDeEvento::otro;
}

std::string horaDeEntrada(const EntradaDeHistorial& entrada, Instante ahora, const ZonaHoraria& zona) {
  return momentoLabel(entrada.createdAt, ahora, entrada.time.empty() ? "Ahora" : entrada.time, zona);
}

std::vector<AdjuntoDeEntrada> adjuntosEnOrden(const EntradaDeHistorial& entrada) {
  std::vector<AdjuntoDeEntrada> orden;
  // Two passes over the same list keep the original order within pictures and within other files.
  for (const AdjuntoDeEntrada& adjunto : entrada.adjuntos)
    if (adjunto.esImagen()) orden.push_back(adjunto);
  for (const AdjuntoDeEntrada& adjunto : entrada.adjuntos)
    if (!adjunto.esImagen()) orden.push_back(adjunto);
  return orden;
}

std::vector<FotoDeEntrada> galeriaDeEntrada(const EntradaDeHistorial& entrada) {
  std::vector<FotoDeEntrada> galeria;
  for (const AdjuntoDeEntrada& adjunto : entrada.adjuntos) {
    if (!adjunto.esImagen()) continue;
    // A picture without a usable address stays in with an empty one, so positions here match the
    // pictures at the front of adjuntosEnOrden.
    galeria.push_back({adjunto.id, adjunto.name, direccionDeFoto(adjunto)});
  }
  return galeria;
}

std::string direccionDeFoto(const AdjuntoDeEntrada& adjunto) {
  return ApiConfig::mediaUrl(adjunto.mediaUrl).value_or("");
}

AlGuardarEdicion alGuardarEdicion(const EntradaDeHistorial& entrada, std::string_view textoRecortado) {
  // Compared before the empty check, so an entry that had no text and still has none just closes.
  if (textoRecortado == entrada.text) return AlGuardarEdicion::cerrar;
  // Clearing the text is allowed while files remain, since the entry would still show something.
  if (textoRecortado.empty() && entrada.adjuntos.empty()) return AlGuardarEdicion::seguir;
  return AlGuardarEdicion::enviar;
}

}  // namespace zavilo
