#pragma once
// The emoji catalogue the picker offers: GTK's own emoji data (English names
// and keywords, one group per emoji) read from its serialized form, the
// picker's categories, the search over names and keywords, and skin tones.
// Reading never trusts the bytes: damaged data gives an error, not a crash.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zavilo {

// One emoji: its code points (a 0 marks where a skin tone goes), English name,
// keywords and group (0 smileys ... 9 flags; 2 holds the bare tone modifiers).
struct Emoji {
  std::vector<char32_t> puntos;
  std::string nombre;
  std::vector<std::string> palabras;
  std::uint32_t grupo = 0;

  bool tomaTonos() const;
  // The UTF-8 text with `tono` (a modifier U+1F3FB..U+1F3FF) in each marked
  // place, or the marks dropped when there is none.
  std::string texto(std::optional<char32_t> tono = std::nullopt) const;
};

// The five skin-tone modifiers, light to dark.
inline constexpr char32_t kTonos[] = {0x1F3FB, 0x1F3FC, 0x1F3FD, 0x1F3FE, 0x1F3FF};
bool esTono(char32_t punto);

// A tab of the picker below the recent emoji: the data's group, the icon of
// GTK's theme and the name read to the user.
struct CategoriaDeEmojis {
  std::uint32_t grupo;
  const char* icono;
  const char* nombre;
};
// Every category offered, in tab order (the tone modifiers' group is not).
std::span<const CategoriaDeEmojis> categoriasDeEmojis();

class CatalogoDeEmojis {
 public:
  CatalogoDeEmojis() = default;
  explicit CatalogoDeEmojis(std::vector<Emoji> emojis);

  const std::vector<Emoji>& emojis() const { return emojis_; }
  // Indexes of the group's emoji, in the data's order.
  const std::vector<std::size_t>& delGrupo(std::uint32_t grupo) const;
  // The emoji whose sequence (tone marks included) is `puntos`, if any.
  const Emoji* buscarPorPuntos(const std::vector<char32_t>& puntos) const;
  // Indexes of the offered emoji whose name or a keyword holds every word of
  // `consulta`, case aside; nothing for a blank query.
  std::vector<std::size_t> buscar(std::string_view consulta) const;

 private:
  std::vector<Emoji> emojis_;
  std::vector<std::vector<std::size_t>> grupos_;
  std::vector<std::string> buscables_;
};

// Reads GTK's emoji data, a GVariant of type "a(ausasu)" in `datos`. Entries
// with no code points, code points outside Unicode or a group past the flags
// are skipped; data that is not a well-formed array gives an error text.
std::variant<CatalogoDeEmojis, std::string> leerCatalogoDeEmojis(std::span<const std::uint8_t> datos);

// UTF-8 of code points; invalid ones are skipped.
std::string textoDePuntos(const std::vector<char32_t>& puntos);

}  // namespace zavilo
