#pragma once
// Mentions typed in the composer of a group chat: the "@" before the caret
// that opens the suggestions, the members and the "@todos" entry offered,
// the highlighted entry moved by the arrows, the insertion of a chosen name,
// and the ids a send carries. Texts and carets are UTF-8 with byte offsets.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/workspace/domain/models/member.h"

namespace zavilo {

// The word after an "@" that begins the text or follows white space and runs
// up to `caret` in ASCII letters, digits and underscores; none otherwise.
std::optional<std::string> consultaDeMencion(const std::string& texto, std::size_t caret);

// The text after inserting a mention, and where the caret goes.
struct TextoConCursor {
  std::string texto;
  std::size_t caret = 0;
  bool operator==(const TextoConCursor&) const = default;
};

// The suggestions' state and the names chosen since the last send.
class Menciones {
 public:
  static constexpr const char* kTodos = "todos";

  // Recomputes the suggestions for the composer's text and caret; a chat
  // that is not a group offers nothing.
  void actualizar(const std::string& texto, std::size_t caret, bool esGrupo, const std::vector<Member>& miembros);

  bool visible() const { return visible_; }
  bool ofreceTodos() const { return todos_; }
  const std::vector<Member>& candidatos() const { return candidatos_; }
  std::size_t resaltado() const { return resaltado_; }
  // The group entry (when offered) and then the candidates.
  std::size_t cantidad() const { return candidatos_.size() + (todos_ ? 1 : 0); }

  // Arrow down (+1) or up (-1), wrapping; answers whether it wrapped.
  bool mover(int paso);
  void ocultar() { visible_ = false; }
  // Hides and forgets the entries (after an insertion or a send).
  void vaciar();

  // The highlighted entry: the member, or none for the group entry.
  std::optional<Member> elegido() const;

  // Writes "@" + name + " " over the typed "@word" before the caret and
  // remembers name -> id when an id is given; none when the trigger no
  // longer matches.
  std::optional<TextoConCursor> insertar(const std::string& texto, std::size_t caret, const std::string& nombre,
                                         const std::optional<std::string>& id);

  // The ids whose "@name" still stands in `texto`, followed by a character
  // that is neither a letter nor a digit, or by the end; in order of choice.
  std::vector<std::string> idsPara(const std::string& texto) const;
  void olvidarElegidos() { mapa_.clear(); }
  const std::vector<std::pair<std::string, std::string>>& elegidos() const { return mapa_; }

 private:
  bool visible_ = false;
  bool todos_ = false;
  std::vector<Member> candidatos_;
  std::size_t resaltado_ = 0;
  std::string ultimaConsulta_;
  std::vector<std::pair<std::string, std::string>> mapa_;  // name -> id, in order of first choice
};

}  // namespace zavilo
