#pragma once
// Which widgets a message's row is made of, as far as a row built for one
// message can be given another without being built again: two rows of the
// same mold differ only in values (texts, the time and tick, the author's
// colour, accessible names, what their actions act on), never in widgets or
// style classes, so a row the feed takes back for another message keeps its
// widgets and their computed style. Only the common text bubble has a mold
// (a text of its own with the time on its last line, the sender's line,
// the reply quote, the day chip and the unread divider above it); every
// other row is built anew.

#include <optional>

#include "features/workspace/domain/models/message.h"
#include "features/workspace/presentation/feed/filas_del_feed.h"

namespace zavilo::feed {

struct MoldeDeFila {
  bool propio = false;
  bool empiezaGrupo = false;  // the tail's corner
  bool conRemitente = false;  // the sender's line above the text
  bool conCita = false;       // the quote of the message it replies to
  bool citaTocable = false;   // the quote names its message, and a tap reaches it
  bool conMenu = false;       // the mouse's buttons and the right click
  bool conDia = false;        // the day chip above the bubble
  bool conDivisor = false;    // the unread divider above the bubble
  bool operator==(const MoldeDeFila&) const = default;
};

// What of the row's build, beside the message and its facts, has a say.
struct DatosDelMolde {
  bool conMenu = false;       // the feed was given a menu action
  bool textoAbierto = false;  // the user opened the message's long text
  bool conHuella = false;     // a trail of requested tasks goes under it
};

// The mold of the message's row, or none when the row is of a kind that is
// always built anew.
std::optional<MoldeDeFila> moldeDeFila(const Message& mensaje, const FilaDeMensaje& hechos, const DatosDelMolde& datos);

}  // namespace zavilo::feed
