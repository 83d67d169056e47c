#include "features/agentes/domain/reglas_de_agentes.h"

#include <algorithm>

#include "core/utils/utf16.h"

namespace zavilo::agentes {
namespace {

bool letraODigito(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::string deUno(std::int64_t n, const std::string& uno, const std::string& varios) {
  return n == 1 ? uno : std::to_string(n) + varios;
}

}  // namespace

std::string etiquetaLimpia(std::string_view texto) { return std::string(trim(texto)); }

bool etiquetaValida(std::string_view texto) {
  const std::string limpia = etiquetaLimpia(texto);
  if (!utf16::isValid(limpia)) return false;
  const std::size_t largo = utf16::length(limpia);
  return largo >= 1 && largo <= kLargoDeEtiqueta;
}

bool codigoCompleto(std::string_view texto) {
  return std::count_if(texto.begin(), texto.end(), letraODigito) == 8;
}

std::string codigoParaEnviar(std::string_view texto) { return std::string(trim(texto)); }

std::int64_t restante(std::int64_t venceEn, std::int64_t ahora) {
  const std::int64_t falta = venceEn - ahora;
  return falta < 1 ? 0 : falta;
}

std::string cuentaRegresiva(std::int64_t restanteMs) {
  if (restanteMs <= 0) return "Venció";
  const std::int64_t s = (restanteMs + 999) / 1000;
  const std::int64_t segundos = s % 60;
  return "Vence en " + std::to_string(s / 60) + ":" + (segundos < 10 ? "0" : "") + std::to_string(segundos);
}

std::string direccionMcp(std::string_view baseUrl) { return std::string(baseUrl) + "/mcp"; }

bool llaveSegura(std::string_view llave) {
  return !llave.empty() && std::all_of(llave.begin(), llave.end(), [](char c) {
    return letraODigito(c) || c == '.' || c == '_' || c == '~' || c == '-';
  });
}

std::optional<std::string> comandoClaudeCode(std::string_view llave, std::string_view baseUrl) {
  if (!llaveSegura(llave)) return std::nullopt;
  return "claude mcp add --transport http zavilo " + direccionMcp(baseUrl) + " --header \"Authorization: Bearer " +
         std::string(llave) + "\"";
}

std::string textoDeChats(const AccesoDelegado& a) {
  const bool escribe = a.puedeEscribir();
  if (a.chatsTodos) {
    return std::string("Leer todos tus ") + (a.chatsDirectos ? "chats" : "grupos") + ", también los nuevos" +
           (escribe ? ", y escribir ahí" : "");
  }
  if (a.chats <= 0) return "Leer chats: ninguno elegido";
  return "Leer " + deUno(a.chats, "1 chat elegido", " chats elegidos") + (escribe ? " y escribir ahí" : "");
}

std::string etiquetaDeChats(const AccesoDelegado& a) {
  if (a.chatsTodos) return "Todos los chats";
  if (a.chats <= 0) return "Sin chats · Elegir";
  return deUno(a.chats, "1 chat", " chats");
}

std::string textoDeUso(const AccesoDelegado& a, Instante ahora, const ZonaHoraria& zona) {
  const std::string uso = a.ultimoUso ? momentoLabel(a.ultimoUso, ahora, {}, zona) : "sin usar todavía";
  return a.clienteHost ? *a.clienteHost + " · " + uso : uso;
}

std::string subtituloDeFila(const AccesoDelegado& a, Instante ahora, const ZonaHoraria& zona) {
  std::string texto = a.estadoLegible();
  if (a.clienteHost) texto += " desde " + *a.clienteHost;
  texto += " · " + a.permisoLegible();
  texto += " · Último uso: " + (a.ultimoUso ? momentoLabel(a.ultimoUso, ahora, {}, zona) : std::string("Nunca"));
  return texto;
}

std::string ejemploDeFirma(std::string_view nombreDelUsuario) {
  return "«" + (nombreDelUsuario.empty() ? std::string("Tu nombre") : std::string(nombreDelUsuario)) + " (Claude)»";
}

std::string avisoDeChatsElegidos(std::int64_t cantidad) {
  if (cantidad <= 0) return "No lee ningún chat";
  return "Lee " + deUno(cantidad, "1 chat", " chats");
}

bool esAvisoDeError(std::string_view texto) { return texto.rfind("No se pudo", 0) == 0; }

}  // namespace zavilo::agentes
