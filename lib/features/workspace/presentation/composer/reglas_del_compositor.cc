/*
 * Pure functions that turn the composer's state into what it shows: the round button, the drag
 * hints of a recording, the sent picture's name and the drop texts. They share no state, so they
 * can be called in any order.
 */
#include "features/workspace/presentation/composer/reglas_del_compositor.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo {

BotonRedondo botonRedondo(bool enBlanco, bool grabando, bool modoEscritorio) {
  if (!enBlanco) return {false, "Enviar mensaje", AccionDelBoton::enviarTexto};
  // Here the action is the same whether or not a recording runs; only the label changes.
  if (!modoEscritorio) {
    return {true, grabando ? "Enviar nota de voz" : "Grabar nota de voz", AccionDelBoton::grabarConDialogo};
  }
  if (grabando) return {true, "Enviar nota de voz", AccionDelBoton::enviarNota};
  return {true, "Grabar nota de voz", AccionDelBoton::grabar};
}

PistaDeCandado pistaDeCandado(double dragY) {
  const double arriba = std::clamp(-dragY, 0.0, 80.0);
  const double t = std::clamp(arriba / 80.0, 0.0, 1.0);
  // Upward drags are negative: dragY -40 gives 92 px, opacity 0.775 and an open lock, which closes
  // past 68 px.
  return {72 + 0.5 * arriba, 0.55 + 0.45 * t, t > 0.85};
}

double permanenciaAlDeslizar(double dragX) {
  // A drag to the right counts as none; -20 gives 0.75.
  const double lejos = std::clamp(-std::clamp(dragX, -80.0, 0.0) / 80.0, 0.0, 1.0);
  return std::clamp(1.0 - lejos, 0.0, 1.0);
}

std::string nombreDeImagenAEnviar(const std::string& nombre, bool editada,
                                  const std::optional<std::string>& editadaComo) {
  if (!editada) return nombre;
  if (editadaComo) return *editadaComo;
  // Only the last extension goes: "foto.final.jpg" becomes "foto.final.png".
  const auto punto = nombre.rfind('.');
  return (punto == std::string::npos ? nombre : nombre.substr(0, punto)) + ".png";
}

TextosDeSoltar textosDeSoltar(const std::optional<std::string>& chatName) {
  if (!chatName) return {"Abrí un chat para enviar archivos", "Elegí una conversación de la lista y volvé a arrastrarlos."};
  return {"Soltá los archivos para enviarlos a " + *chatName, "Antes de enviar vas a ver una vista previa."};
}

}  // namespace zavilo
