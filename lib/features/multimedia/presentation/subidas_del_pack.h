#pragma once
// The address each built-in pack sticker got when it was first sent, so that
// sending it again reuses it instead of uploading a new copy each time. An
// address is reused only while it is still in the user's collection.

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zavilo {

class SubidasDelPack {
 public:
  using EnLaColeccion = std::function<bool(const std::string& url)>;

  // The address uploaded for `nombre` when `enLaColeccion` still has it.
  std::optional<std::string> direccion(const std::string& nombre, const EnLaColeccion& enLaColeccion) const;
  void recordar(const std::string& nombre, std::string url);

  // The one memory of the application's run.
  static SubidasDelPack& compartidas();

 private:
  std::map<std::string, std::string> direcciones_;
};

}  // namespace zavilo
