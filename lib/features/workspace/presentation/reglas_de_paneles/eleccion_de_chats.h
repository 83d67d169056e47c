#pragma once
// The choice of the chats an agent may read, without its page: the accent
// folding of the search, the quick filters, the visible chats, the bulk
// choice, the count and its 300 limit, whether anything changed, and the
// colour of a chat's badge.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/workspace/domain/models/chat_elegible.h"

namespace zavilo {

// At most this many chats can be saved for one agent.
inline constexpr std::size_t kLimiteDeChatsElegidos = 300;

// The quick filters, in the order the page shows them.
enum class FiltroDeChats { recientes, fijados, equipos, directos };
std::string nombreDe(FiltroDeChats filtro);    // "recientes", ...
std::string etiquetaDe(FiltroDeChats filtro);  // "Recientes", ...
const std::vector<FiltroDeChats>& filtrosDeChats();

// Lower case, with the Spanish accented vowels and ñ folded to plain letters.
std::string plano(const std::string& texto);

// The badge colour: the team colour when it reads "#rrggbb", else one of the
// five palette hues (0 orange, 1 blue, 2 magenta, 3 green, 4 yellow) by a
// stable hash of the name.
struct ColorDeChat {
  std::optional<std::uint32_t> rgb;  // 0xRRGGBB
  int paleta = 0;
};
ColorDeChat colorDeChat(const ChatElegible& chat);

class EleccionDeChats {
 public:
  // The chats as loaded; those marked chosen start chosen.
  explicit EleccionDeChats(std::vector<ChatElegible> chats);

  const std::vector<ChatElegible>& chats() const { return chats_; }
  // Chosen ids: those chosen at load in server order, then those added.
  const std::vector<std::string>& elegidos() const { return elegidos_; }
  bool elegido(const std::string& id) const;
  // Toggles a chat that accepts assistants; others are left alone.
  void alternar(const std::string& id);

  std::optional<FiltroDeChats> filtro() const { return filtro_; }
  // The active filter's chip clears it; another chip makes it the active one.
  void tocarFiltro(FiltroDeChats filtro);
  void buscar(std::string texto) { busqueda_ = std::move(texto); }

  std::vector<const ChatElegible*> visibles(std::int64_t ahoraMs) const;
  // "<n> chat(s)" with a filter or a search, else "Todos tus chats  <n>".
  std::string resumen(std::int64_t ahoraMs) const;
  // "Elegir los <m>" or "Quitar los <m>" over the visible chats that accept
  // assistants; none when there are none.
  std::optional<std::string> textoMasivo(std::int64_t ahoraMs) const;
  void aplicarMasivo(std::int64_t ahoraMs);

  // "<k> elegido(s) de <total>", or "<k> elegidos" and `pasado` past the limit.
  struct Contador {
    std::string texto;
    std::optional<std::string> pasado;  // " · hasta 300"
  };
  Contador contador() const;
  bool hayCambios() const;
  bool puedeGuardar(bool guardando) const;

 private:
  bool todosElegidos(const std::vector<const ChatElegible*>& lista) const;

  std::vector<ChatElegible> chats_;
  std::vector<std::string> elegidos_;
  std::vector<std::string> inicial_;
  std::optional<FiltroDeChats> filtro_;
  std::string busqueda_;
};

}  // namespace zavilo
