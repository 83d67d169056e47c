#pragma once
// The poppler side of the PDF viewer, as a table of functions that its own
// library (libzavilo_pdf.so) hands over when it is loaded: the program starts
// without poppler and the libraries poppler brings (nss, lcms, tiff, ...),
// and loads them on the PDF worker with the first document or the preload.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

namespace zavilo {

// A page's size in PDF points (1/72 inch), which the viewer shows as pixels at zoom 1.
struct TamanoDePagina {
  double ancho = 0;
  double alto = 0;
};

// What the PDF library does; every call belongs to the PDF worker.
struct MotorPdf {
  // Opens a copy of the bytes and fills the page sizes; null, with `error`
  // set, when poppler cannot read them.
  void* (*abrir)(const std::uint8_t* bytes, std::size_t tamano, std::vector<TamanoDePagina>& paginas,
                 std::string& error);
  // Draws page `indice` on `cr` at the scale `cr` already has.
  void (*dibujar)(void* documento, int indice, cairo_t* cr);
  void (*cerrar)(void* documento);
};

// The name the PDF library gives its table under (C linkage, no arguments).
inline constexpr const char* kEntradaDelMotorPdf = "zavilo_motor_pdf";
using EntradaDelMotorPdf = const MotorPdf* (*)();

// Loads the library beside this one the first time, from any thread; throws
// std::runtime_error when it is missing or wrong, and loads again next time.
const MotorPdf& motorPdf();

}  // namespace zavilo
