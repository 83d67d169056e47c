/*
 * Keeps a list of marks over a picture and turns pointer, text and key input into changes to it,
 * with undo and redo. A drag runs through alEmpezar, alMover and alTerminar: the press picks the
 * gesture, the moves replace the mark in hand, and the end settles its size. A tap goes through
 * alTocar, which for text returns a request that alResponderTexto applies once answered. An edit
 * saves the history before it touches marcas_; a drag saves it only at the press, so one undo
 * reverts it whole.
 */
#include "core/media/editor_de_marcas.h"

#include <algorithm>
#include <cmath>

#include "core/media/pintar_anotaciones.h"

namespace zavilo {
namespace {

std::string recortado(const std::string& s) {
  const auto inicio = s.find_first_not_of(" \t\r\n");
  if (inicio == std::string::npos) return {};
  const auto fin = s.find_last_not_of(" \t\r\n");
  return s.substr(inicio, fin - inicio + 1);
}

}  // namespace

// On-screen point to fractions of the displayed size: x = 100 on a width of 400 gives 0.25.
Punto EditorDeMarcas::normal(Punto p) const {
  return {p.x / tamanoEnPantalla_.ancho, p.y / tamanoEnPantalla_.alto};
}

std::optional<std::size_t> EditorDeMarcas::marcaEn(Punto p) const {
  // Goes from the last mark to the first, so where marks overlap the newest one is hit.
  for (std::size_t i = marcas_.size(); i-- > 0;) {
    if (tocaAnotacion(marcas_[i], p, tamanoEnPantalla_)) return i;
  }
  return std::nullopt;
}

bool EditorDeMarcas::enManija(Punto p) {
  if (!elegida_ || *elegida_ >= marcas_.size() || !std::holds_alternative<Figura>(marcas_[*elegida_])) return false;
  const Bordes b = limitesEnPantalla(marcas_[*elegida_], tamanoEnPantalla_);
  const Punto esquinas[4] = {{b.izquierda, b.arriba}, {b.derecha, b.arriba}, {b.izquierda, b.abajo}, {b.derecha, b.abajo}};
  for (int i = 0; i < 4; ++i) {
    if (std::hypot(p.x - esquinas[i].x, p.y - esquinas[i].y) <= kManija) {
      // The corners are listed so that i and 3 - i are opposite: grabbing the top right (1)
      // anchors the bottom left (2), which stays put while resizing.
      ancla_ = normal(esquinas[3 - i]);
      return true;
    }
  }
  return false;
}

// Call before the change. The redo stack is set aside rather than just cleared, so that
// anularHistorial can bring it back if the edit comes to nothing.
void EditorDeMarcas::guardarHistorial() {
  historial_.push_back(marcas_);
  rehacerGuardado_ = porRehacer_;
  porRehacer_.clear();
}

// Takes back the latest guardarHistorial, marks and redo stack together. Only one redo stack is
// set aside, so this cannot be repeated for earlier steps.
void EditorDeMarcas::anularHistorial() {
  if (historial_.empty()) return;
  marcas_ = std::move(historial_.back());
  historial_.pop_back();
  porRehacer_ = rehacerGuardado_;
}

void EditorDeMarcas::reemplazar(std::size_t i, Anotacion a) {
  auto nuevas = marcas_;
  nuevas[i] = std::move(a);
  marcas_ = std::move(nuevas);
}

void EditorDeMarcas::elegirColor(Argb c) {
  color_ = c;
  if (!elegida_ || *elegida_ >= marcas_.size()) return;
  guardarHistorial();
  reemplazar(*elegida_, conColor(marcas_[*elegida_], c));
}

void EditorDeMarcas::borrarElegida() {
  if (!elegida_ || *elegida_ >= marcas_.size()) return;
  guardarHistorial();
  auto nuevas = marcas_;
  nuevas.erase(nuevas.begin() + static_cast<std::ptrdiff_t>(*elegida_));
  marcas_ = std::move(nuevas);
  elegida_.reset();
}

// Undo and redo are one move between the two stacks, in opposite ways.
void EditorDeMarcas::pasarEntre(std::vector<std::vector<Anotacion>>& desde,
                                std::vector<std::vector<Anotacion>>& hacia) {
  // With historial_ holding A, B and C on screen, an undo shows B, leaves A, and puts C up for
  // redo. The selection is dropped because its index may mean another mark in the restored list.
  if (desde.empty()) return;
  hacia.push_back(marcas_);
  marcas_ = std::move(desde.back());
  desde.pop_back();
  elegida_.reset();
}

void EditorDeMarcas::deshacer() { pasarEntre(historial_, porRehacer_); }
void EditorDeMarcas::rehacer() { pasarEntre(porRehacer_, historial_); }

void EditorDeMarcas::alEmpezar(Punto p) {
  ultimoPunto_ = p;
  if (herramienta_ == HerramientaMarca::lapiz) {
    guardarHistorial();
    auto nuevas = marcas_;
    nuevas.push_back(Trazo{colorActual(), {normal(p)}});
    marcas_ = std::move(nuevas);
    elegida_.reset();
    gesto_ = Gesto::dibujando;
    return;
  }
  // Handles come before marks: a press on a corner may also touch the mark, and would otherwise
  // move it instead of resizing it.
  if (enManija(p)) {
    guardarHistorial();
    gesto_ = Gesto::redimensionando;
    return;
  }
  if (auto i = marcaEn(p)) {
    guardarHistorial();
    elegida_ = i;
    gesto_ = Gesto::moviendo;
    return;
  }
  if (herramienta_ == HerramientaMarca::rectangulo || herramienta_ == HerramientaMarca::circulo) {
    ancla_ = normal(p);
    guardarHistorial();
    auto nuevas = marcas_;
    const auto tipo = herramienta_ == HerramientaMarca::rectangulo ? TipoFigura::rectangulo : TipoFigura::circulo;
    // Starts with no size, both corners on the anchor; alMover stretches it from there.
    nuevas.push_back(Figura{colorActual(), tipo, {ancla_.x, ancla_.y, ancla_.x, ancla_.y}});
    marcas_ = std::move(nuevas);
    elegida_ = marcas_.size() - 1;
    gesto_ = Gesto::creando;
  }
}

void EditorDeMarcas::alMover(Punto p) {
  const Punto a = normal(ultimoPunto_), b = normal(p);
  ultimoPunto_ = p;
  // Left unordered during the drag: pulling from 0.5 back to 0.2 gives a left edge of 0.5 and a
  // right one of 0.2.
  const Bordes desdeAncla{ancla_.x, ancla_.y, b.x, b.y};
  switch (gesto_) {
    case Gesto::dibujando:
      reemplazar(marcas_.size() - 1, std::get<Trazo>(marcas_.back()).conPunto(b));
      break;
    case Gesto::creando:
      reemplazar(marcas_.size() - 1, std::get<Figura>(marcas_.back()).conRect(desdeAncla));
      break;
    case Gesto::moviendo:
      reemplazar(*elegida_, movida(marcas_[*elegida_], {b.x - a.x, b.y - a.y}));
      break;
    case Gesto::redimensionando:
      reemplazar(*elegida_, std::get<Figura>(marcas_[*elegida_]).conRect(desdeAncla));
      break;
    case Gesto::ninguno:
      break;
  }
}

void EditorDeMarcas::alTerminar() {
  if (gesto_ == Gesto::creando) {
    const Bordes r = std::get<Figura>(marcas_.back()).rectOrdenado();
    // One side long enough is sufficient, so a flat shape is kept. Otherwise the press leaves
    // neither a mark nor an undo step.
    if (r.ancho() >= kLadoMinimo || r.alto() >= kLadoMinimo) {
      reemplazar(marcas_.size() - 1, std::get<Figura>(marcas_.back()).conRect(r));
    } else {
      anularHistorial();
    }
    elegida_.reset();
  } else if (gesto_ == Gesto::redimensionando) {
    Bordes r = std::get<Figura>(marcas_[*elegida_]).rectOrdenado();
    // A shape resized too small is not discarded but widened to the right and downwards, its left
    // and top edges fixed.
    r.derecha = std::max(r.derecha, r.izquierda + kLadoMinimo);
    r.abajo = std::max(r.abajo, r.arriba + kLadoMinimo);
    reemplazar(*elegida_, std::get<Figura>(marcas_[*elegida_]).conRect(r));
  }
  gesto_ = Gesto::ninguno;
}

std::optional<PedidoDeTexto> EditorDeMarcas::alTocar(Punto p) {
  const auto i = marcaEn(p);
  switch (herramienta_) {
    case HerramientaMarca::texto:
      if (i && std::holds_alternative<TextoAnotado>(marcas_[*i]))
        return PedidoDeTexto{i, std::get<TextoAnotado>(marcas_[*i]).texto, {}};
      return PedidoDeTexto{std::nullopt, "", normal(p)};
    case HerramientaMarca::lapiz: {
      guardarHistorial();
      auto nuevas = marcas_;
      nuevas.push_back(Trazo{colorActual(), {normal(p)}});
      marcas_ = std::move(nuevas);
      return std::nullopt;
    }
    case HerramientaMarca::rectangulo:
    case HerramientaMarca::circulo:
      elegida_ = i;
      return std::nullopt;
  }
  return std::nullopt;
}

void EditorDeMarcas::alResponderTexto(const PedidoDeTexto& pedido, const std::optional<std::string>& respuesta) {
  if (!respuesta) return;
  const std::string texto = recortado(*respuesta);
  if (pedido.indice) {
    const std::size_t i = *pedido.indice;
    // The index dates from the tap, so it is checked again in case the marks changed before the
    // answer came.
    if (i >= marcas_.size() || !std::holds_alternative<TextoAnotado>(marcas_[i])) return;
    guardarHistorial();
    // Clearing the text of an existing mark, or leaving only blanks, deletes it; a new text left
    // blank adds nothing.
    if (texto.empty()) {
      auto nuevas = marcas_;
      nuevas.erase(nuevas.begin() + static_cast<std::ptrdiff_t>(i));
      marcas_ = std::move(nuevas);
      elegida_.reset();
    } else {
      reemplazar(i, std::get<TextoAnotado>(marcas_[i]).conTexto(texto));
      elegida_ = i;
    }
    return;
  }
  if (texto.empty()) return;
  guardarHistorial();
  auto nuevas = marcas_;
  nuevas.push_back(TextoAnotado{colorActual(), texto, pedido.donde});
  marcas_ = std::move(nuevas);
  elegida_.reset();
}

// True when the key was used here; a delete with nothing selected gives false.
bool EditorDeMarcas::alTeclear(TeclaDeEditor t) {
  using Cual = TeclaDeEditor::Cual;
  if (t.cual == Cual::borrar) {
    if (!elegida_) return false;
    borrarElegida();
    return true;
  }
  if ((t.control || t.meta) && t.cual == Cual::z) {
    t.shift ? rehacer() : deshacer();
    return true;
  }
  if (t.control && !t.shift && t.cual == Cual::y) {
    rehacer();
    return true;
  }
  return false;
}

}  // namespace zavilo
