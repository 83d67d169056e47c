#pragma once
// The texts of the reactions pill, the reactions panel's chips and person
// rows, decided without GTK.

#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/reacciones_de_mensaje.h"

namespace zavilo::contenidos {

// The pill: the first five emoji and, when more than one reaction in all,
// the total.
struct Pastilla {
  std::vector<std::string> emojis;
  std::optional<std::int64_t> total;
  bool mia = false;  // the user has reacted: the accent fill and border
  bool operator==(const Pastilla&) const = default;
};
Pastilla pastillaDe(const ReaccionesDeMensaje& reacciones);

// "1 reacción" or "<n> reacciones".
std::string reaccionesEnPalabras(std::int64_t n);
// A chip's label: "Todas, <title>", or "<emoji>, <n reacciones>".
std::string etiquetaDeFiltro(const ReaccionesDeMensaje& reacciones, const GrupoDeReaccion* grupo);

// One person row of the panel.
struct FilaDePersona {
  std::string nombre;        // "Vos", the name, or "Alguien que ya no está en el chat"
  bool apagado = false;      // a nameless person who is not the user
  std::string clave;         // "reaccion-persona-<yo | id | name>"
  std::string etiqueta;      // the spoken label
  bool operator==(const FilaDePersona&) const = default;
};
FilaDePersona filaDePersona(const PersonaQueReacciono& persona);

// "y 1 persona más", "y <n> personas más", "1 persona reaccionó", "<n>
// personas reaccionaron"; none for no unnamed reactions.
std::optional<std::string> lineaSinNombre(std::int64_t sinNombre, bool conNombrados);

}  // namespace zavilo::contenidos
