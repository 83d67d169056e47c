#pragma once
// The rules of a task's work history as shown, without GTK: the filter, the
// icon of a change from its wording, the time text, the order of a work
// entry's files, the pictures the viewer pages through, and what saving an
// edited entry does.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/workspace/domain/models/entrada_de_historial.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

// Which entries the history shows, in the order the filter offers them.
enum class FiltroDeHistorial { todo, trabajo, cambios };
inline constexpr FiltroDeHistorial kFiltrosDeHistorial[] = {FiltroDeHistorial::todo, FiltroDeHistorial::trabajo,
                                                             FiltroDeHistorial::cambios};
// "Todo", "Trabajo", "Cambios".
const char* etiquetaDe(FiltroDeHistorial filtro);
// "todo", "trabajo", "cambios".
const char* nombreDe(FiltroDeHistorial filtro);
bool pasa(FiltroDeHistorial filtro, const EntradaDeHistorial& entrada);

// Registering an entry while only changes show brings every entry back, so
// the new one is seen; any other filter stays.
FiltroDeHistorial filtroAlRegistrar(FiltroDeHistorial filtro, const std::optional<std::string>& anterior,
                                    const std::optional<std::string>& ultimaRegistrada);

// What the history says when no entry passes the filter.
std::string textoSinEntradas(bool hayEntradas);

// The icon of a change, chosen from its wording (case-sensitive, the first
// rule that matches wins).
enum class IconoDeEvento { mover, asignar, imagen, crear, fecha, completar, subtarea, otro };
IconoDeEvento iconoPara(std::string_view details);

// The entry's moment ("9:05", "Ayer 9:05", "5 Mar, 9:05"); without one its
// stored time text, else "Ahora".
std::string horaDeEntrada(const EntradaDeHistorial& entrada, Instante ahora = {},
                          const ZonaHoraria& zona = ZonaHoraria::local());

// The pictures first, then the other files, each in their order.
std::vector<AdjuntoDeEntrada> adjuntosEnOrden(const EntradaDeHistorial& entrada);

// One picture of the viewer's gallery.
struct FotoDeEntrada {
  std::string id;
  std::string nombre;
  std::string direccion;  // absolute, or empty
  bool operator==(const FotoDeEntrada&) const = default;
};
// The entry's pictures in order, with their addresses.
std::vector<FotoDeEntrada> galeriaDeEntrada(const EntradaDeHistorial& entrada);
// A picture's absolute address: one that begins with "http" as it is, a
// server-relative one resolved against the API base URL; empty when there
// is none or when it would lead to another host.
std::string direccionDeFoto(const AdjuntoDeEntrada& adjunto);

// What "Guardar" does with an edited entry's trimmed text: close the editor
// (nothing changed), keep editing (an empty entry would be left), or send.
enum class AlGuardarEdicion { cerrar, seguir, enviar };
AlGuardarEdicion alGuardarEdicion(const EntradaDeHistorial& entrada, std::string_view textoRecortado);

}  // namespace zavilo
