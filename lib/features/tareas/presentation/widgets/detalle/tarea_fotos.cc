/*
 * Builds a photo strip from two lists, the photos given at construction and the images whose
 * upload is still running, and redraws it whole when the second list changes. The picking,
 * pasting, camera and screenshot actions are coroutines that end in one adding step, which shows a
 * pending thumbnail, awaits the caller's callback and takes the thumbnail away again. Removing
 * goes straight to its own callback. Because the widget can be destroyed during a wait, the
 * coroutines that touch it after one hold a life token and test it first. A free function here
 * also turns an attachment into an image widget for use elsewhere.
 */
#include "features/tareas/presentation/widgets/detalle/tarea_fotos.h"

#include <filesystem>

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/grid.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/lectura_de_archivos.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/vida_de_widgets.h"
#include <gtkmm/gesturelongpress.h>
#include <gdkmm/pixbufloader.h>
#include "core/widgets/toaster.h"
#include "features/multimedia/presentation/widgets/camera_live_viewer_dialog.h"
#include "features/multimedia/presentation/widgets/captura_de_pantalla.h"
#include "features/tareas/presentation/widgets/detalle/piezas_de_ticket.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"

namespace zavilo {
namespace {

// Gives a photo's widget a stable name. Without an "id" the name comes from a hash of the whole
// JSON text, so two identical entries share a name, and changing a field changes it.
std::string claveDeFoto(const Json& foto) {
  const std::optional<std::string> id = json::optionalText(foto, "id");
  return id ? "tarea-foto-" + *id : "tarea-foto-" + std::to_string(std::hash<std::string>{}(foto.dump()));
}

Gtk::Widget& marcador(int ancho, int alto) {
  auto& imagen = *Gtk::make_managed<Gtk::Image>();
  imagen.set_from_icon_name("image-missing-symbolic", Gtk::ICON_SIZE_BUTTON);
  imagen.set_pixel_size(20);
  imagen.get_style_context()->add_class("zavilo-apagado");
  imagen.set_size_request(ancho, alto);
  return imagen;
}

Gtk::Widget& desdeBytes(const std::vector<std::uint8_t>& bytes, int ancho, int alto) {
  auto cargador = Gdk::PixbufLoader::create();
  try {
    // The size must be set before the first write, since the loader fixes its output size once it
    // has read the picture's header.
    cargador->set_size(ancho, alto);
    cargador->write(bytes.data(), bytes.size());
    // Closing ends the decoding, so the complete picture is there only afterwards; cut-off data
    // can throw here and leads to the placeholder.
    cargador->close();
    if (auto cuadro = cargador->get_pixbuf()) {
      auto& imagen = *Gtk::make_managed<Gtk::Image>(cuadro->scale_simple(ancho, alto, Gdk::INTERP_BILINEAR));
      return imagen;
    }
  } catch (const Glib::Error&) {
    // Not a picture: the placeholder says so.
  }
  return marcador(ancho, alto);
}

Gtk::Button& botonDeAccion(const std::string& texto, const std::string& icono, const std::string& clave) {
  auto& boton = *Gtk::make_managed<Gtk::Button>(texto);
  boton.set_name(clave);
  boton.set_image_from_icon_name(icono, Gtk::ICON_SIZE_BUTTON);
  boton.set_always_show_image(true);
  boton.get_style_context()->add_class("zavilo-borde");
  return boton;
}

}  // namespace

// Tries the sources in order and stops at the first that works: binary "bytes" are decoded at
// once, a usable "mediaUrl" comes next, and a local "path" is last. Both of the latter become a
// URL, so one network image widget serves them. "bytes" that are present but not binary are passed
// over.
Gtk::Widget& imagenDeAdjunto(const Json& adjunto, int ancho, int alto) {
  const Json* bytes = json::find(adjunto, "bytes");
  if (bytes && bytes->is_binary()) {
    const std::vector<std::uint8_t> datos(bytes->get_binary().begin(), bytes->get_binary().end());
    return desdeBytes(datos, ancho, alto);
  }
  std::optional<std::string> url = ApiConfig::mediaUrl(json::optionalText(adjunto, "mediaUrl"));
  if (!url) {
    const std::string ruta = json::text(adjunto, "path");
    if (!ruta.empty()) {
      // Conversion needs an absolute path. For a relative one the result is null, url stays empty
      // and the placeholder below is returned.
      gchar* uri = g_filename_to_uri(ruta.c_str(), nullptr, nullptr);
      if (uri) url = uri;
      // The string was copied into url above, so the C buffer can go; g_free accepts null.
      g_free(uri);
    }
  }
  if (!url) return marcador(ancho, alto);
  ImagenDeRed::Opciones opciones;
  opciones.url = *url;
  opciones.ancho = ancho;
  opciones.alto = alto;
  opciones.ajuste = ImagenDeRed::Ajuste::cubrir;
  opciones.descripcion = json::text(adjunto, "name", "Foto");
  return *Gtk::make_managed<ImagenDeRed>(opciones);
}

TareaFotos::TareaFotos(std::vector<Json> fotos, Agregar onAgregar, Quitar onQuitar, bool compacta)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      fotos_(std::move(fotos)),
      onAgregar_(std::move(onAgregar)),
      onQuitar_(std::move(onQuitar)),
      compacta_(compacta) {
  instalarEstiloDelTicket();
  set_name("tarea-fotos");
  construir();
}

// Throws away the children and builds them again from fotos_, pendientes_ and the two mode
// settings. Call it after a change to pendientes_, because nothing else refreshes the strip. A
// running upload counts as a photo, so the empty text is hidden while the first one is on its way.
void TareaFotos::construir() {
  // get_children() returns a separate list, so removing children inside the loop doesn't disturb
  // the iteration.
  for (Gtk::Widget* hijo : get_children()) {
    remove(*hijo);
    destruirLuego(*hijo);
  }
  const bool hayFotos = !fotos_.empty() || !pendientes_.empty();
  // In the compact form the 80 pixel thumbnails sit in a row 88 pixels high, which leaves 8 to
  // spare.
  const int lado = compacta_ ? 80 : 88;
  auto& miniaturas = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  for (const Json& foto : fotos_) miniaturas.pack_start(miniatura(foto, lado), Gtk::PACK_SHRINK);
  for (const auto& bytes : pendientes_) miniaturas.pack_start(pendiente(bytes, lado), Gtk::PACK_SHRINK);
  if (compacta_) {
    if (hayFotos) {
      auto& fila = *Gtk::make_managed<Gtk::ScrolledWindow>();
      fila.set_name("tarea-fotos-fila");
      // Scrolls sideways only: many photos lengthen the row without making the strip taller.
      fila.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
      fila.set_size_request(-1, 88);
      miniaturas.set_margin_start(12);
      miniaturas.set_margin_end(12);
      fila.add(miniaturas);
      fila.set_margin_bottom(8);
      pack_start(fila, Gtk::PACK_SHRINK);
    }
    if (onAgregar_) {
      pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
      pack_start(acciones(), Gtk::PACK_SHRINK);
    }
  } else {
    if (onAgregar_) pack_start(acciones(), Gtk::PACK_SHRINK);
    if (hayFotos) {
      // The gap separates the thumbnails from the buttons above, so it goes when there are no
      // buttons.
      miniaturas.set_margin_top(onAgregar_ ? 12 : 0);
      pack_start(miniaturas, Gtk::PACK_SHRINK);
    } else {
      Gtk::Label& vacio = textoVacioDeTicket(onAgregar_ ? "Sin fotos. Podés pegar una captura con Ctrl+V en la descripción."
                                                        : "Sin fotos.");
      vacio.set_name("tarea-fotos-vacio");
      vacio.set_line_wrap(true);
      vacio.set_margin_top(8);
      pack_start(vacio, Gtk::PACK_SHRINK);
    }
  }
  show_all();
}

Gtk::Widget& TareaFotos::acciones() {
  // The compact form is one row; the full one goes two by two, so it fits
  // a side column.
  auto& fila = *Gtk::make_managed<Gtk::Grid>();
  fila.set_name("tarea-fotos-acciones");
  fila.set_column_spacing(6);
  fila.set_row_spacing(6);
  int lugar = 0;
  // Places the buttons in the order of the calls. In the full form, positions 0, 1, 2 and 3 land
  // at column and row (0,0), (1,0), (0,1) and (1,1); in the compact form they are columns 0 to 3
  // of one row.
  auto poner = [&](Gtk::Widget& boton) {
    if (compacta_) fila.attach(boton, lugar, 0);
    else fila.attach(boton, lugar % 2, lugar / 2);
    ++lugar;
  };
  Gtk::Button& elegirBoton = botonDeAccion("Agregar foto", "insert-image-symbolic", "tarea-foto-elegir");
  elegirBoton.signal_clicked().connect([this] { spawn(elegir(), "[tarea] "); });
  if (compacta_) elegirBoton.set_hexpand(true);
  poner(elegirBoton);
  // The three remaining actions differ only in texts, icon and method, so a table with member
  // pointers feeds one loop. A new action needs a row here and a method of the same signature.
  struct Accion {
    const char* texto;
    const char* icono;
    const char* clave;
    const char* ayuda;
    Task<> (TareaFotos::*hacer)();
  } lista[] = {
      {"Pegar", "edit-paste-symbolic", "tarea-foto-pegar", "Pegar imagen copiada", &TareaFotos::pegar},
      {"Cámara", "camera-photo-symbolic", "tarea-foto-camara", "Sacar una foto con la cámara", &TareaFotos::camara},
      {"Captura", "applets-screenshooter-symbolic", "tarea-foto-captura", "Capturar la pantalla", &TareaFotos::captura},
  };
  for (const Accion& a : lista) {
    Gtk::Button& boton = compacta_ ? botonDeIcono(a.clave, a.icono, a.ayuda, 20) : botonDeAccion(a.texto, a.icono, a.clave);
    if (compacta_) boton.set_size_request(44, 44);
    else boton.get_accessible()->set_name(a.texto);
    // The method pointer is copied into the lambda because `a` refers to the local table, which is
    // gone by the time of a click.
    boton.signal_clicked().connect([this, hacer = a.hacer] { spawn((this->*hacer)(), "[tarea] "); });
    poner(boton);
  }
  return fila;
}

// Stacks the image, which takes clicks through an event box, under an optional remove button. The
// handlers copy `foto`, so a coroutine started from them doesn't depend on the caller's reference.
Gtk::Widget& TareaFotos::miniatura(const Json& foto, int lado) {
  auto& caja = *Gtk::make_managed<Gtk::Overlay>();
  caja.set_name(claveDeFoto(foto));
  auto& toque = *Gtk::make_managed<Gtk::EventBox>();
  toque.get_style_context()->add_class("tarea-foto-miniatura");
  toque.add(imagenDeAdjunto(foto, lado, lado));
  toque.set_size_request(lado, lado);
  toque.get_accessible()->set_name(json::text(foto, "name", "Foto"));
  // The right button opens the menu and the left one the viewer. Returning true ends the handling
  // of the event here for other buttons as well. `toque` can be held by reference because the
  // handler belongs to that same widget.
  toque.signal_button_release_event().connect([this, foto, &toque](GdkEventButton* evento) {
    if (evento->button == 3) spawn(menu(foto, toque), "[tarea] ");
    else if (evento->button == 1) ver(foto);
    return true;
  });
  auto gesto = Gtk::GestureLongPress::create(toque);
  gesto->signal_pressed().connect([this, foto, &toque](double, double) { spawn(menu(foto, toque), "[tarea] "); });
  // A GTK 3 widget doesn't own its gestures; without this the last reference would end with the
  // function and a long press would do nothing.
  mantenerConElWidget(toque, gesto);
  caja.add(toque);
  if (onQuitar_) {
    Gtk::Button& quitarBoton = botonDeIcono("tarea-foto-quitar", "window-close-symbolic", "Quitar foto", 14);
    quitarBoton.get_style_context()->add_class("zavilo-boton-redondo");
    quitarBoton.set_halign(Gtk::ALIGN_END);
    quitarBoton.set_valign(Gtk::ALIGN_START);
    quitarBoton.set_margin_top(4);
    quitarBoton.set_margin_end(4);
    quitarBoton.signal_clicked().connect([this, foto] { spawn(quitar(foto), "[tarea] "); });
    caja.add_overlay(quitarBoton);
  }
  return caja;
}

// A thumbnail for an image still being uploaded: the picture under a veil with a spinner. It has
// no click handlers or remove button, since there is no photo entry yet to view or remove.
Gtk::Widget& TareaFotos::pendiente(const std::vector<std::uint8_t>& bytes, int lado) {
  auto& caja = *Gtk::make_managed<Gtk::Overlay>();
  caja.set_name("tarea-foto-pendiente");
  caja.add(desdeBytes(bytes, lado, lado));
  auto& velo = *Gtk::make_managed<Gtk::Box>();
  velo.get_style_context()->add_class("tarea-foto-pendiente");
  auto& giro = *Gtk::make_managed<Gtk::Spinner>();
  giro.set_size_request(22, 22);
  giro.start();
  giro.set_halign(Gtk::ALIGN_CENTER);
  giro.set_valign(Gtk::ALIGN_CENTER);
  velo.pack_start(giro, Gtk::PACK_EXPAND_WIDGET);
  caja.add_overlay(velo);
  return caja;
}

// The step where all the ways of adding meet. The parameters are taken by value because the
// coroutine can outlive its caller's variables. The thumbnail goes up before the callback is
// awaited and comes down whether it succeeds, returns false or throws. The new photo isn't put
// into fotos_, so showing it for good is up to the owner.
Task<> TareaFotos::agregar(ImagenPegada imagen, std::string tipo) {
  if (!onAgregar_) co_return;
  const AliveToken vivo = vida_.token();
  const std::optional<Toaster> toaster = Toaster::maybeOf(*this);
  std::vector<std::uint8_t> bytes(imagen.bytes.begin(), imagen.bytes.end());
  pendientes_.push_back(bytes);
  construir();
  // Microseconds divided by 1000 give milliseconds: a photo with extension "png" taken at
  // 1700000000123456 is named "foto_1700000000123.png".
  const std::string nombre = std::string(tipo == "captura" ? "captura" : "foto") + "_" +
                             std::to_string(g_get_real_time() / 1000) + "." + imagen.extension;
  bool ok = false;
  try {
    // The callback takes its arguments by value, so `bytes` is still whole afterwards for the
    // search below.
    ok = co_await onAgregar_(bytes, nombre, tipo);
  } catch (...) {
    debugLog("[tarea] ", "no se pudo agregar la foto: " + describeError(std::current_exception()));
  }
  // From here on members are touched, so a widget destroyed during the upload must stop the
  // coroutine first.
  if (!vivo) co_return;
  // Searches by content, not by a saved position, because other uploads may have added or erased
  // entries meanwhile. With two equal images the first goes, which leaves the right number.
  auto it = std::find(pendientes_.begin(), pendientes_.end(), bytes);
  if (it != pendientes_.end()) pendientes_.erase(it);
  construir();
  if (!ok && toaster)
    toaster->mostrar("No se pudo agregar la foto",
                     {.descripcion = "Revisá la conexión e intentá de nuevo.", .error = true});
}

// Entry for raw bytes of unknown format: they must pass normalizarImagen before agregar sees them,
// and a refusal ends in a notice with no pending thumbnail.
Task<> TareaFotos::agregarBytes(std::vector<std::uint8_t> bytes, std::string tipo) {
  const AliveToken vivo = vida_.token();
  const std::optional<ImagenPegada> imagen = normalizarImagen(std::string(bytes.begin(), bytes.end()));
  if (!imagen) {
    if (vivo) mostrarAviso(*this, "Eso no es una imagen", true);
    co_return;
  }
  co_await agregar(*imagen, std::move(tipo));
}

Task<> TareaFotos::elegir() {
  const AliveToken vivo = vida_.token();
  try {
    const std::optional<ArchivoAdjunto> archivo = co_await elegirArchivo()(FiltroDeArchivos::imagenes);
    // A cancelled choice, or a file without a path, ends quietly.
    if (!archivo || !archivo->path || !vivo) co_return;
    std::vector<std::uint8_t> bytes = co_await leerArchivoEnSegundoPlano(*archivo->path);
    if (!vivo) co_return;
    co_await agregarBytes(std::move(bytes), "foto");
  } catch (...) {
    debugLog("[tarea] ", "no se pudo elegir la foto: " + describeError(std::current_exception()));
  }
}

// Skips agregarBytes because the clipboard reader already delivers an ImagenPegada. A read that
// throws leaves `imagen` empty, so the user gets the same hint as with no image copied, and the
// log keeps the error.
Task<> TareaFotos::pegar() {
  const AliveToken vivo = vida_.token();
  std::optional<ImagenPegada> imagen;
  try {
    imagen = co_await leerImagenDelPortapapeles();
  } catch (...) {
    debugLog("[tarea] ", "no se pudo leer el portapapeles: " + describeError(std::current_exception()));
  }
  if (!vivo) co_return;
  if (!imagen) {
    mostrarAviso(*this, "No hay una imagen copiada", false, "edit-paste-symbolic",
                 "Copiá una imagen o una captura y volvé a tocar \"Pegar\".");
    co_return;
  }
  co_await agregar(std::move(*imagen), "foto");
}

Task<> TareaFotos::camara() {
  const AliveToken vivo = vida_.token();
  try {
    const std::optional<std::string> ruta = co_await mostrarCamara(*this);
    if (!ruta || !vivo) co_return;
    std::vector<std::uint8_t> bytes = co_await leerArchivoEnSegundoPlano(*ruta);
    // The shot was a file of our own making only to be read here.
    std::error_code ignorado;
    // The error_code form doesn't throw, so a failed removal can't lose the photo already read. It
    // also runs before the life check below, so closing the widget during the read doesn't leave
    // the file behind.
    std::filesystem::remove(*ruta, ignorado);
    if (!vivo) co_return;
    co_await agregarBytes(std::move(bytes), "foto");
  } catch (...) {
    debugLog("[tarea] ", "no se pudo usar la cámara: " + describeError(std::current_exception()));
    if (vivo) mostrarAviso(*this, "No se pudo abrir la cámara", true);
  }
}

Task<> TareaFotos::captura() {
  const AliveToken vivo = vida_.token();
  try {
    std::optional<std::vector<std::uint8_t>> png = co_await capturarRegion(*this);
    if (!png || !vivo) co_return;
    // The type "captura" also decides the prefix of the file name in agregar.
    co_await agregarBytes(std::move(*png), "captura");
  } catch (...) {
    debugLog("[tarea] ", "no se pudo capturar la pantalla: " + describeError(std::current_exception()));
    if (vivo) mostrarAviso(*this, "No se pudo capturar la pantalla", true);
  }
}

// Asks the owner to remove the photo and reports a failure. fotos_ stays as it is, so the
// thumbnail remains until the owner rebuilds the strip. After the wait only the local toaster is
// used, which is why there is no life check.
Task<> TareaFotos::quitar(Json foto) {
  if (!onQuitar_) co_return;
  const std::optional<Toaster> toaster = Toaster::maybeOf(*this);
  bool ok = false;
  try {
    ok = co_await onQuitar_(std::move(foto));
  } catch (...) {
    debugLog("[tarea] ", "no se pudo quitar la foto: " + describeError(std::current_exception()));
  }
  if (!ok && toaster) toaster->mostrar("No se pudo quitar la foto", {.error = true});
}

// Hands the viewer every source the photo has, unlike imagenDeAdjunto, which settles on one.
// Without a navigator around the widget nothing opens.
void TareaFotos::ver(const Json& foto) {
  Navegador* navegador = Navegador::de(*this);
  if (navegador == nullptr) return;
  ImageViewerDialog::Opciones opciones;
  opciones.path = json::optionalText(foto, "path");
  const Json* bytes = json::find(foto, "bytes");
  if (bytes && bytes->is_binary())
    opciones.bytes = std::vector<std::uint8_t>(bytes->get_binary().begin(), bytes->get_binary().end());
  opciones.mediaUrl = ApiConfig::mediaUrl(json::optionalText(foto, "mediaUrl"));
  opciones.nombre = json::text(foto, "name", "Foto");
  ImageViewerDialog::abrir(*navegador, std::move(opciones));
}

// Waits for a choice and then acts on it. `foto` is a copy that survives the wait, and `ancla` is
// used only to open the menu. "quitar" is offered only with a removal callback, and quitar tests
// for it again.
Task<> TareaFotos::menu(Json foto, Gtk::Widget& ancla) {
  const AliveToken vivo = vida_.token();
  std::vector<OpcionDeMenu> opciones{{"copiar", "foto-copiar", "edit-copy-symbolic", "Copiar imagen"},
                                     {"ver", "foto-ver", "view-fullscreen-symbolic", "Ver en grande"}};
  if (onQuitar_) opciones.push_back({"quitar", "foto-quitar", "user-trash-symbolic", "Quitar foto"});
  const std::optional<std::string> elegido = co_await elegirEnMenu(ancla, std::move(opciones), std::nullopt);
  if (!elegido || !vivo) co_return;
  if (*elegido == "ver") ver(foto);
  else if (*elegido == "quitar") co_await quitar(foto);
  else if (*elegido == "copiar") {
    // Taken before the copy is awaited; afterwards the coroutine relies on this local and not on
    // the widget.
    const std::optional<Toaster> toaster = Toaster::maybeOf(*this);
    const bool copiada = co_await copiarImagenAlPortapapeles(foto);
    if (!toaster) co_return;
    if (copiada)
      toaster->mostrar("Imagen copiada", {.descripcion = "Pegala donde la necesites", .duracion = Millis(2500),
                                          .icono = "edit-copy-symbolic"});
    else toaster->mostrar("No se pudo copiar la imagen", {.duracion = Millis(2500), .error = true});
  }
}

}  // namespace zavilo
