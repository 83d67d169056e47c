#include "features/tareas/domain/actividad_de_tarea.h"

#include <cctype>
#include <set>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

constexpr std::string_view kAdjunto = "adjuntó ";

std::string plural(const std::string& tipo) {
  if (tipo == "archivo") return "archivos";
  if (tipo == "foto") return "fotos";
  if (tipo == "audio") return "audios";
  if (tipo == "captura") return "capturas";
  if (tipo == "video") return "videos";
  return "archivos";
}

}  // namespace

Json entradaDeActividad(const std::string& usuario, std::string detalles) {
  Json entrada = Json::object();
  entrada["user"] = trim(usuario).empty() ? "Vos" : usuario;
  entrada["details"] = std::move(detalles);
  entrada["time"] = "Ahora";
  return entrada;
}

std::optional<std::string> tipoDeAdjunto(const Json& entrada) {
  const std::string detalles = json::text(entrada, "details");
  if (detalles == "adjuntó la foto del mensaje") return "foto";
  if (!detalles.starts_with(kAdjunto)) return std::nullopt;
  std::size_t fin = kAdjunto.size();
  while (fin < detalles.size() &&
         (std::isalnum(static_cast<unsigned char>(detalles[fin])) || detalles[fin] == '_'))
    ++fin;
  if (fin == kAdjunto.size() || fin >= detalles.size() || detalles[fin] != ':') return std::nullopt;
  return detalles.substr(kAdjunto.size(), fin - kAdjunto.size());
}

std::vector<Json> resumirActividad(const std::vector<Json>& entradas) {
  std::vector<Json> resultado;
  for (std::size_t i = 0; i < entradas.size();) {
    const std::optional<std::string> tipo = tipoDeAdjunto(entradas[i]);
    if (!tipo) {
      resultado.push_back(entradas[i++]);
      continue;
    }
    const Json* usuario = json::find(entradas[i], "user");
    std::set<std::string> tipos{*tipo};
    std::size_t fin = i + 1;
    for (; fin < entradas.size(); ++fin) {
      const Json* otro = json::find(entradas[fin], "user");
      const bool mismo = (usuario == nullptr && otro == nullptr) ||
                         (usuario != nullptr && otro != nullptr && json::deepEqual(*usuario, *otro));
      const std::optional<std::string> suyo = tipoDeAdjunto(entradas[fin]);
      if (!mismo || !suyo) break;
      tipos.insert(*suyo);
    }
    const std::size_t cuantas = fin - i;
    if (cuantas == 1) {
      resultado.push_back(entradas[i]);
    } else {
      Json resumen = entradas[i];
      resumen["details"] = std::string(kAdjunto) + std::to_string(cuantas) + " " +
                           (tipos.size() == 1 ? plural(*tipos.begin()) : "archivos");
      resumen["agrupadas"] = cuantas;
      resultado.push_back(std::move(resumen));
    }
    i = fin;
  }
  return resultado;
}

VistaDeActividad vistaDeActividad(const std::vector<Json>& entradas, bool expandida, std::size_t cuantas) {
  VistaDeActividad vista;
  vista.visibles = resumirActividad(entradas);
  const std::size_t total = vista.visibles.size();
  if (total <= cuantas) return vista;
  if (expandida) {
    vista.boton = "Ver menos";
  } else {
    vista.boton = "Ver " + std::to_string(total - cuantas) + " más";
    vista.visibles.resize(cuantas);
  }
  return vista;
}

}  // namespace zavilo
