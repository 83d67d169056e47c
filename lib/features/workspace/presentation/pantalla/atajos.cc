/*
 * Turns a key event into a shortcut by a chain of early returns, so the order of the tests decides
 * which keys repeat and what Shift changes. Ctrl is required throughout, and Alt or a key release
 * rules a shortcut out. chatVecino does the wrap-around step for the next and previous chat, and
 * listaDeAtajos is separate text that must be kept in step with atajoDe by hand.
 */
#include "features/workspace/presentation/pantalla/atajos.h"

#include <algorithm>

namespace zavilo::pantalla {

std::optional<AtajoElegido> atajoDe(const EventoDeTecla& evento, bool alt, bool shift, bool control) {
  if (evento.soltada || !control || alt) return std::nullopt;
  switch (evento.tecla) {
    case Tecla::tab:
      return shift ? Atajo::chatAnterior : Atajo::chatSiguiente;
    case Tecla::avancePagina:
      return Atajo::chatSiguiente;
    case Tecla::retrocesoPagina:
      return Atajo::chatAnterior;
    case Tecla::escape:
      return std::nullopt;
    case Tecla::otra:
      break;
  }
  // Tab and the page keys have returned by now, so holding them keeps moving through the chats;
  // the shortcuts below act once per press.
  if (evento.repeticion) return std::nullopt;
  // "/" is a shifted key on many layouts, so Shift does not hide it.
  if (evento.caracter == U'/') return Atajo::verAtajos;
  // With Shift only M is left, so Ctrl + Shift + N does not open a new chat.
  if (shift) return evento.caracter == U'm' ? std::optional<AtajoElegido>(Atajo::silenciar) : std::nullopt;
  switch (evento.caracter) {
    case U'n':
      return Atajo::nuevoChat;
    case U'f':
      return Atajo::buscarChat;
    case U'k':
      return Atajo::cambiarTablero;
    default:
      break;
  }
  // The digit's distance from '0' is the position: '3' gives 3. '0' itself is no shortcut.
  if (evento.caracter >= U'1' && evento.caracter <= U'9') return AtajoAChat{static_cast<int>(evento.caracter - U'0')};
  return std::nullopt;
}

std::optional<std::string> chatVecino(const std::vector<std::string>& ids, const std::optional<std::string>& id,
                                      int paso) {
  if (ids.empty()) return std::nullopt;
  const auto donde = id ? std::find(ids.begin(), ids.end(), *id) : ids.end();
  if (donde == ids.end()) return paso < 1 ? ids.back() : ids.front();
  const auto n = static_cast<long>(ids.size());
  // The remainder of a negative number is negative in C++, so n is added before the second
  // remainder: with 3 chats, from index 0 by -1, -1 becomes 2, the last chat.
  const long siguiente = ((donde - ids.begin() + paso) % n + n) % n;
  return ids[static_cast<std::size_t>(siguiente)];
}

const std::vector<std::pair<std::string, std::string>>& listaDeAtajos() {
  static const std::vector<std::pair<std::string, std::string>> lista = [] {
    const std::string ctrl = teclaPrincipal;
    return std::vector<std::pair<std::string, std::string>>{
        {ctrl + " + N", "Nuevo chat"},
        {ctrl + " + F", "Buscar un chat"},
        {ctrl + " + Tab", "Chat siguiente"},
        {ctrl + " + Shift + Tab", "Chat anterior"},
        {ctrl + " + 1 … 9", "Abrir el chat en esa posición"},
        {ctrl + " + Shift + M", "Silenciar o reactivar el chat abierto"},
        {ctrl + " + K", "Cambiar de tablero"},
        {"Esc", "Cerrar lo que esté abierto"},
        {"Enter", "Enviar el mensaje"},
        {"Shift + Enter", "Salto de línea"},
        {ctrl + " + /", "Ver estos atajos"},
    };
  }();
  return lista;
}

}  // namespace zavilo::pantalla
