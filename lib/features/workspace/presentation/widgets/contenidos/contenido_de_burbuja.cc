/*
 * Turns a message into the widgets of its bubble. construirContenido walks the parts that partesDe
 * gives, in order, and calls a builder for those that have a widget; text and footer parts are
 * only flagged for the caller. The picture, video, file and voice-note parts share
 * controlDeEnvioDe for the upload ring or retry button. For photos and stickers, bytes held in the
 * message take priority over its URL, and the options made for the full-size viewer follow the
 * same order.
 */
#include "features/workspace/presentation/widgets/contenidos/contenido_de_burbuja.h"

#include "features/workspace/presentation/widgets/controles_de_envio.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include <cmath>

#include "core/config/api_config.h"
#include "core/media/tamano_de_decodificacion.h"
#include "core/runtime/debug_log.h"
#include "core/utils/links.h"
#include "core/widgets/icono_de_descarga.h"
#include "core/widgets/imagen_de_red.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/workspace/presentation/contenidos/partes_de_burbuja.h"
#include "features/workspace/presentation/widgets/contenidos/cuerpos_estructurados.h"
#include "features/workspace/presentation/widgets/contenidos/foto_de_bytes.h"
#include "features/workspace/presentation/widgets/contenidos/nota_de_voz.h"
#include "features/workspace/presentation/widgets/contenidos/piezas.h"
#include "features/workspace/presentation/widgets/contenidos/tarjeta_de_documento.h"
#include "features/workspace/presentation/widgets/contenidos/vista_previa_de_enlace.h"

namespace zavilo {

using namespace contenidos;

namespace {

constexpr int kAnchoDeFoto = 330;
constexpr int kAltoMaximoDeFoto = 400;

Gtk::Widget& tamano(Gtk::Widget& w, int ancho, int alto) {
  w.set_size_request(ancho, alto);
  return w;
}

std::string textoDe(const Message& m) { return m.sender.empty() ? "Imagen" : "Imagen de " + m.sender; }

Gtk::Widget& fotoDeBytes(const std::vector<std::uint8_t>& bytes, int ancho, int alto, const std::string& texto) {
  return *Gtk::make_managed<FotoDeBytes>(bytes, ancho, alto, texto);
}

Gtk::Widget& imagenDe(const Message& m, const AccionesDeContenido& a) {
  int ancho = kAnchoDeFoto;
  int alto = kAnchoDeFoto;
  if (m.width && m.height && *m.width > 0 && *m.height > 0) {
    // The height follows the picture's proportions at a width of 330: 1000 by 800 gives 264, while
    // 1000 by 2000 would give 660 and is held at 400. Without positive sizes the box starts as a
    // 330 square.
    alto = std::min(kAltoMaximoDeFoto, static_cast<int>(std::lround(ancho * double(*m.height) / double(*m.width))));
  }
  // Narrowed after the height is worked out, so a bubble limit of 200 turns 330 by 264 into 200 by
  // 264.
  ancho = std::min<int>(ancho, static_cast<int>(a.anchoMaximo));
  auto* capa = Gtk::make_managed<Gtk::Overlay>();
  if (m.bytes) {
    capa->add(fotoDeBytes(*m.bytes, ancho, alto, textoDe(m)));
  } else {
    ImagenDeRed::Opciones opciones;
    opciones.url = ApiConfig::mediaUrl(m.mediaUrl).value_or("");
    opciones.almacen = a.fotos ? a.fotos : &MediaCache::fotosDeBurbuja();
    opciones.claveDeCache = "msg_" + m.id;
    opciones.ancho = ancho;
    opciones.alto = alto;
    // Decoding goes by the full 330, not the narrowed width, so the decoded size does not depend
    // on the bubble's limit.
    opciones.anchoDeDecodificacion = anchoDeDecodificacion(kAnchoDeFoto);
    opciones.descripcion = textoDe(m);
    opciones.fundido = Millis(150);
    auto* red = Gtk::make_managed<ImagenDeRed>(std::move(opciones));
    capa->add(*red);
    // A ring while the picture loads; the broken picture when it cannot.
    auto* cargando = Gtk::make_managed<Gtk::Spinner>();
    cargando->set_name("imagen-cargando");
    cargando->set_size_request(24, 24);
    cargando->set_halign(Gtk::ALIGN_CENTER);
    cargando->set_valign(Gtk::ALIGN_CENTER);
    // Keeps a later show_all from revealing the ring, whose visibility follows the load alone. The
    // same holds for the broken picture below.
    cargando->set_no_show_all(true);
    // The picture may already be there, or have failed, before the signals are connected, so the
    // starting state is read from it.
    cargando->set_visible(!red->tieneImagen() && !red->fallo());
    cargando->start();
    auto* rota = Gtk::make_managed<Gtk::Image>();
    rota->set_from_icon_name("image-missing-symbolic", Gtk::ICON_SIZE_DND);
    rota->set_pixel_size(32);
    rota->set_name("imagen-rota");
    rota->get_style_context()->add_class("zc-apagado");
    rota->set_no_show_all(true);
    rota->set_visible(red->fallo());
    capa->add_overlay(*cargando);
    capa->add_overlay(*rota);
    red->signal_lista().connect([cargando] { cargando->hide(); });
    // The id and URL are copied because the failure can come after the message reference has gone;
    // the two captured widgets belong to the same overlay as the picture.
    red->signal_fallo().connect([cargando, rota, id = m.id, url = m.mediaUrl.value_or("")] {
      debugLog("[imagen] ", "no cargó msg=" + id + " url=" + url + " error=sin imagen");
      cargando->hide();
      rota->show();
    });
  }
  if (auto* control = controlDeEnvioDe(m, a, 64, true)) {
    control->set_halign(Gtk::ALIGN_CENTER);
    control->set_valign(Gtk::ALIGN_CENTER);
    capa->add_overlay(*control);
  }
  return zonaTocable(*capa, "burbuja-imagen", textoDe(m), a.onAbrirImagen);
}

Gtk::Widget& videoDe(const Message& m, const AccionesDeContenido& a) {
  auto* capa = Gtk::make_managed<Gtk::Overlay>();
  auto& fondo = fila(0);
  fondo.set_name("fondo-de-video");
  fondo.get_style_context()->add_class("zc-fondo-de-video");
  capa->add(tamano(fondo, 250, 180));
  // An upload or retry control takes the centre; the play icon appears only when there is none.
  Gtk::Widget* centro = controlDeEnvioDe(m, a, 64, true);
  if (!centro) {
    auto* disco = Gtk::make_managed<Gtk::Image>();
    disco->set_from_icon_name("media-playback-start-symbolic", Gtk::ICON_SIZE_DIALOG);
    disco->set_pixel_size(32);
    disco->get_style_context()->add_class("zc-disco");
    centro = disco;
  }
  centro->set_halign(Gtk::ALIGN_CENTER);
  centro->set_valign(Gtk::ALIGN_CENTER);
  capa->add_overlay(*centro);
  capa->set_halign(Gtk::ALIGN_START);
  const bool conUrl = m.mediaUrl && !m.mediaUrl->empty();
  // Without a URL there is nothing to open, so the callback is withheld even when the actions
  // provide one.
  return zonaTocable(*capa, "burbuja-video", "Video", conUrl ? a.onAbrirVideo : nullptr);
}

Gtk::Widget& stickerDe(const Message& m, const AccionesDeContenido& a) {
  const int lado = std::min(90, static_cast<int>(a.anchoMaximo));
  Gtk::Widget* imagen = nullptr;
  if (m.bytes) {
    imagen = &fotoDeBytes(*m.bytes, lado, lado, "Sticker");
  } else if (m.mediaUrl && !m.mediaUrl->empty()) {
    ImagenDeRed::Opciones opciones;
    opciones.url = ApiConfig::mediaUrl(m.mediaUrl).value_or("");
    opciones.almacen = a.iconos ? a.iconos : &MediaCache::iconos();
    // Keyed by URL, unlike the photos' message id, so one sticker sent in several messages shares
    // a key.
    opciones.claveDeCache = "stk_" + *m.mediaUrl;
    opciones.ancho = lado;
    opciones.alto = lado;
    opciones.anchoDeDecodificacion = 180;
    opciones.ajuste = ImagenDeRed::Ajuste::contener;
    opciones.descripcion = "Sticker";
    imagen = Gtk::make_managed<ImagenDeRed>(std::move(opciones));
  } else {
    // With neither bytes nor a URL, an empty row holds the sticker's width, so there is still a
    // widget to return.
    imagen = &tamano(fila(0), lado, 0);
  }
  return zonaTocable(*imagen, "burbuja-sticker", "Sticker", a.onStickerTap);
}

Gtk::Widget& notaDe(const Message& m, const AccionesDeContenido& a, Gtk::Widget* avatar, Gtk::Widget* control,
                    Gtk::Widget* pie, double ancho, std::int64_t duracionPorDefecto) {
  EntradasDeNota e;
  e.avatar = avatar;
  e.propio = m.isMe.value_or(false);
  e.estado = a.estadoDeNota ? a.estadoDeNota() : EstadoDeNota{};
  // The message's own duration replaces the one the playback state reports, and the default serves
  // when the message has none.
  e.estado.duracion = m.duration.value_or(duracionPorDefecto);
  e.onPlay = a.onPlay;
  e.onPause = a.onPause;
  e.onSeek = a.onSeek;
  e.controlDeEnvio = control;
  e.pie = pie;
  e.ancho = ancho;
  e.reloj = a.reloj;
  e.fuente = a.reproduccion;
  if (a.estadoDeNota) {
    // Copies the reader and the duration, since the message and actions are references that may
    // end before the widget does. The duration is put back on each read, so the length shown does
    // not change with playback.
    e.leer = [leer = a.estadoDeNota, duracion = e.estado.duracion] {
      auto estado = leer();
      estado.duracion = duracion;
      return estado;
    };
  }
  return *Gtk::make_managed<NotaDeVoz>(std::move(e));
}

Gtk::Widget& botonDeDescarga(const Message& m, const AccionesDeContenido& a) {
  auto* boton = Gtk::make_managed<Gtk::Button>();
  boton->set_name("documento-descargar");
  boton->set_relief(Gtk::RELIEF_NONE);
  boton->set_tooltip_text("Descargar");
  boton->get_style_context()->add_class("zc-boton-apagado");
  boton->get_accessible()->set_name("Descargar");
  auto* icono = Gtk::make_managed<IconoDeDescarga>(m.mediaUrl, 18, rgbaDelTema(*boton, "primary", kGrisSinTema),
                                                   rgbaDelTema(*boton, "inkMuted", kGrisSinTema));
  icono->set_halign(Gtk::ALIGN_CENTER);
  icono->set_valign(Gtk::ALIGN_CENTER);
  boton->add(*icono);
  // Connected only when set, because calling an empty std::function throws.
  if (a.onDescargar) boton->signal_clicked().connect(a.onDescargar);
  return *boton;
}

Gtk::Widget& archivoDe(const Message& m, const AccionesDeContenido& a) {
  const auto estado = estadoDeArchivo(m);
  EntradasDeTarjeta e;
  e.fileName = m.text;
  e.sizeText = m.size;
  e.mediaUrl = m.mediaUrl;
  // estado.fuera decides between the two: the card can get a send control or a download button,
  // never both.
  if (!estado.fuera) e.sendControl = controlDeEnvioDe(m, a, 40, false);
  if (estado.fuera) e.downloadButton = &botonDeDescarga(m, a);
  if (estado.conReproductor) {
    auto* nota = Gtk::make_managed<Gtk::Image>();
    nota->set_from_icon_name("audio-x-generic-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
    // The player sits inside the card, so it takes a music icon in the avatar's place, no send
    // control or footer, and a default duration of 0 instead of the voice note's 10.
    e.voiceNote = &notaDe(m, a, nota, nullptr, nullptr, anchoDe(Cuerpo::notaEnTarjeta, a.anchoMaximo), 0);
  }
  e.abrir = a.onAbrirArchivo;
  return *Gtk::make_managed<TarjetaDeDocumento>(std::move(e));
}

}  // namespace

// Null means the message needs no control, and callers must allow for it. lado sets the control's
// size: 64 over photos and videos, 40 in a file card and 34 in a voice note.
Gtk::Widget* controlDeEnvioDe(const Message& m, const AccionesDeContenido& a, int lado, bool sobreImagen) {
  switch (controlDeEnvio(m)) {
    case ControlDeEnvio::ninguno: return nullptr;
    case ControlDeEnvio::subiendo:
      return Gtk::make_managed<CirculoDeSubida>(a.uploadProgress, m.uploadProgress.value_or(0), a.onCancelSend,
                                                sobreImagen, lado);
    case ControlDeEnvio::reintentar:
      return Gtk::make_managed<BotonReintentarEnvio>(a.onRetry, sobreImagen, lado);
  }
  return nullptr;
}

ImageViewerDialog::Opciones opcionesDelVisor(const Message& m, const std::vector<feed::ImagenDeGaleria>& galeria) {
  ImageViewerDialog::Opciones opciones;
  if (m.bytes) {
    opciones.bytes = m.bytes;
  } else {
    opciones.mediaUrl = ApiConfig::mediaUrl(m.mediaUrl);
    opciones.cacheKey = "msg_" + m.id;
  }
  opciones.nombre = "Imagen de " + m.sender;
  for (const auto& foto : galeria) {
    ImagenDeGaleria entrada{foto.id, foto.etiqueta, std::nullopt, foto.url, foto.claveDeCache};
    // Only a binary value is copied; otherwise the entry keeps its URL and cache key alone.
    if (foto.bytes && foto.bytes->is_binary()) {
      const auto& binario = foto.bytes->get_binary();
      entrada.bytes = std::vector<std::uint8_t>(binario.begin(), binario.end());
    }
    opciones.galeria.push_back(std::move(entrada));
  }
  opciones.idInicial = m.id;
  return opciones;
}

// pie is called only for bodies that hold the footer themselves; conPie reports a footer that is a
// part of its own. The message's fields are dereferenced without a test, so partesDe must give a
// poll, contact, event, location or link part only when its data is there.
ContenidoDeBurbuja construirContenido(const Message& m, const AccionesDeContenido& a,
                                      const std::function<Gtk::Widget&()>& pie) {
  instalarEstiloDeContenidos();
  ContenidoDeBurbuja c;
  c.conTexto = false;
  c.conPie = false;
  const bool propio = m.isMe.value_or(false);
  for (Parte parte : partesDe(m)) {
    Gtk::Widget* w = nullptr;
    switch (parte) {
      case Parte::imagen: w = &imagenDe(m, a); break;
      case Parte::video: w = &videoDe(m, a); break;
      case Parte::sticker: w = &stickerDe(m, a); break;
      case Parte::notaDeVoz: {
        const bool tarea = m.isMilestone.value_or(false);
        auto* control = controlDeEnvioDe(m, a, 34, false);
        auto& avatar = avatarDe(a, m.sender, a.authorPhotoUrl, 20, "nota-foto");
        // A milestone note gets no footer here; other notes carry theirs inside the player.
        w = &notaDe(m, a, &avatar, control, tarea ? nullptr : &pie(), anchoDe(Cuerpo::notaDeVoz, a.anchoMaximo), 10);
        break;
      }
      case Parte::archivo: w = &archivoDe(m, a); break;
      case Parte::encuesta:
        w = &burbujaDeEncuesta(*m.poll, propio, &pie(), anchoDe(Cuerpo::encuesta, a.anchoMaximo), a,
                               admiteAcciones(m));
        break;
      case Parte::contacto: w = &burbujaDeContacto(*m.contact, anchoDe(Cuerpo::contacto, a.anchoMaximo), a); break;
      case Parte::evento:
        w = &burbujaDeEvento(*m.event, propio, admiteAcciones(m), &pie(), anchoDe(Cuerpo::evento, a.anchoMaximo), a);
        break;
      case Parte::ubicacion:
        w = &burbujaDeUbicacion(*m.location, anchoDe(Cuerpo::ubicacion, a.anchoMaximo), a);
        break;
      // The URL is copied for the press, which comes after this call. The width leaves out 24 of
      // the bubble's limit: 400 gives 376.
      case Parte::vistaPreviaDeEnlace:
        w = Gtk::make_managed<VistaPreviaDeEnlace>(*primeraUrl(m.text), [url = *primeraUrl(m.text)] { abrirUrl(url); },
                                                   a.imagenes, static_cast<int>(a.anchoMaximo) - 24);
        w->set_margin_top(2);
        w->set_margin_bottom(6);
        break;
      case Parte::pieDeFoto:
      case Parte::pieDeVideo:
      case Parte::texto:
      case Parte::respaldo: c.conTexto = true; break;
      case Parte::pie: c.conPie = true; break;
      case Parte::avisoDeFallo: break;  // the bubble's own notice
    }
    // Flag-only parts leave w null, so partes can be shorter than the list from partesDe.
    if (w) c.partes.push_back(w);
  }
  return c;
}

}  // namespace zavilo
