#include "core/carga/biblioteca_diferida.h"

#include <array>
#include <exception>
#include <utility>

#include "core/media/documento_pdf.h"

namespace zavilo {

Task<> BibliotecaDiferida::cargar() {
  Completion<> fin;
  if (cargada_) {
    fin.resolve();
    return fin.task();
  }
  esperando_.push_back(fin);
  if (!cargando_) {
    cargando_ = true;
    spawn(ejecutar(), "[carga] ");
  }
  return fin.task();
}

Task<> BibliotecaDiferida::ejecutar() {
  std::exception_ptr fallo;
  try {
    co_await cargador_();
  } catch (...) {
    fallo = std::current_exception();
  }
  // The load is over before anyone hears of it, so a waiter that retries at
  // once starts a new one.
  cargando_ = false;
  cargada_ = !fallo;
  for (const Completion<>& fin : std::exchange(esperando_, {})) {
    if (fallo) fin.reject(fallo);
    else fin.resolve();
  }
}

namespace {

Task<> yaPresente() { co_return; }

// poppler and what it brings are a library of their own, loaded on the worker
// that uses them.
Task<> cargarMotorPdf() { co_await trabajadorDePdf().run([] { motorPdf(); }); }

std::array<BibliotecaDiferida*, 8>& todas() {
  static std::array<BibliotecaDiferida*, 8> lista{
      &bibSelectorDeEmojis(), &bibReproductorDeVideo(), &bibLectorDeQr(), &bibEditorDeImagen(),
      &bibVistaPreviaDeVideo(), &bibStickerImage(),     &bibAvatarSvg(),  &bibVisorPdf()};
  return lista;
}

Task<> precargar(BibliotecaDiferida& biblioteca) {
  try {
    co_await biblioteca.cargar();
  } catch (...) {
  }
}

}  // namespace

#define ZAVILO_BIBLIOTECA(nombre, cargador)           \
  BibliotecaDiferida& nombre() {                      \
    static BibliotecaDiferida biblioteca(cargador);   \
    return biblioteca;                                \
  }
ZAVILO_BIBLIOTECA(bibSelectorDeEmojis, yaPresente)
ZAVILO_BIBLIOTECA(bibReproductorDeVideo, yaPresente)
ZAVILO_BIBLIOTECA(bibLectorDeQr, yaPresente)
ZAVILO_BIBLIOTECA(bibEditorDeImagen, yaPresente)
ZAVILO_BIBLIOTECA(bibVistaPreviaDeVideo, yaPresente)
ZAVILO_BIBLIOTECA(bibStickerImage, yaPresente)
ZAVILO_BIBLIOTECA(bibAvatarSvg, yaPresente)
ZAVILO_BIBLIOTECA(bibVisorPdf, cargarMotorPdf)
#undef ZAVILO_BIBLIOTECA

void precargarBibliotecasDiferidas() {
  for (BibliotecaDiferida* biblioteca : todas()) spawn(precargar(*biblioteca), "[carga] ");
}

}  // namespace zavilo
