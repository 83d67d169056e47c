#include "features/workspace/domain/models/entrada_de_historial.h"

#include <map>

#include "core/media/extension_de_archivo.h"
#include "features/workspace/domain/models/strict_map_reader.h"

namespace zavilo {
namespace {

bool present(const Json& map, std::string_view key) {
  const Json* value = json::find(map, key);
  return value && !value->is_null();
}

// The text form of the first of two keys that is present, else empty.
std::string textOfFirstPresent(const Json& map, std::string_view key, std::string_view otherwise) {
  return present(map, key) ? textFormOf(map, key) : textFormOf(map, otherwise);
}

}  // namespace

std::optional<AdjuntoDeEntrada> AdjuntoDeEntrada::desdeMapa(const Json& map) {
  StrictMapReader reader(map);
  AdjuntoDeEntrada adjunto;
  adjunto.id = textOfFirstPresent(map, "id", "mediaUrl");
  adjunto.mediaUrl = textFormOf(map, "mediaUrl");
  adjunto.name = textFormOf(map, "name");
  adjunto.type = textFormOf(map, "type", "archivo");
  adjunto.size = reader.integer("size");
  if (!reader.ok()) return std::nullopt;
  return adjunto;
}

Json AdjuntoDeEntrada::comoMapa() const {
  Json out{{"id", id}, {"mediaUrl", mediaUrl}, {"name", name}, {"type", type}};
  if (size) out["size"] = *size;
  return out;
}

bool AdjuntoDeEntrada::esImagen() const {
  if (type == "foto" || type == "captura") return true;
  return type == "archivo" && esFotoVisible(name);
}

std::optional<EntradaDeHistorial> EntradaDeHistorial::desdeMapa(const Json& map) {
  StrictMapReader reader(map);
  EntradaDeHistorial entrada;
  entrada.createdAt = reader.integer("createdAt");
  if (!present(map, "createdAt")) entrada.createdAt = reader.integer("createdAtMs");
  entrada.userName = textOfFirstPresent(map, "userName", "user");
  entrada.details = textFormOf(map, "details");
  entrada.kind = json::text(map, "kind") == "trabajo" ? "trabajo" : "evento";
  entrada.id = present(map, "id") ? textFormOf(map, "id")
                                  : "viejo:" + (entrada.createdAt ? std::to_string(*entrada.createdAt) : "null") +
                                        ":" + entrada.userName + ":" + entrada.details;
  entrada.userId = reader.text("userId");
  entrada.text = textFormOf(map, "text");
  entrada.editedAt = reader.integer("editedAt");
  if (const Json* adjuntos = json::find(map, "adjuntos"); adjuntos && adjuntos->is_array()) {
    for (const Json& item : *adjuntos) {
      if (!item.is_object()) continue;
      auto adjunto = AdjuntoDeEntrada::desdeMapa(item);
      if (!adjunto) return std::nullopt;
      entrada.adjuntos.push_back(std::move(*adjunto));
    }
  }
  entrada.time = textFormOf(map, "time");
  if (!reader.ok()) return std::nullopt;
  return entrada;
}

std::string EntradaDeHistorial::cuerpo() const {
  if (!text.empty()) return text;
  return kind == "trabajo" ? std::string() : details;
}

EntradaDeHistorial EntradaDeHistorial::conTexto(std::string text_, std::int64_t editedAt_) const {
  EntradaDeHistorial out = *this;
  out.text = std::move(text_);
  out.editedAt = editedAt_;
  return out;
}

std::vector<EntradaDeHistorial> juntarHistorial(const std::vector<std::vector<EntradaDeHistorial>>& sources,
                                                const std::set<std::string>& excluded) {
  // Kept entries in the order their ids were first met; that order breaks
  // every tie of the sort below.
  std::vector<EntradaDeHistorial> kept;
  std::map<std::string, std::size_t> positionOf;
  for (const auto& source : sources) {
    for (const EntradaDeHistorial& entrada : source) {
      if (excluded.contains(entrada.id)) continue;
      auto [it, isNew] = positionOf.emplace(entrada.id, kept.size());
      if (isNew) {
        kept.push_back(entrada);
      } else if (entrada.editedAt.value_or(0) > kept[it->second].editedAt.value_or(0)) {
        kept[it->second] = entrada;
      }
    }
  }
  // The rule compares times only when both entries have one, so it is not a
  // strict weak order (A before B by first appearance, B before C likewise,
  // C before A by time) and std::sort may not be given it. An insertion sort
  // applies it pair by pair and gives one well-defined order.
  auto comesBefore = [&](const EntradaDeHistorial& a, const EntradaDeHistorial& b) {
    if (a.createdAt && b.createdAt && *a.createdAt != *b.createdAt) return *a.createdAt > *b.createdAt;
    return positionOf[a.id] < positionOf[b.id];
  };
  for (std::size_t i = 1; i < kept.size(); ++i) {
    EntradaDeHistorial moving = std::move(kept[i]);
    std::size_t j = i;
    for (; j > 0 && comesBefore(moving, kept[j - 1]); --j) kept[j] = std::move(kept[j - 1]);
    kept[j] = std::move(moving);
  }
  return kept;
}

}  // namespace zavilo
