#include "core/media/extension_de_archivo.h"

#include <glib.h>

#include <array>
#include <memory>

#include "core/utils/utf16.h"

namespace zavilo {

std::string extensionDeArchivo(std::string_view fileName) {
  const std::string name = utf16::sanearUtf16(trim(fileName));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return {};
  const std::string extension = name.substr(dot + 1);
  std::unique_ptr<gchar, decltype(&g_free)> lower(
      g_utf8_strdown(extension.c_str(), static_cast<gssize>(extension.size())), &g_free);
  return lower ? std::string(lower.get()) : extension;
}

bool esFotoVisible(std::string_view fileName) {
  static constexpr std::array<std::string_view, 6> kFotos{"png", "jpg", "jpeg", "gif", "webp", "bmp"};
  const std::string extension = extensionDeArchivo(fileName);
  for (std::string_view foto : kFotos)
    if (extension == foto) return true;
  return false;
}

}  // namespace zavilo
