#pragma once
// What the chat feed derives from the open chat's messages on every build,
// without GTK: where groups of bubbles start, the day separators, the unread
// divider, the runs of system notices folded into one block, the row keys
// (ids that occur twice get none) and the chat's photo gallery. Messages are
// the controller's maps, oldest first; row 0 is the typing row, row i the
// message at position n - i, row n + 1 the spinner while older pages load.
// The keys come from the chat's id index, which the feed keeps across
// builds; a position's other facts, and the gallery, are derived the first
// time they are asked and then kept, so a build pays for the rows in view
// and not for every message.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utils/json.h"
#include "features/workspace/presentation/controllers/mensajes_compartidos.h"
#include "features/workspace/presentation/feed/indice_de_mensajes.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo::feed {

inline constexpr std::string_view kClaveEscribiendo = "typing bubble";
inline constexpr std::string_view kClaveCargando = "cargando-anteriores";

// A message's author key: "senderId", else "sender", as text; empty without both.
std::string autorDe(const Json& mensaje);
// Whether `actual` starts a new group of bubbles after `anterior` (none for the first).
bool empiezaTanda(const Json* anterior, const Json& actual);
// Whether a media message shows as a picture: with bytes always; else by the
// extension of the address's last segment (none counts as a picture).
bool pareceImagen(std::optional<std::string_view> mediaUrl, bool tieneBytes);
// A system notice that was not deleted.
bool esAviso(const Json& mensaje);

// One picture of the chat's gallery, for the image viewer.
struct ImagenDeGaleria {
  std::string id;
  std::string etiqueta;                       // "Imagen de <sender>"
  std::optional<Json> bytes;                  // a photo still being sent
  std::optional<std::string> url;             // absolute media address
  std::optional<std::string> claveDeCache;    // "msg_<id>"
  bool operator==(const ImagenDeGaleria&) const = default;
};

// How one message's row is drawn.
enum class FormaDeFila {
  mensaje,      // its own bubble (or a lone notice pill)
  bloque,       // the first notice of a run of two or more: the whole block
  avisoOculto,  // a later notice of a run: a zero-size box
};

// The derived facts of the message at one position.
struct FilaDeMensaje {
  std::optional<std::string> clave;  // its id when the id is unique
  bool nuevoDia = false;             // a day separator goes above it
  bool divisor = false;              // the unread divider goes above it
  bool empiezaGrupo = false;
  FormaDeFila forma = FormaDeFila::mensaje;
  std::size_t finDeRacha = 0;        // a block's last position (inclusive)
  bool operator==(const FilaDeMensaje&) const = default;
};

class FilasDelFeed {
 public:
  // `mensajes` must outlive this and stay unchanged while it lives: facts
  // are read from it on demand. A new list means a new FilasDelFeed.
  FilasDelFeed(const Json& mensajes, const std::optional<std::string>& firstUnreadId,
               const ZonaHoraria& zona = ZonaHoraria::local());
  // Over a shared version, kept alive by this, and the index of its ids
  // (the version's own: `indice->version()` is `mensajes->version`).
  FilasDelFeed(MensajesDeChat mensajes, std::shared_ptr<const IndiceDeMensajes> indice,
               const std::optional<std::string>& firstUnreadId, const ZonaHoraria& zona = ZonaHoraria::local());

  std::size_t cantidad() const { return filas_.size(); }
  // Throws std::out_of_range past the end.
  const FilaDeMensaje& en(std::size_t posicion) const;

  // The ids that occur exactly once and their positions.
  const IndiceDeMensajes& indice() const { return *indice_; }
  // Every text id in message order, duplicates included (what the navigator searches).
  std::vector<std::string> ids() const { return indice_->ids(); }
  const std::vector<ImagenDeGaleria>& galeria() const;

  // The list's keys in row order: typing, then newest to oldest, then the
  // spinner when older pages load. Rows without a unique id get a key of
  // their own that no message id can take.
  std::vector<std::string> clavesDeFilas(bool cargandoAnteriores) const;
  // The row a key maps to (the find-child rule), or none.
  std::optional<std::size_t> filaDeClave(std::string_view clave) const;
  // The row of any key `clavesDeFilas` made (rows without a unique id and
  // the spinner included), or none for a key it did not make.
  std::optional<std::size_t> filaDeSuClave(std::string_view clave) const;
  // The position of the message of a row, or none for typing and spinner rows.
  std::optional<std::size_t> posicionDeFila(std::size_t fila) const;
  // Whether a block starting at `posicion` holds the focused search hit.
  bool bloqueForzado(std::size_t posicion, std::optional<std::size_t> searchFocusedIndex) const;

 private:
  // The facts of `posicion` but its block (its form and run end).
  void derivarSinBloque(std::size_t posicion) const;
  // Derives `posicion` whole, with the run of notices it belongs to.
  void derivar(std::size_t posicion) const;

  MensajesDeChat sostenida_;  // what `lista_` points into, when shared
  const Json* lista_;
  std::optional<std::string> firstUnreadId_;
  ZonaHoraria zona_;
  // A row's facts, its key included, once `estado_` says so.
  mutable std::vector<FilaDeMensaje> filas_;
  enum class Derivada : unsigned char { no, sinBloque, entera };
  mutable std::vector<Derivada> estado_;
  std::shared_ptr<const IndiceDeMensajes> indice_;
  mutable std::optional<std::vector<ImagenDeGaleria>> galeria_;
};

}  // namespace zavilo::feed
