// The chat wallpapers kept on this device: one chat's own, or one for every
// chat, and a picture uploaded to be one.

#include <utility>

#include "features/workspace/data/workspace_repository.h"
#include "features/workspace/presentation/controllers/fallos_de_accion.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {

namespace {

// Wallpapers live in one map, keyed by chat id or by this key for the one shared by every chat.
// Changes reach memory and the listeners before the shared or single entry is stored, without
// waiting for the disk. An uploaded picture takes the same path once its URL is known.
constexpr const char* kTodosLosChats = "*";

}  // namespace

void WorkspaceController::setChatWallpaper(const std::string& chatId, bool paraTodos, std::optional<Json> wallpaper) {
  const std::string clave = paraTodos ? kTodosLosChats : chatId;
  if (wallpaper) {
    _wallpapers[clave] = *wallpaper;
  } else {
    // Together with paraTodos, no wallpaper clears the shared one and, in the loop below, each
    // chat's own.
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
      // Must come before the erase, which invalidates the iterator that supplies the key.
      _guardarSinEsperar(localStore->setWallpaper(it->first, std::nullopt));
      it = _wallpapers.erase(it);
    }
  }
  notifyListeners();
  _guardarSinEsperar(localStore->setWallpaper(clave, std::move(wallpaper)));
}

Task<std::optional<std::string>> WorkspaceController::pickWallpaperImage(std::string chatId, bool paraTodos) {
  if (!conectado() || !_elector) co_return std::nullopt;
  auto elector = _elector;
  auto vivo = _alive.token();
  std::optional<ArchivoElegido> elegido =
      co_await elector->elegirImagen({OrigenDeImagen::galeria, 1440, std::nullopt, 85});
  // The controller may have gone while the picker was open, so this is checked before any member
  // is used again.
  if (!vivo || !elegido || !elegido->ruta) co_return std::nullopt;
  PedidoDeAccion<std::string> pedido;
  pedido.pedir = [repo = repository, ruta = *elegido->ruta, nombre = elegido->nombre] {
    return repo->uploadFile(ruta, nombre);
  };
  // Nothing changes until the upload succeeds, so no undo is needed.
  pedido.alConfirmar = [this, chatId, paraTodos](std::string url) {
    setChatWallpaper(chatId, paraTodos, Json{{"type", "image"}, {"value", std::move(url)}});
  };
  pedido.siFalla("[fondos] ", "no pude subir el fondo", "No se pudo subir el fondo", Redaccion::delServidor);
  co_return co_await _acciones.primeroElServidor(std::move(pedido), "");
}

std::optional<Json> WorkspaceController::wallpaperFor(const std::string& chatId) const {
  // A chat's own wallpaper wins over the shared one.
  if (auto propio = _wallpapers.find(chatId); propio != _wallpapers.end()) return propio->second;
  if (auto todos = _wallpapers.find(kTodosLosChats); todos != _wallpapers.end()) return todos->second;
  return std::nullopt;
}

std::string WorkspaceController::chatWallpaperType() const {
  auto todos = _wallpapers.find(kTodosLosChats);
  if (todos == _wallpapers.end()) return "predeterminado";
  // Any type but a colour, such as an uploaded image, counts as custom; a colour answers its own
  // value.
  if (json::text(todos->second, "type") != "color") return "personalizado";
  auto valor = json::optionalText(todos->second, "value");
  return valor ? *valor : "predeterminado";
}

}  // namespace zavilo
