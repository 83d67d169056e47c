/*
 * Filters, sorts and labels what the pickers show, working directly on JSON maps. A typed text
 * first becomes a lower-cased query, and the matching functions lower-case only the map's side, so
 * they rely on that step having been done. Lists of chats are filtered as pointers into the
 * caller's maps, whereas shareable contacts are copied. The fingerprints let a picker compare two
 * states of its rows without keeping the maps themselves.
 */
#include "features/workspace/presentation/selectores/filtros.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo::selectores {
namespace {

std::string sinEspacios(std::string_view texto) {
  std::string limpio;
  for (std::size_t i = 0; i < texto.size();) {
    // whiteSpaceAt gives the length in bytes of the white space at this position, or 0 when there
    // is none, so wide spaces are skipped whole. Other bytes are copied one by one, which keeps
    // multi-byte characters intact.
    if (const std::size_t largo = whiteSpaceAt(texto, i)) {
      i += largo;
      continue;
    }
    limpio.push_back(texto[i++]);
  }
  return limpio;
}

bool contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

// Counts UTF-8 characters by leaving out continuation bytes, those of the form 10xxxxxx: "ñu" is
// three bytes but two characters.
std::size_t caracteres(std::string_view texto) {
  return static_cast<std::size_t>(
      std::count_if(texto.begin(), texto.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// The spaces are kept, so "ana " matches only names with a space after "ana".
std::string consultaSinRecortar(std::string_view texto) { return enMinusculas(texto); }
std::string consultaRecortada(std::string_view texto) { return enMinusculas(trim(texto)); }

bool nombreContiene(const Json& mapa, std::string_view consulta) {
  return consulta.empty() || contiene(enMinusculas(json::text(mapa, "name")), consulta);
}

// The result points at the caller's maps and must not outlive them. No entry of chats may be null,
// since each is dereferenced without a check.
std::vector<const Json*> chatsParaReenviar(const std::vector<const Json*>& chats,
                                           const std::optional<std::string>& excluido, std::string_view consulta) {
  std::vector<const Json*> visibles;
  for (const Json* chat : chats) {
    if (excluido && idDe(*chat) == *excluido) continue;
    if (nombreContiene(*chat, consulta)) visibles.push_back(chat);
  }
  return visibles;
}

std::string textoDeReenvio(std::size_t elegidos) {
  if (elegidos == 0) return "Elegí uno o más chats";
  return "Enviar a " + std::to_string(elegidos) + (elegidos == 1 ? " chat" : " chats");
}

std::vector<Json> compartibles(const std::vector<Json>& contactos) {
  std::vector<Json> copias;
  for (const Json& contacto : contactos) {
    if (trim(json::text(contacto, "name")).empty() || json::text(contacto, "isAgent") == "true") continue;
    copias.push_back(contacto);
  }
  // Contacts whose lower-cased names are equal keep their incoming order. UTF-16 order differs
  // from plain byte order for characters beyond U+FFFF: their surrogates sort before U+E000 to
  // U+FFFF.
  std::stable_sort(copias.begin(), copias.end(), [](const Json& a, const Json& b) {
    return utf16::aUtf16(enMinusculas(json::text(a, "name"))) < utf16::aUtf16(enMinusculas(json::text(b, "name")));
  });
  return copias;
}

bool coincide(const Json& contacto, std::string_view consulta) {
  if (consulta.empty()) return true;
  // The "@" is dropped only for the user name: "@ana" finds the user name "ana", but a name would
  // have to contain "@ana" itself. For phones the query "55 12" finds one stored as "5 512", as
  // both become "5512".
  const std::string_view sinArroba = consulta.starts_with('@') ? consulta.substr(1) : consulta;
  return contiene(enMinusculas(json::text(contacto, "name")), consulta) ||
         contiene(enMinusculas(json::text(contacto, "username")), sinArroba) ||
         contiene(sinEspacios(json::text(contacto, "phone")), sinEspacios(consulta));
}

// Two contacts without an id that share a name also share this key, so alternar treats them as one
// choice.
std::string claveDeContacto(const Json& contacto) {
  if (auto id = json::optionalText(contacto, "id")) return *id;
  return json::text(contacto, "name");
}

std::string textoDeEnvioDeContactos(std::size_t elegidos) {
  if (elegidos == 0) return "Elegí uno o más contactos";
  if (elegidos == 1) return "Enviar contacto";
  return "Enviar " + std::to_string(elegidos) + " contactos";
}

std::string idDe(const Json& mapa) { return json::text(mapa, "id"); }

// The returned pointers refer to elements of mapas, so the vector must stay alive and not be
// resized while they are in use.
std::vector<const Json*> conNombre(const std::vector<Json>& mapas, std::string_view consulta) {
  std::vector<const Json*> punteros;
  for (const Json& mapa : mapas) punteros.push_back(&mapa);
  return conNombre(punteros, consulta);
}

std::vector<const Json*> conNombre(const std::vector<const Json*>& mapas, std::string_view consulta) {
  std::vector<const Json*> visibles;
  std::copy_if(mapas.begin(), mapas.end(), std::back_inserter(visibles),
               [&](const Json* mapa) { return nombreContiene(*mapa, consulta); });
  return visibles;
}

// The result follows the order of the maps, so a reordered list has a different fingerprint even
// when no field changed.
std::vector<std::string> huellaDe(const std::vector<const Json*>& mapas, std::initializer_list<std::string_view> campos) {
  std::vector<std::string> huella;
  huella.reserve(mapas.size());
  for (const Json* mapa : mapas) {
    std::string fila;
    for (std::string_view campo : campos) {
      const auto valor = mapa->find(campo);
      if (valor != mapa->end()) fila += json::dump(*valor);
      // The separator is added for a missing field too, so "ana" under "name" and the same value
      // under "username" give different rows.
      fila += '\x1f';
    }
    huella.push_back(std::move(fila));
  }
  return huella;
}

// The pointers are needed only during the call, since the returned texts own their contents.
std::vector<std::string> huellaDe(const std::vector<Json>& mapas, std::initializer_list<std::string_view> campos) {
  std::vector<const Json*> punteros;
  for (const Json& mapa : mapas) punteros.push_back(&mapa);
  return huellaDe(punteros, campos);
}

const Json* ultimoConId(const std::vector<const Json*>& chats, const std::optional<std::string>& id) {
  if (!id) return nullptr;
  const Json* encontrado = nullptr;
  // The loop goes on after a match; stopping there would return the first chat with a repeated id
  // instead of the last.
  for (const Json* chat : chats)
    if (idDe(*chat) == *id) encontrado = chat;
  return encontrado;
}

// The minimum is in characters, not bytes, so a lone "ñ", two bytes long, does not start a search.
bool alcanzaParaBuscar(std::string_view texto) { return caracteres(trim(texto)) >= kMinimoParaBuscar; }

std::string nombreParaAbrir(const Json& persona) {
  if (auto nombre = json::optionalText(persona, "name")) return *nombre;
  if (auto usuario = json::optionalText(persona, "username")) return *usuario;
  return "";
}

}  // namespace zavilo::selectores
