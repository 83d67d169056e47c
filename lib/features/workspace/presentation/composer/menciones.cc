/*
 * Tracks a mention from the typed "@" to the ids sent with the message. actualizar derives the
 * query with consultaDeMencion and rebuilds the entries, mover and elegido work on the highlighted
 * index, and insertar checks the trigger again before rewriting the text. Names chosen with an id
 * collect in mapa_, which outlives the suggestion list, and idsPara later matches them against the
 * final text.
 */
#include "features/workspace/presentation/composer/menciones.h"

#include <glib.h>

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

bool esPalabra(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string minusculasAscii(std::string texto) {
  for (char& c : texto)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return texto;
}

// Whether the code point that ends just before byte `fin` is white space.
bool blancoAntesDe(const std::string& texto, std::size_t fin) {
  std::size_t inicio = fin;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a multi-byte blank is
  // recognised whole. `fin` must be above 0, or the first decrement wraps round.
  do {
    --inicio;
  } while (inicio > 0 && (static_cast<unsigned char>(texto[inicio]) & 0xC0) == 0x80);
  return whiteSpaceAt(texto, inicio) == fin - inicio;
}

// Whether the code point starting at byte `i` is a letter or a digit.
bool letraODigitoEn(const std::string& texto, std::size_t i) {
  const gunichar c = g_utf8_get_char_validated(texto.data() + i, static_cast<gssize>(texto.size() - i));
  // GLib answers -1 for an invalid sequence and -2 for one cut short; both count as no letter, so
  // they end a mention.
  if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) return false;
  return g_unichar_isalnum(c);
}

}  // namespace

std::optional<std::string> consultaDeMencion(const std::string& texto, std::size_t caret) {
  if (caret > texto.size()) return std::nullopt;
  std::size_t inicio = caret;
  while (inicio > 0 && esPalabra(texto[inicio - 1])) --inicio;
  if (inicio == 0 || texto[inicio - 1] != '@') return std::nullopt;
  const std::size_t arroba = inicio - 1;
  // An "@" glued to earlier text, as in "ana@b", opens nothing.
  if (arroba > 0 && !blancoAntesDe(texto, arroba)) return std::nullopt;
  return texto.substr(inicio, caret - inicio);
}

void Menciones::actualizar(const std::string& texto, std::size_t caret, bool esGrupo,
                           const std::vector<Member>& miembros) {
  const bool eraVisible = visible_;
  const auto consulta = esGrupo ? consultaDeMencion(texto, caret) : std::nullopt;
  if (!consulta) {
    visible_ = false;
    return;
  }
  const std::string q = minusculasAscii(*consulta);
  candidatos_.clear();
  for (const Member& m : miembros)
    if (enMinusculas(m.name).starts_with(q)) candidatos_.push_back(m);
  todos_ = std::string_view(kTodos).starts_with(q);
  visible_ = todos_ || !candidatos_.empty();
  // A reopened list or a changed query starts at the top; otherwise the highlight stays where the
  // arrows left it.
  if (!eraVisible || q != ultimaConsulta_) {
    ultimaConsulta_ = q;
    resaltado_ = 0;
  }
  // The member list can shrink while the query stays the same, so the index is pulled back to the
  // last entry.
  if (resaltado_ >= cantidad()) resaltado_ = cantidad() == 0 ? 0 : cantidad() - 1;
}

bool Menciones::mover(int paso) {
  const auto n = static_cast<long>(cantidad());
  if (n == 0) return false;
  const long siguiente = static_cast<long>(resaltado_) + paso;
  // The remainder of a negative number is negative in C++, hence the added n: with 3 entries,
  // index 0 and step -1 give (-1 + 3) % 3 = 2, which counts as wrapped.
  const long envuelto = ((siguiente % n) + n) % n;
  resaltado_ = static_cast<std::size_t>(envuelto);
  return siguiente != envuelto;
}

void Menciones::vaciar() {
  visible_ = false;
  todos_ = false;
  candidatos_.clear();
}

std::optional<Member> Menciones::elegido() const {
  if (cantidad() == 0) return std::nullopt;
  const std::size_t i = std::min(resaltado_, cantidad() - 1);
  if (todos_ && i == 0) return std::nullopt;
  // The group entry takes index 0 when offered, so the members shift by one.
  return candidatos_[todos_ ? i - 1 : i];
}

std::optional<TextoConCursor> Menciones::insertar(const std::string& texto, std::size_t caret,
                                                  const std::string& nombre, const std::optional<std::string>& id) {
  if (caret > texto.size() || !consultaDeMencion(texto, caret)) return std::nullopt;
  // The query holds only word characters, so the nearest "@" before the caret is the one that
  // triggered it.
  const std::size_t arroba = texto.rfind('@', caret - 1);
  TextoConCursor fin;
  fin.texto = texto.substr(0, arroba) + "@" + nombre + " ";
  fin.caret = fin.texto.size();
  fin.texto += texto.substr(caret);
  if (id) {
    auto previo = std::find_if(mapa_.begin(), mapa_.end(), [&](const auto& par) { return par.first == nombre; });
    // A name chosen again takes the new id but keeps its place in the order.
    if (previo != mapa_.end()) previo->second = *id;
    else mapa_.emplace_back(nombre, *id);
  }
  vaciar();
  return fin;
}

std::vector<std::string> Menciones::idsPara(const std::string& texto) const {
  std::vector<std::string> ids;
  for (const auto& [nombre, id] : mapa_) {
    const std::string buscado = "@" + nombre;
    // "@Ana" inside "@Anabel" does not count, so the search goes on to later occurrences; the
    // first valid one adds the id once.
    for (std::size_t at = texto.find(buscado); at != std::string::npos; at = texto.find(buscado, at + 1)) {
      const std::size_t despues = at + buscado.size();
      if (despues == texto.size() || !letraODigitoEn(texto, despues)) {
        ids.push_back(id);
        break;
      }
    }
  }
  return ids;
}

}  // namespace zavilo
