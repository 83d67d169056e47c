// The user's sticker collection: loaded from the server, made from a
// picture, adopted from a message, favourites and removal.

#include "features/workspace/presentation/controllers/coleccion_de_stickers.h"

#include <algorithm>
#include <utility>

#include "core/network/api_exception.h"
#include "core/runtime/debug_log.h"
#include "core/utils/json.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/acciones/accion_optimista.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"

namespace zavilo {

namespace {

// The paths of the entries with `marca`; an entry without a path marks
// nothing.
std::set<std::string> rutasMarcadas(const std::vector<Json>& lista, const char* marca) {
  std::set<std::string> rutas;
  for (const Json& sticker : lista) {
    if (!sticker.is_object() || !json::flag(sticker, marca)) continue;
    if (std::string ruta = json::text(sticker, "mediaUrl"); !ruta.empty()) rutas.insert(std::move(ruta));
  }
  return rutas;
}

bool terminaEnGif(const std::string& ruta) {
  // Shorter paths would make the subtraction below wrap around, since sizes are unsigned.
  if (ruta.size() < 4) return false;
  std::string fin = ruta.substr(ruta.size() - 4);
  std::transform(fin.begin(), fin.end(), fin.begin(), [](unsigned char c) { return std::tolower(c); });
  return fin == ".gif";
}

}  // namespace

ColeccionDeStickers::ColeccionDeStickers(Entorno entorno) : entorno_(std::move(entorno)) {}

Task<> ColeccionDeStickers::loadStickers(bool forzar) {
  // A loaded collection is fetched again only with forzar. cargados_ is set only on success, so
  // after a failure a plain call tries again.
  if (!entorno_.repository || (cargados_ && !forzar)) co_return;
  auto vivo = entorno_.vida.token();
  // Local copies, so that nothing has to be read from this object after a suspension until vivo
  // has been checked.
  auto repo = entorno_.repository;
  std::vector<Json> lista;
  try {
    // The answer goes to a local list first: if the request fails, the collection shown so far
    // stays as it was.
    lista = co_await repo->stickers();
  } catch (...) {
    debugLog("[stickers] ", "no pude traer la colección: " + textoDelError(std::current_exception()));
    co_return;
  }
  // The object may have gone while the request ran, so this check must precede any write to its
  // members.
  if (!vivo) co_return;
  misStickers_.clear();
  for (const Json& sticker : lista) {
    // Entries that are not objects or have no path are skipped, as rutasMarcadas does, and the
    // order of the answer is kept.
    std::string ruta = sticker.is_object() ? json::text(sticker, "mediaUrl") : std::string();
    if (!ruta.empty()) misStickers_.push_back(std::move(ruta));
  }
  // Both sets are rebuilt from the same answer as the list, so a mark that the server no longer
  // reports disappears.
  favoritos_ = rutasMarcadas(lista, "favorite");
  animados_ = rutasMarcadas(lista, "animated");
  cargados_ = true;
  entorno_.avisar();
}

Task<std::optional<std::string>> ColeccionDeStickers::uploadSticker(std::vector<std::uint8_t> bytes,
                                                                   std::optional<RecorteDeSticker> recorte) {
  if (!entorno_.repository) co_return std::nullopt;
  auto vivo = entorno_.vida.token();
  auto repo = entorno_.repository;
  auto fabrica = entorno_.fabrica;
  try {
    std::optional<StickerCreado> sticker;
    if (fabrica) sticker = co_await fabrica->crear(std::move(bytes), recorte);
    // Reached without a sticker both when there is no fabrica and when it could not make one;
    // nothing is uploaded in either case.
    if (!sticker) {
      debugLog("[stickers] ", "la imagen no se pudo decodificar");
      co_return std::nullopt;
    }
    std::string ruta =
        co_await repo->uploadBytesRelative(std::move(sticker->bytes), sticker->animado ? "sticker.gif" : "sticker.png");
    // The upload yields the path that identifies the sticker, so it has to finish before the path
    // can be added to the collection.
    co_await repo->addSticker(ruta);
    // The reload brings the new entry and its marks into the members. If this object has gone it
    // is skipped, yet the path is still returned because the server has already taken the sticker.
    if (vivo) co_await loadStickers(true);
    co_return ruta;
  } catch (...) {
    debugLog("[stickers] ", "no pude subirlo: " + textoDelError(std::current_exception()));
  }
  co_return std::nullopt;
}

Task<bool> ColeccionDeStickers::adoptSticker(std::string mediaUrl) {
  if (!entorno_.repository || mediaUrl.empty()) co_return false;
  auto vivo = entorno_.vida.token();
  auto repo = entorno_.repository;
  try {
    co_await repo->addSticker(mediaUrl);
  } catch (...) {
    debugLog("[stickers] ", "no pude adoptarlo: " + textoDelError(std::current_exception()));
    co_return false;
  }
  // Outside the try block because the sticker is already adopted: loadStickers logs a failed
  // request itself, and the answer stays true.
  if (vivo) co_await loadStickers(true);
  co_return true;
}

Task<bool> ColeccionDeStickers::marcarStickerFavorito(std::string mediaUrl, bool favorito) {
  if (!entorno_.repository || mediaUrl.empty()) co_return false;
  // Both copies are taken before the first change, since marking a favourite can also add the
  // sticker to the list, and an undo has to restore the two together.
  const std::set<std::string> favoritosAntes = favoritos_;
  const std::vector<std::string> misAntes = misStickers_;
  if (favorito) {
    favoritos_.insert(mediaUrl);
    // A sticker not yet in the collection goes to the front; the check keeps one already there
    // from appearing twice. Removing the mark, in contrast, leaves the sticker in the list.
    if (!tengoSticker(mediaUrl)) misStickers_.insert(misStickers_.begin(), mediaUrl);
  } else {
    favoritos_.erase(mediaUrl);
  }
  // Listeners see the new mark at once, before the server has answered.
  entorno_.avisar();
  PedidoDeAccion<void> pedido;
  // The request holds its own copies of the repository, path and mark, so it does not depend on
  // this coroutine's parameters.
  pedido.pedir = [repo = entorno_.repository, mediaUrl, favorito] { return repo->addSticker(mediaUrl, favorito); };
  pedido.deshacer = [this, favoritosAntes, misAntes] {
    favoritos_ = favoritosAntes;
    misStickers_ = misAntes;
  };
  pedido.siFalla("[stickers] ", "no pude cambiar el favorito", "");
  co_return !(co_await entorno_.acciones.confirmar(std::move(pedido)));
}

Task<> ColeccionDeStickers::removeSticker(std::string mediaUrl) {
  if (!entorno_.repository) co_return;
  auto vivo = entorno_.vida.token();
  auto repo = entorno_.repository;
  try {
    co_await repo->removeSticker(mediaUrl);
  } catch (...) {
    debugLog("[stickers] ", "no pude quitarlo: " + textoDelError(std::current_exception()));
    co_return;
  }
  // Unlike the favourite mark, a removal shows only after the server has accepted it and the list
  // has been reloaded; a failure leaves everything in place.
  if (vivo) co_await loadStickers(true);
}

bool ColeccionDeStickers::tengoSticker(const std::optional<std::string>& mediaUrl) const {
  return mediaUrl && std::find(misStickers_.begin(), misStickers_.end(), *mediaUrl) != misStickers_.end();
}

bool ColeccionDeStickers::esStickerFavorito(const std::optional<std::string>& mediaUrl) const {
  return mediaUrl && favoritos_.contains(*mediaUrl);
}

bool ColeccionDeStickers::esStickerAnimado(const std::string& mediaUrl) const {
  // The ending also covers paths the server has not marked or that are outside the collection:
  // "a/B.GIF" counts as animated because its last four characters are compared in lower case.
  return animados_.contains(mediaUrl) || terminaEnGif(mediaUrl);
}

std::vector<std::string> ColeccionDeStickers::stickersFavoritos() const {
  std::vector<std::string> favoritos;
  // Walking misStickers_ gives the favourites in collection order, whereas the set would give them
  // sorted by path.
  for (const std::string& ruta : misStickers_) {
    if (favoritos_.contains(ruta)) favoritos.push_back(ruta);
  }
  return favoritos;
}

}  // namespace zavilo
