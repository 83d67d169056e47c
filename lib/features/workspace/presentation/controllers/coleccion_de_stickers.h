#pragma once
// The user's sticker collection as last loaded from the server: its media
// paths in the server's order, the favourites and the animated ones; made
// from a picture, adopted from a message, marked favourite (shown at once,
// undone when refused) and removed. The workspace controller owns it and
// hands it out through `stickers()`; nothing changes in the demo workspace.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/runtime/alive.h"
#include "core/runtime/task.h"
#include "features/workspace/presentation/controllers/fabrica_de_stickers.h"

namespace zavilo {

class EjecutorDeAcciones;
class WorkspaceRepository;

class ColeccionDeStickers {
 public:
  // What the collection needs of the workspace around it; the references
  // outlive this object.
  struct Entorno {
    // Server access; none in the demo workspace.
    std::shared_ptr<WorkspaceRepository> repository;
    // The workspace's life, its full notification and its action runner.
    const Alive& vida;
    std::function<void()> avisar;
    EjecutorDeAcciones& acciones;
    // Makes stickers from pictures; none makes none.
    std::shared_ptr<FabricaDeStickers> fabrica;
  };

  explicit ColeccionDeStickers(Entorno entorno);
  ColeccionDeStickers(const ColeccionDeStickers&) = delete;
  ColeccionDeStickers& operator=(const ColeccionDeStickers&) = delete;

  Task<> loadStickers(bool forzar = false);
  // The new sticker's media path, or none.
  Task<std::optional<std::string>> uploadSticker(std::vector<std::uint8_t> bytes,
                                                 std::optional<RecorteDeSticker> recorte = std::nullopt);
  Task<bool> adoptSticker(std::string mediaUrl);
  // Shown at once, undone when refused.
  Task<bool> marcarStickerFavorito(std::string mediaUrl, bool favorito);
  Task<> removeSticker(std::string mediaUrl);

  const std::vector<std::string>& misStickers() const { return misStickers_; }
  bool stickersCargados() const { return cargados_; }
  bool tengoSticker(const std::optional<std::string>& mediaUrl) const;
  bool esStickerFavorito(const std::optional<std::string>& mediaUrl) const;
  // Marked animated by the server, or a GIF by its name.
  bool esStickerAnimado(const std::string& mediaUrl) const;
  // The favourites in the collection's order.
  std::vector<std::string> stickersFavoritos() const;

 private:
  Entorno entorno_;
  // The collection as last loaded, and whether it was.
  std::vector<std::string> misStickers_;
  std::set<std::string> favoritos_;
  std::set<std::string> animados_;
  bool cargados_ = false;
};

}  // namespace zavilo
