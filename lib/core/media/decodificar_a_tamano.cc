#include "core/media/decodificar_a_tamano.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/media/trabajador_de_imagenes.h"

namespace zavilo {
namespace {

// The bytes go to the decoder in slices, so a refused picture stops once its
// header is read, not after all its bytes. A reader decodes what a slice
// holds past the header, so a pass for the header alone takes small ones.
constexpr std::size_t kTajada = 64 * 1024;
constexpr std::size_t kTajadaDeCabecera = 4 * 1024;

// Orientations 5 to 8 turn the picture on its side: its width is the stored height.
bool deLado(int orientacion) { return orientacion >= 5 && orientacion <= 8; }

std::int64_t pixelesDe(std::int64_t ancho, std::int64_t alto) { return ancho * alto; }

// One pass of the decoder over the bytes: what it is asked, what it found.
struct Lectura {
  std::optional<int> ancho;  // the upright box; none: its own size
  std::optional<int> alto;
  std::optional<int> maxLado;
  int orientacion = 1;       // known before the pass, to place the box
  bool soloCabecera = false;  // stop once the size and orientation are known
  bool sinReescalar = false;  // keep the size the reader makes on its own

  int anchoGuardado = 0, altoGuardado = 0;  // as stored, before the orientation
  int orientacionLeida = 1;
  bool rechazada = false;
  bool reducida = false;
  bool preparada = false;
};

bool esJpeg(GdkPixbufLoader* loader) {
  GdkPixbufFormat* formato = gdk_pixbuf_loader_get_format(loader);
  if (!formato) return false;
  // The name is a copy of its own.
  gchar* nombre = gdk_pixbuf_format_get_name(formato);
  const bool jpeg = std::strcmp(nombre, "jpeg") == 0;
  g_free(nombre);
  return jpeg;
}

// The size to ask the reader for, as stored; none keeps its own.
std::optional<TamanoDeImagen> objetivoGuardado(const Lectura& l, bool jpeg) {
  const int w = l.anchoGuardado, h = l.altoGuardado;
  // The reader of a JPEG makes its picture at 1/8 first, which is all a header needs.
  if (l.soloCabecera) {
    if (!jpeg) return std::nullopt;
    return TamanoDeImagen{std::max(1, (h + 7) / 8), std::max(1, (w + 7) / 8)};
  }
  std::optional<TamanoDeImagen> objetivo;
  if (l.ancho) {
    const bool girar = deLado(l.orientacion);
    if (auto derecho = tamanoObjetivo(girar ? h : w, girar ? w : h, *l.ancho, l.alto))
      objetivo = girar ? TamanoDeImagen{derecho->ancho, derecho->alto} : *derecho;
  }
  const std::int64_t pixeles = objetivo ? pixelesDe(objetivo->ancho, objetivo->alto) : pixelesDe(w, h);
  // Only a JPEG gets here past the bound: its reader halves it exactly.
  if (pixeles > kPixelesMaximos) objetivo = TamanoDeImagen{(h + 1) / 2, (w + 1) / 2};
  if (!l.sinReescalar || !objetivo) return objetivo;
  if (!jpeg) return std::nullopt;
  // The smallest of the JPEG reader's own sizes (1/2, 1/4, 1/8) that covers
  // the target, or falls short of it by a tenth at most (scaled up that
  // little it looks the same, and the reader does a quarter of the work).
  // Asked for exactly, it is not scaled again.
  for (int d : {8, 4, 2}) {
    const TamanoDeImagen propio{(h + d - 1) / d, (w + d - 1) / d};
    if (propio.ancho * 10 >= objetivo->ancho * 9 && propio.alto * 10 >= objetivo->alto * 9) return propio;
  }
  return std::nullopt;
}

void alConocerTamano(GdkPixbufLoader* loader, int ancho, int alto, gpointer data) {
  auto* l = static_cast<Lectura*>(data);
  l->anchoGuardado = ancho;
  l->altoGuardado = alto;
  const bool jpeg = esJpeg(loader);
  const bool demasiado = ancho < 1 || alto < 1 ||
                         pixelesDe(ancho, alto) > (jpeg ? kPixelesMaximosDeJpeg : kPixelesMaximos) ||
                         (l->maxLado && std::max(ancho, alto) > *l->maxLado);
  // A reader that made its picture before telling the size cannot be
  // stopped any more; its picture is dropped.
  const bool yaHecha = gdk_pixbuf_loader_get_pixbuf(loader) != nullptr;
  if (demasiado) {
    l->rechazada = true;
    // A zero size makes the reader give up before it makes a pixel.
    if (!yaHecha) gdk_pixbuf_loader_set_size(loader, 0, 0);
    return;
  }
  if (yaHecha) return;
  if (auto objetivo = objetivoGuardado(*l, jpeg)) {
    gdk_pixbuf_loader_set_size(loader, objetivo->ancho, objetivo->alto);
    l->reducida = !l->soloCabecera;
  }
}

void alPreparar(GdkPixbufLoader* loader, gpointer data) {
  auto* l = static_cast<Lectura*>(data);
  l->preparada = true;
  GdkPixbuf* cuadro = gdk_pixbuf_loader_get_pixbuf(loader);
  const char* orientacion = cuadro ? gdk_pixbuf_get_option(cuadro, "orientation") : nullptr;
  if (orientacion) l->orientacionLeida = std::atoi(orientacion);
}

// Runs the decoder over the bytes; the loader, closed, or null when the pass
// failed or refused the picture.
GObjectPtr<GdkPixbufLoader> leer(std::span<const std::uint8_t> bytes, Lectura& l) {
  if (bytes.empty()) return nullptr;
  auto loader = adoptGObject(gdk_pixbuf_loader_new());
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(alConocerTamano), &l);
  g_signal_connect(loader.get(), "area-prepared", G_CALLBACK(alPreparar), &l);
  GError* error = nullptr;
  bool escrito = true;
  const std::size_t tajada = l.soloCabecera ? kTajadaDeCabecera : kTajada;
  for (std::size_t desde = 0; desde < bytes.size(); desde += tajada) {
    if (!escrito || l.rechazada || (l.soloCabecera && l.preparada)) break;
    escrito = gdk_pixbuf_loader_write(loader.get(), bytes.data() + desde, std::min(tajada, bytes.size() - desde),
                                      &error);
  }
  g_clear_error(&error);
  // Closed on every path; after a header alone the close reports the bytes
  // left unread, which is expected.
  const bool cerrado = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (l.rechazada) return nullptr;
  if (l.soloCabecera) return l.preparada && l.anchoGuardado > 0 ? std::move(loader) : nullptr;
  if (!escrito || !cerrado || !gdk_pixbuf_loader_get_pixbuf(loader.get())) return nullptr;
  return loader;
}

struct Cabecera {
  int ancho = 0, alto = 0;  // upright
  int orientacion = 1;
};

std::optional<Cabecera> leerCabecera(std::span<const std::uint8_t> bytes) {
  Lectura l;
  l.soloCabecera = true;
  if (!leer(bytes, l)) return std::nullopt;
  const bool girar = deLado(l.orientacionLeida);
  return Cabecera{girar ? l.altoGuardado : l.anchoGuardado, girar ? l.anchoGuardado : l.altoGuardado,
                  l.orientacionLeida};
}

// The first frame as `l` asks, upright.
std::optional<ImagenDecodificada> decodificar(std::span<const std::uint8_t> bytes, Lectura l) {
  // A box that is not square is placed upright only once the orientation is
  // known, which the header tells; a square box fits either way.
  if (l.ancho && (!l.alto || *l.alto != *l.ancho)) {
    auto cabecera = leerCabecera(bytes);
    if (!cabecera) return std::nullopt;
    l.orientacion = cabecera->orientacion;
  }
  auto loader = leer(bytes, l);
  if (!loader) return std::nullopt;
  GdkPixbuf* cuadro = gdk_pixbuf_loader_get_pixbuf(loader.get());
  ImagenDecodificada d;
  d.imagen = adoptGObject(gdk_pixbuf_apply_embedded_orientation(cuadro));
  if (!d.imagen) return std::nullopt;
  const bool girar = deLado(l.orientacionLeida);
  d.original = {static_cast<double>(girar ? l.altoGuardado : l.anchoGuardado),
                static_cast<double>(girar ? l.anchoGuardado : l.altoGuardado)};
  d.reducida = l.reducida;
  d.girada = l.orientacionLeida != 1;
  GdkPixbufAnimation* animacion = gdk_pixbuf_loader_get_animation(loader.get());
  d.animada = animacion && !gdk_pixbuf_animation_is_static_image(animacion);
  if (d.animada) d.animacion = retainGObject(animacion);
  return d;
}

// INT_MAX wide asks for the picture's own size: no box.
Lectura pedido(int ancho, std::optional<int> alto) {
  Lectura l;
  if (ancho < INT_MAX) l.ancho = ancho;
  l.alto = alto;
  return l;
}

}  // namespace

std::optional<ImagenDecodificada> decodificarATamano(std::span<const std::uint8_t> bytes, int ancho,
                                                     std::optional<int> alto, std::optional<int> maxLado) {
  Lectura l = pedido(ancho, alto);
  l.maxLado = maxLado;
  return decodificar(bytes, l);
}

std::optional<ImagenDecodificada> decodificarCercaDe(std::span<const std::uint8_t> bytes, int ancho,
                                                     std::optional<int> alto) {
  Lectura l = pedido(ancho, alto);
  l.sinReescalar = true;
  return decodificar(bytes, l);
}

Task<std::optional<ImagenDecodificada>> decodificarEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                                  std::optional<int> alto) {
  return trabajadorDeImagenes().run(
      [bytes = std::move(bytes), ancho, alto] { return decodificarATamano(bytes, ancho, alto); });
}

Task<GObjectPtr<GdkPixbuf>> decodificarATamanoEnSegundoPlano(std::vector<std::uint8_t> bytes, int ancho,
                                                             std::optional<int> alto) {
  auto decodificada = co_await decodificarEnSegundoPlano(std::move(bytes), ancho, alto);
  co_return decodificada ? std::move(decodificada->imagen) : GObjectPtr<GdkPixbuf>();
}

std::optional<TamanoOriginal> tamanoDerecho(std::span<const std::uint8_t> bytes) {
  auto cabecera = leerCabecera(bytes);
  if (!cabecera) return std::nullopt;
  return TamanoOriginal{static_cast<double>(cabecera->ancho), static_cast<double>(cabecera->alto)};
}

}  // namespace zavilo
