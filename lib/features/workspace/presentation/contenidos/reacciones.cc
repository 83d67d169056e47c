/*
 * Turns a message's reactions into the pill, the chip labels and the person rows, with singular
 * and plural wording. Each function builds its result only from its arguments, and the filter
 * label reuses reaccionesEnPalabras for its count.
 */
#include "features/workspace/presentation/contenidos/reacciones.h"

#include "core/utils/utf16.h"

namespace zavilo::contenidos {

Pastilla pastillaDe(const ReaccionesDeMensaje& r) {
  Pastilla p;
  for (const auto& grupo : r.grupos()) {
    // Stops at five emoji, but the total below still counts the reactions of the groups left out.
    if (p.emojis.size() == 5) break;
    p.emojis.push_back(grupo.emoji);
  }
  if (r.total() > 1) p.total = r.total();
  p.mia = r.mia().has_value();
  return p;
}

std::string reaccionesEnPalabras(std::int64_t n) {
  return n == 1 ? "1 reacción" : std::to_string(n) + " reacciones";
}

std::string etiquetaDeFiltro(const ReaccionesDeMensaje& r, const GrupoDeReaccion* grupo) {
  // A null group stands for the chip that shows all reactions.
  if (!grupo) return "Todas, " + r.titulo();
  return grupo->emoji + ", " + reaccionesEnPalabras(grupo->count);
}

FilaDePersona filaDePersona(const PersonaQueReacciono& p) {
  FilaDePersona fila;
  const std::string nombre(trim(p.name));
  if (p.esMia) {
    fila.nombre = "Vos";
  } else {
    fila.nombre = nombre.empty() ? "Alguien que ya no está en el chat" : nombre;
    fila.apagado = nombre.empty();
  }
  // Without a user id the key falls back to the shown name, so fila.nombre must be set before this
  // line.
  fila.clave = "reaccion-persona-" + (p.esMia ? std::string("yo") : p.userId.value_or(fila.nombre));
  fila.etiqueta = p.esMia ? "Vos, reaccionaste con " + p.emoji : fila.nombre + ", reaccionó con " + p.emoji;
  return fila;
}

std::optional<std::string> lineaSinNombre(std::int64_t n, bool conNombrados) {
  if (n <= 0) return std::nullopt;
  if (conNombrados) return n == 1 ? "y 1 persona más" : "y " + std::to_string(n) + " personas más";
  return n == 1 ? "1 persona reaccionó" : std::to_string(n) + " personas reaccionaron";
}

}  // namespace zavilo::contenidos
