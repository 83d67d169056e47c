#pragma once
// The desktop keyboard shortcuts, apart from GTK: which shortcut a key event
// is, the chat beside the open one, and the list the shortcuts dialog shows.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zavilo::pantalla {

enum class Atajo { chatSiguiente, chatAnterior, silenciar, nuevoChat, buscarChat, verAtajos, cambiarTablero };

// Open the chat at position `n` (1 to 9) of the visible list.
struct AtajoAChat {
  int n = 0;
  bool operator==(const AtajoAChat&) const = default;
};

using AtajoElegido = std::variant<Atajo, AtajoAChat>;

// A key event by its logical key under the current keyboard layout. Keys
// other than these four come as their lower-case character ("/" also for
// the keypad's), or 0 when they have none.
enum class Tecla { tab, avancePagina, retrocesoPagina, escape, otra };
struct EventoDeTecla {
  Tecla tecla = Tecla::otra;
  char32_t caracter = 0;
  bool repeticion = false;  // a key repeat, not the first press
  bool soltada = false;     // a release
};

std::optional<AtajoElegido> atajoDe(const EventoDeTecla& evento, bool alt, bool shift, bool control);

// The neighbour of `id` in `ids` by `paso`, wrapping at both ends; without
// `id` in the list, the last for a step below 1, else the first.
std::optional<std::string> chatVecino(const std::vector<std::string>& ids, const std::optional<std::string>& id,
                                      int paso);

inline constexpr const char* teclaPrincipal = "Ctrl";
// (keys, description) in the order the dialog lists them.
const std::vector<std::pair<std::string, std::string>>& listaDeAtajos();

}  // namespace zavilo::pantalla
