// The user's sticker collection (loaded, made from a picture, adopted,
// favourites, removed) and the chat wallpapers kept on this device.

#include <algorithm>
#include <utility>

#include "core/network/api_exception.h"
#include "core/runtime/debug_log.h"
#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Holds the sticker collection and the chat wallpapers in memory for the screens to read.
// Uploading, adopting and removing a sticker wait for the server and then call loadStickers(true),
// which rebuilds the list and both sets of marks from one answer; a favourite is marked at once
// and undone if the request fails. Wallpapers sit in one map keyed by chat id, with this key for
// the one shared by all chats, and each change is also handed to localStore without waiting.
constexpr const char* kTodosLosChats = "*";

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

// Ignores case, so "gato.GIF" matches, but "gato.gif?v=2" does not. The length check also keeps
// the unsigned subtraction below from wrapping around.
bool terminaEnGif(const std::string& ruta) {
  if (ruta.size() < 4) return false;
  std::string fin = ruta.substr(ruta.size() - 4);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold in non-ASCII paths.
  std::transform(fin.begin(), fin.end(), fin.begin(), [](unsigned char c) { return std::tolower(c); });
  return fin == ".gif";
}

}  // namespace

// Fetches once; later calls return at once unless forzar is set. A failed fetch leaves the old
// collection and _stickersCargados untouched, so a first load that failed is tried again on the
// next call.
Task<> WorkspaceController::loadStickers(bool forzar) {
  if (!conectado() || (_stickersCargados && !forzar)) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  std::vector<Json> lista;
  try {
    lista = co_await repo->stickers();
  } catch (...) {
    debugLog("[stickers] ", "no pude traer la colección: " + textoDelError(std::current_exception()));
    co_return;
  }
  if (!vivo) co_return;
  _misStickers.clear();
  // The server's order is kept, and entries without a path are skipped.
  for (const Json& sticker : lista) {
    std::string ruta = sticker.is_object() ? json::text(sticker, "mediaUrl") : std::string();
    if (!ruta.empty()) _misStickers.push_back(std::move(ruta));
  }
  // Both sets come from the same answer as the list, so marks and collection agree.
  _stickersFavoritos = rutasMarcadas(lista, "favorite");
  _stickersAnimados = rutasMarcadas(lista, "animated");
  _stickersCargados = true;
  notifyListeners();
}

// The factory makes the sticker, its bytes are uploaded, the resulting path is added to the
// collection and the list is reloaded. Offline, an undecodable image, no factory and a failed
// request all give nullopt.
Task<std::optional<std::string>> WorkspaceController::uploadSticker(std::vector<std::uint8_t> bytes,
                                                                   std::optional<RecorteDeSticker> recorte) {
  if (!conectado()) co_return std::nullopt;
  auto vivo = _alive.token();
  // Local copies, because the upload and addSticker go on even if the controller goes away
  // meanwhile; only the reload asks vivo.
  auto repo = repository;
  auto fabrica = _fabricaDeStickers;
  try {
    std::optional<StickerCreado> sticker;
    if (fabrica) sticker = co_await fabrica->crear(std::move(bytes), recorte);
    if (!sticker) {
      debugLog("[stickers] ", "la imagen no se pudo decodificar");
      co_return std::nullopt;
    }
    std::string ruta =
        co_await repo->uploadBytesRelative(std::move(sticker->bytes), sticker->animado ? "sticker.gif" : "sticker.png");
    co_await repo->addSticker(ruta);
    // loadStickers handles a failed fetch itself, so the path is still returned when only the
    // reload fails.
    if (vivo) co_await loadStickers(true);
    co_return ruta;
  } catch (...) {
    debugLog("[stickers] ", "no pude subirlo: " + textoDelError(std::current_exception()));
  }
  co_return std::nullopt;
}

Task<bool> WorkspaceController::adoptSticker(std::string mediaUrl) {
  if (!conectado() || mediaUrl.empty()) co_return false;
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    co_await repo->addSticker(mediaUrl);
  } catch (...) {
    debugLog("[stickers] ", "no pude adoptarlo: " + textoDelError(std::current_exception()));
    co_return false;
  }
  if (vivo) co_await loadStickers(true);
  co_return true;
}

Task<bool> WorkspaceController::marcarStickerFavorito(std::string mediaUrl, bool favorito) {
  if (!conectado() || mediaUrl.empty()) co_return false;
  // Both are saved, since marking a favourite can also add the sticker to the collection.
  const std::set<std::string> favoritosAntes = _stickersFavoritos;
  const std::vector<std::string> misAntes = _misStickers;
  if (favorito) {
    _stickersFavoritos.insert(mediaUrl);
    // A favourite the user did not have yet goes to the front; clearing the mark later leaves it
    // in the collection.
    if (!tengoSticker(mediaUrl)) _misStickers.insert(_misStickers.begin(), mediaUrl);
  } else {
    _stickersFavoritos.erase(mediaUrl);
  }
  notifyListeners();
  PedidoDeAccion<void> pedido;
  pedido.pedir = [repo = repository, mediaUrl, favorito] { return repo->addSticker(mediaUrl, favorito); };
  pedido.deshacer = [this, favoritosAntes, misAntes] {
    _stickersFavoritos = favoritosAntes;
    _misStickers = misAntes;
  };
  pedido.siFalla("[stickers] ", "no pude cambiar el favorito", "");
  co_return !(co_await _acciones.confirmar(std::move(pedido)));
}

// The sticker stays on screen until the server has removed it and the reload brings a list without
// it.
Task<> WorkspaceController::removeSticker(std::string mediaUrl) {
  if (!conectado()) co_return;
  auto vivo = _alive.token();
  auto repo = repository;
  try {
    co_await repo->removeSticker(mediaUrl);
  } catch (...) {
    debugLog("[stickers] ", "no pude quitarlo: " + textoDelError(std::current_exception()));
    co_return;
  }
  if (vivo) co_await loadStickers(true);
}

bool WorkspaceController::tengoSticker(const std::optional<std::string>& mediaUrl) const {
  return mediaUrl && std::find(_misStickers.begin(), _misStickers.end(), *mediaUrl) != _misStickers.end();
}

bool WorkspaceController::esStickerFavorito(const std::optional<std::string>& mediaUrl) const {
  return mediaUrl && _stickersFavoritos.contains(*mediaUrl);
}

// Either sign is enough, so a GIF outside the user's collection is still recognised by its path.
bool WorkspaceController::esStickerAnimado(const std::string& mediaUrl) const {
  return _stickersAnimados.contains(mediaUrl) || terminaEnGif(mediaUrl);
}

// Walks the collection rather than the set, to keep its order: with c, a, b in the collection and
// a and c marked, the result is c, a.
std::vector<std::string> WorkspaceController::stickersFavoritos() const {
  std::vector<std::string> favoritos;
  for (const std::string& ruta : _misStickers) {
    if (_stickersFavoritos.contains(ruta)) favoritos.push_back(ruta);
  }
  return favoritos;
}

// --- wallpapers ---

void WorkspaceController::setChatWallpaper(const std::string& chatId, bool paraTodos, std::optional<Json> wallpaper) {
  // Without a wallpaper the entry under this key is removed instead of set.
  const std::string clave = paraTodos ? kTodosLosChats : chatId;
  if (wallpaper) {
    // Copied, not moved, as the same value is handed to localStore at the end.
    _wallpapers[clave] = *wallpaper;
  } else {
    _wallpapers.erase(clave);
  }
  if (paraTodos) {
    // One wallpaper for every chat replaces each chat's own, here and in
    // the cache, or they would come back at the next start.
    for (auto it = _wallpapers.begin(); it != _wallpapers.end();) {
      if (it->first == clave) {
        ++it;
        continue;
      }
      // Comes before the erase, which invalidates it->first. From "*", "7" and "9" only "*"
      // remains, or nothing if the shared wallpaper was being removed.
      _guardarSinEsperar(localStore->setWallpaper(it->first, std::nullopt));
      it = _wallpapers.erase(it);
    }
  }
  notifyListeners();
  _guardarSinEsperar(localStore->setWallpaper(clave, std::move(wallpaper)));
}

// The wallpaper is set only once the upload has succeeded, so a failure leaves the current one in
// place.
Task<std::optional<std::string>> WorkspaceController::pickWallpaperImage(std::string chatId, bool paraTodos) {
  if (!conectado() || !_elector) co_return std::nullopt;
  auto elector = _elector;
  auto vivo = _alive.token();
  std::optional<ArchivoElegido> elegido =
      co_await elector->elegirImagen({OrigenDeImagen::galeria, 1440, std::nullopt, 85});
  if (!vivo || !elegido || !elegido->ruta) co_return std::nullopt;
  PedidoDeAccion<std::string> pedido;
  pedido.pedir = [repo = repository, ruta = *elegido->ruta, nombre = elegido->nombre] {
    return repo->uploadFile(ruta, nombre);
  };
  pedido.alConfirmar = [this, chatId, paraTodos](std::string url) {
    setChatWallpaper(chatId, paraTodos, Json{{"type", "image"}, {"value", std::move(url)}});
  };
  pedido.siFalla("[fondos] ", "no pude subir el fondo", "No se pudo subir el fondo", Redaccion::delServidor);
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "");
}

std::optional<Json> WorkspaceController::wallpaperFor(const std::string& chatId) const {
  // The chat's own wallpaper wins over the shared one.
  if (auto propio = _wallpapers.find(chatId); propio != _wallpapers.end()) return propio->second;
  if (auto todos = _wallpapers.find(kTodosLosChats); todos != _wallpapers.end()) return todos->second;
  return std::nullopt;
}

// Describes the shared wallpaper only. None gives "predeterminado", an image gives
// "personalizado", and a colour gives its own value, so type "color" with value "azul" returns
// "azul".
std::string WorkspaceController::chatWallpaperType() const {
  auto todos = _wallpapers.find(kTodosLosChats);
  if (todos == _wallpapers.end()) return "predeterminado";
  if (json::text(todos->second, "type") != "color") return "personalizado";
  auto valor = json::optionalText(todos->second, "value");
  return valor ? *valor : "predeterminado";
}

}  // namespace zavilo
