/*
 * Joins a sticker name to the asset folder and picture extension.
 */
#include "features/workspace/data/sticker_pack.h"

namespace zavilo {

std::string rutaDelPack(std::string_view name) {
  std::string path = "assets/stickers/twemoji/";
  path.append(name).append(".png");
  return path;
}

}  // namespace zavilo
