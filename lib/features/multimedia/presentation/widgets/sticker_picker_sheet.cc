/*
 * Builds the sticker panel and the sheet of a sticker message, both on the workspace controller's
 * collection. The pack's pictures are decoded in one load and shared between panels; a panel
 * opened earlier queues a callback and rebuilds when they land. Controller notices, the busy flag
 * and that callback all lead to `reconstruir`, which passes keys to `contenido_` so that
 * `construir` runs only when they differ. A collection tile hands its address straight to
 * `alElegir_`; a pack tile may have to upload first. The widgets' coroutines take a token from
 * `vida_` before awaiting and test it before using the widget again.
 */
#include "features/multimedia/presentation/widgets/sticker_picker_sheet.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glibmm/markup.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <stdexcept>
#include <utility>

#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "features/multimedia/presentation/widgets/icono_de_medios.h"
#include "core/runtime/debug_log.h"
#include "core/runtime/error_text.h"
#include "core/runtime/lectura_de_archivos.h"
#include "core/media/decodificar_a_tamano.h"
#include "core/media/trabajador_de_imagenes.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/imagen_de_red.h"
#include "core/widgets/presion_larga.h"
#include "core/widgets/toaster.h"
#include "engine/project.h"
#include "features/multimedia/presentation/widgets/editor_de_sticker.h"
#include "features/multimedia/services/almacen_de_imagenes.h"
#include "features/workspace/data/sticker_pack.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"

namespace zavilo {
namespace {

// Both the side of a tile button and the size the pack's pictures are decoded at, so the two
// change together.
constexpr int kTile = 76;

// Serves the tile pictures and the bytes to upload, so what is shown and what is sent come from
// the same file.
std::filesystem::path archivoDelPack(std::string_view nombre) {
  return engine::executableDirectory() / "data" / rutaDelPack(nombre);
}

// The pack's pictures at tile size, in pack order: read and decoded once on
// the image worker, kept for the run. Empty until they are; a picture that
// cannot be read stays null.
using DibujosDelPack = std::vector<std::shared_ptr<GdkPixbuf>>;

// An empty list doubles as the "not loaded yet" mark. A finished load has one slot for each pack
// sticker, null ones included, so failed pictures do not make it look unloaded.
DibujosDelPack& dibujosDelPack() {
  static DibujosDelPack dibujos;
  return dibujos;
}

// Those waiting for the pictures, and whether they were asked for.
struct CargaDelPack {
  // Never goes back to false, so the load is started at most once in a run.
  bool pedida = false;
  std::vector<std::function<void()>> esperando;
};

CargaDelPack& cargaDelPack() {
  static CargaDelPack carga;
  return carga;
}

// The worker gets its own list of paths and fills a local vector; the shared one is assigned only
// after the await, so no tile sees a half-filled pack.
Task<> cargarDibujosDelPack() {
  std::vector<std::string> rutas;
  for (auto nombre : kStickersDelPack) rutas.push_back(archivoDelPack(nombre).string());
  dibujosDelPack() = co_await trabajadorDeImagenes().run([rutas = std::move(rutas)] {
    DibujosDelPack dibujos;
    for (const auto& ruta : rutas) {
      // A read that throws `std::system_error` leaves `d` empty. A null slot is still added below,
      // so the pictures after it keep the index of their name.
      std::optional<ImagenDecodificada> d;
      try {
        d = decodificarATamano(leerArchivo(ruta), kTile, kTile);
      } catch (const std::system_error&) {
      }
      GdkPixbuf* imagen = d ? d->imagen.release() : nullptr;
      // Ownership passes from the decoded holder to the shared pointer. The deleter tests for null
      // because a shared pointer made from a null pointer with a custom deleter still calls it.
      dibujos.emplace_back(imagen, [](GdkPixbuf* p) {
        if (p) g_object_unref(p);
      });
    }
    return dibujos;
  });
  // The pictures are already in place here, so a callback that rebuilds finds them. The queue is
  // moved out first, so a callback that reached it again would not disturb this loop.
  auto esperando = std::move(cargaDelPack().esperando);
  for (auto& listo : esperando) listo();
}

// Runs `listo` once the pack's pictures are decoded: at once when they are.
void alTenerDibujosDelPack(std::function<void()> listo) {
  if (!dibujosDelPack().empty()) return listo();
  cargaDelPack().esperando.push_back(std::move(listo));
  // `exchange` gives the previous value: the first caller gets false and goes on to start the
  // load, later ones get true and only wait in the queue.
  if (std::exchange(cargaDelPack().pedida, true)) return;
  spawn(cargarDibujosDelPack(), "[stickers] ");
}

}  // namespace

Gtk::Widget& imagenDeSticker(const std::string& url, int lado) {
  auto absoluta = ApiConfig::mediaUrl(url);
  // Without a usable address an empty box of the same side takes the picture's place, so the
  // layout around it does not shift.
  if (!absoluta) {
    auto* vacio = Gtk::make_managed<Gtk::Box>();
    vacio->set_size_request(lado, lado);
    return *vacio;
  }
  ImagenDeRed::Opciones o;
  o.url = *absoluta;
  o.almacen = &MediaCache::iconos();
  // Keyed by the address as received, not the resolved one; the prefix sets sticker entries apart
  // from others in the same store.
  o.claveDeCache = "stk_" + url;
  o.ancho = lado;
  o.alto = lado;
  // Twice the shown side: the 64 px picture of a tile is decoded 128 px wide, the 180 px one of
  // the sheet 360.
  o.anchoDeDecodificacion = 2 * lado;
  o.ajuste = ImagenDeRed::Ajuste::contener;
  o.descripcion = "Sticker";
  return *Gtk::make_managed<ImagenDeRed>(o);
}

StickerPickerSheet::StickerPickerSheet(WorkspaceController& controller, AlElegir alElegir, Opciones opciones)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), controller_(controller), alElegir_(std::move(alElegir)),
      opciones_(std::move(opciones)) {
  // Filled in here so that later code can use both pointers without a check. The picker has no
  // default, which is why `agregar` tests it.
  if (!opciones_.subidas) opciones_.subidas = &SubidasDelPack::compartidas();
  if (!opciones_.reloj) opciones_.reloj = &Clock::system();
  set_name("stickers");
  auto* cabecera = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  cabecera->set_border_width(12);
  auto* titulo = Gtk::make_managed<Gtk::Label>();
  titulo->set_markup("<span size='large' weight='bold'>Stickers</span>");
  agregar_.set_name("stickers-agregar");
  agregar_.set_tooltip_text("Agregar un sticker");
  agregar_.get_accessible()->set_name("Agregar un sticker");
  agregar_.set_relief(Gtk::RELIEF_NONE);
  agregar_.set_image(iconoDeMedios("list-add-symbolic", 20));
  agregar_.signal_clicked().connect([this] { spawn(agregar(), "[stickers] "); });
  spinner_.set_size_request(18, 18);
  spinner_.set_name("stickers-ocupado");
  cabecera->pack_start(*titulo, false, false);
  cabecera->pack_end(agregar_, false, false);
  cabecera->pack_end(spinner_, false, false);
  pack_start(*cabecera, false, false);
  auto* desplazable = Gtk::make_managed<Gtk::ScrolledWindow>();
  desplazable->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  desplazable->add(contenido_);
  pack_start(*desplazable, true, true);
  escucha_ = controller_.addListener([this] { reconstruir(); });
  show_all();
  // `show_all` has just revealed the spinner along with everything else; it must stay hidden until
  // `ponerOcupado(true)`.
  spinner_.hide();
  reconstruir();
  // The pack's pictures are decoded off the main loop once; the tiles get
  // them when they come.
  alTenerDibujosDelPack(vida_.guard([this] { reconstruir(); }));
}

// Ends the lifetime before the members are destroyed, so coroutines still suspended find their
// token dead when they resume.
StickerPickerSheet::~StickerPickerSheet() { vida_.dispose(); }

// A widget can be mapped many times, for instance when hidden and shown again; `cargo_` limits the
// load to the first time this panel appears.
void StickerPickerSheet::on_map() {
  Gtk::Box::on_map();
  if (cargo_) return;
  cargo_ = true;
  spawn(controller_.stickers().loadStickers(), "[stickers] ");
}

// A null `iconoDeTitulo` gives a heading with text only.
void StickerPickerSheet::seccion(Gtk::Box& lista, const std::string& titulo, const char* iconoDeTitulo) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  fila->set_margin_start(16);
  fila->set_margin_top(12);
  fila->set_margin_bottom(6);
  if (iconoDeTitulo) fila->pack_start(iconoDeMedios(iconoDeTitulo, 14), false, false);
  auto* etiqueta = Gtk::make_managed<Gtk::Label>();
  // Uppercase first, escape after: the other way round, an "&" would become "&amp;" and then
  // "&AMP;", which is not a valid markup entity.
  etiqueta->set_markup("<small><b>" + Glib::Markup::escape_text(Glib::ustring(titulo).uppercase()) + "</b></small>");
  etiqueta->set_name("stickers-seccion");
  etiqueta->get_style_context()->add_class("zavilo-apagado");
  fila->pack_start(*etiqueta, false, false);
  lista.pack_start(*fila, false, false);
}

Gtk::FlowBox& StickerPickerSheet::grilla(Gtk::Box& lista) {
  auto* g = Gtk::make_managed<Gtk::FlowBox>();
  // The tiles are buttons and handle their own clicks, so the grid keeps no selection of its own.
  g->set_selection_mode(Gtk::SELECTION_NONE);
  g->set_row_spacing(8);
  g->set_column_spacing(8);
  g->set_margin_start(16);
  g->set_margin_end(16);
  // Only an upper limit; the width decides how many fit. GTK's default of 7 would stop wide panels
  // from filling their rows.
  g->set_max_children_per_line(64);
  g->set_homogeneous(true);
  lista.pack_start(*g, false, false);
  return *g;
}

void StickerPickerSheet::reconstruir() {
  // A notice that changed neither the collection nor the busy pack keeps
  // every tile; a tile's own click may have asked for a new build, and the
  // old grids go after it.
  std::vector<std::string> dependencias;
  // The prefix tells the two lists apart: marking an address already in "mio" as favourite adds a
  // "favorito" key, and the tile moves to the other section.
  for (const auto& url : controller_.stickers().stickersFavoritos()) dependencias.push_back("favorito " + url);
  for (const auto& url : controller_.stickers().misStickers()) dependencias.push_back("mio " + url);
  // Whatever `construir` reads that can change needs a key in this list; without one, the change
  // would not reach the screen until something else did.
  dependencias.push_back(ocupado_ ? "ocupado" : "libre");
  dependencias.push_back(dibujosDelPack().empty() ? "pack sin dibujos" : "pack con dibujos");
  contenido_.mostrar(std::move(dependencias));
}

// Makes a complete new tree from the current state: favourites, the rest of the collection, the
// pack and, when the user has no stickers, a hint. The first two sections are left out when empty;
// the pack is always there.
Gtk::Widget& StickerPickerSheet::construir() {
  auto& lista = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  lista.set_margin_bottom(16);
  auto tileDeColeccion = [this](Gtk::FlowBox& g, const std::string& url) {
    auto* b = Gtk::make_managed<Gtk::Button>();
    b->set_name("sticker-mio");
    b->set_relief(Gtk::RELIEF_NONE);
    b->set_size_request(kTile, kTile);
    // 76 - 12 = 64 px, which leaves room for the button's own padding inside the tile.
    b->add(imagenDeSticker(url, kTile - 12));
    b->get_accessible()->set_name("Sticker");
    // A long press, as a secondary click, opens the sticker's options; the
    // tap that ends it does not send the sticker too.
    auto larga = std::make_shared<PresionLarga>(*b, *opciones_.reloj,
                                                [this, url] { spawn(opciones(url), "[stickers] "); });
    // The handler shares ownership of `larga`, so the long-press detector lives as long as the
    // button's connection.
    b->signal_clicked().connect([this, url, larga] {
      if (!larga->tomarClic()) alElegir_(url);
    });
    // Connected with `false` to run before the button's default handler, which would otherwise
    // consume the press. Returning false for other buttons lets a normal click go on.
    b->signal_button_press_event().connect(
        [this, url](GdkEventButton* e) {
          if (e->button != 3) return false;
          spawn(opciones(url), "[stickers] ");
          return true;
        },
        false);
    g.add(*b);
  };
  const auto favoritos = controller_.stickers().stickersFavoritos();
  if (!favoritos.empty()) {
    seccion(lista, "Favoritos", "starred-symbolic");
    auto& g = grilla(lista);
    for (const auto& url : favoritos) tileDeColeccion(g, url);
  }
  // A favourite that is also in the user's collection is listed once: with A, B and C owned and B
  // favourite, B goes above and A and C here.
  std::vector<std::string> otros;
  for (const auto& url : controller_.stickers().misStickers())
    if (!controller_.stickers().esStickerFavorito(url)) otros.push_back(url);
  if (!otros.empty()) {
    seccion(lista, "Mis stickers", nullptr);
    auto& g = grilla(lista);
    for (const auto& url : otros) tileDeColeccion(g, url);
  }
  seccion(lista, "Zavilo", nullptr);
  auto& pack = grilla(lista);
  pack.set_name("stickers-pack");
  for (const auto& nombre : kStickersDelPack) {
    auto* b = Gtk::make_managed<Gtk::Button>();
    b->set_name("sticker-pack-" + std::string(nombre));
    b->set_relief(Gtk::RELIEF_NONE);
    b->set_size_request(kTile, kTile);
    b->get_accessible()->set_name("Sticker " + std::string(nombre));
    auto* imagen = Gtk::make_managed<Gtk::Image>();
    imagen->set_size_request(kTile, kTile);
    // The position comes from the element's address, so the loop variable must stay a reference:
    // the third name lies 2 elements past the start, giving 2. A copy would have an unrelated
    // address.
    const std::size_t i = static_cast<std::size_t>(&nombre - kStickersDelPack.data());
    // The size test covers the time before the load ends and the null test a picture that failed;
    // the tile is then blank but can still be tapped. `wrap` with true takes an extra reference,
    // so the shared list keeps its own.
    if (i < dibujosDelPack().size() && dibujosDelPack()[i]) imagen->set(Glib::wrap(dibujosDelPack()[i].get(), true));
    b->add(*imagen);
    // Only the pack is dimmed while busy; the collection's tiles stay usable because they need no
    // upload.
    b->set_sensitive(!ocupado_);
    b->set_opacity(ocupado_ ? 0.4 : 1.0);
    // The handler owns a copy of the name and the coroutine takes another, because going busy
    // replaces the grid that holds this button while the coroutine still runs.
    b->signal_clicked().connect([this, n = std::string(nombre)] { spawn(mandarDelPack(n), "[stickers] "); });
    pack.add(*b);
  }
  if (controller_.stickers().misStickers().empty()) {
    auto* vacio = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    vacio->set_name("stickers-vacio");
    vacio->set_margin_top(16);
    vacio->set_margin_start(16);
    vacio->set_margin_end(16);
    vacio->pack_start(iconoDeMedios("face-smile-symbolic", 28), false, false);
    auto* uno = Gtk::make_managed<Gtk::Label>("Todavía no tenés stickers propios");
    auto* dos = Gtk::make_managed<Gtk::Label>(
        "Creá uno desde una foto o un GIF con el + , o tocá un sticker que alguien haya mandado y agregalo a "
        "favoritos.");
    dos->set_line_wrap(true);
    dos->set_justify(Gtk::JUSTIFY_CENTER);
    dos->get_style_context()->add_class("zavilo-apagado");
    vacio->pack_start(*uno, false, false);
    vacio->pack_start(*dos, false, false);
    lista.pack_start(*vacio, false, false);
  }
  // The constructor's `show_all` does not reach trees built later, so each one has to show itself.
  lista.show_all();
  return lista;
}

// Swaps "+" for the spinner and redraws the pack. `ocupado_` must change before `reconstruir`,
// which turns it into a key.
void StickerPickerSheet::ponerOcupado(bool ocupado) {
  ocupado_ = ocupado;
  agregar_.set_visible(!ocupado);
  spinner_.set_visible(ocupado);
  spinner_.property_active() = ocupado;
  reconstruir();
}

// Sends the remembered address when there is one, otherwise reads the file, uploads it and
// remembers the result. A tap while another operation has the panel busy is dropped.
Task<> StickerPickerSheet::mandarDelPack(std::string nombre) {
  if (ocupado_) co_return;
  auto vivo = vida_.token();
  ponerOcupado(true);
  auto enLaColeccion = [this](const std::string& url) { return controller_.stickers().tengoSticker(url); };
  // Held here: the address is remembered even when the panel closes during
  // the upload.
  SubidasDelPack* subidas = opciones_.subidas;
  std::optional<std::string> url = subidas->direccion(nombre, enLaColeccion);
  // With a remembered address nothing is awaited: the panel goes busy and free again within the
  // same call.
  if (!url) {
    try {
      auto bytes = co_await leerArchivoEnSegundoPlano(archivoDelPack(nombre).string());
      // A panel closed during the read sends nothing.
      if (!vivo) co_return;
      // An empty read counts as a failure and is thrown to share the log and the notice with the
      // other errors.
      if (bytes.empty()) throw std::runtime_error("no se pudo leer el dibujo del pack");
      url = co_await controller_.stickers().uploadSticker(std::move(bytes));
      if (url) subidas->recordar(nombre, *url);
    } catch (...) {
      debugLog("[stickers] ", "falló mandar \"" + nombre + "\" del pack: " + describeError(std::current_exception()));
      // Clears an address obtained before the exception, so that it ends in the notice below and
      // not in `alElegir_`.
      url.reset();
    }
  }
  if (!vivo) co_return;
  // Freed before the notice or the callback, so either one finds the panel idle.
  ponerOcupado(false);
  if (!url) mostrarAviso(*this, "No se pudo mandar ese sticker", true);
  else alElegir_(*url);
}

Task<> StickerPickerSheet::opciones(std::string url) {
  auto vivo = vida_.token();
  // Read once, before the menu opens: the action then does what its label said, even if the
  // collection changes meanwhile.
  const bool favorito = controller_.stickers().esStickerFavorito(url);
  auto eleccion = co_await elegirAccionAdaptativa<std::string>(
      *this, {{"fav", favorito ? "Quitar de favoritos" : "Agregar a favoritos",
               favorito ? "non-starred-symbolic" : "starred-symbolic", false},
              {"quitar", "Quitar de mis stickers", "user-trash-symbolic", true}});
  // Closing the menu without a choice and losing the panel both end here with nothing changed.
  if (!vivo || !eleccion) co_return;
  if (*eleccion == "fav") {
    co_await controller_.stickers().marcarStickerFavorito(url, !favorito);
    co_return;
  }
  const bool si = co_await confirmarAdaptativo(*this, "¿Quitar el sticker?",
                                               "Sale de tu colección. Los mensajes donde ya lo mandaste no se tocan.",
                                               "Quitar", true, "stickers-quitar");
  // Removal needs a second confirmation, unlike the favourite, and the panel must have survived
  // that wait too.
  if (vivo && si) co_await controller_.stickers().removeSticker(url);
}

Task<> StickerPickerSheet::agregar() {
  if (!opciones_.elector) co_return;
  auto vivo = vida_.token();
  // The panel is not busy while the picture is being chosen; it becomes so only for the editor,
  // once there are bytes. Cancelling therefore has nothing to undo.
  auto bytes = co_await elegirImagenParaSticker(*this, *opciones_.elector);
  if (!bytes || !vivo) co_return;
  ponerOcupado(true);
  co_await crearStickerConEditor(*this, std::move(*bytes), controller_);
  if (vivo) ponerOcupado(false);
}

VistaDeSticker::VistaDeSticker(WorkspaceController& controller, std::string url, std::function<void()> reenviar)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), controller_(controller), url_(std::move(url)) {
  set_name("vista-de-sticker");
  set_margin_start(16);
  set_margin_end(16);
  set_margin_bottom(16);
  set_margin_top(12);
  auto* asa = Gtk::make_managed<Gtk::Box>();
  asa->set_size_request(40, 4);
  asa->set_halign(Gtk::ALIGN_CENTER);
  asa->get_style_context()->add_class("zavilo-asa");
  pack_start(*asa, false, false);
  auto& imagen = imagenDeSticker(url_, 180);
  imagen.set_halign(Gtk::ALIGN_CENTER);
  pack_start(imagen, false, false);
  // Decided once, when the view is built, while the favourite button follows every controller
  // notice.
  if (controller_.stickers().esStickerAnimado(url_)) {
    auto* animado = Gtk::make_managed<Gtk::Label>("Sticker animado");
    animado->set_name("vista-de-sticker-animado");
    animado->get_style_context()->add_class("zavilo-apagado");
    pack_start(*animado, false, false);
  }
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  fila->set_homogeneous(true);
  favorito_.set_name("vista-de-sticker-favorito");
  favorito_.set_size_request(-1, 44);
  // GTK may hide a button's image beside its label; this keeps it visible whatever the desktop
  // setting.
  favorito_.set_always_show_image(true);
  favorito_.get_style_context()->add_class("zavilo-borde");
  favorito_.signal_clicked().connect([this] { spawn(alternarFavorito(), "[stickers] "); });
  reenviar_.set_name("vista-de-sticker-reenviar");
  reenviar_.set_label("Reenviar");
  reenviar_.set_image_from_icon_name("mail-forward-symbolic");
  reenviar_.set_always_show_image(true);
  reenviar_.get_style_context()->add_class("zavilo-lleno");
  // The handler takes over the callback; with an empty one the button does nothing.
  reenviar_.signal_clicked().connect([reenviar = std::move(reenviar)] {
    if (reenviar) reenviar();
  });
  fila->pack_start(favorito_);
  fila->pack_start(reenviar_);
  pack_start(*fila, false, false);
  escucha_ = controller_.addListener([this] { actualizar(); });
  show_all();
  // Gives the favourite button its first label and icon; from then on the listener keeps them
  // current.
  actualizar();
}

VistaDeSticker::~VistaDeSticker() { vida_.dispose(); }

void VistaDeSticker::actualizar() {
  const bool favorito = controller_.stickers().esStickerFavorito(url_);
  favorito_.set_label(favorito ? "En favoritos" : "Agregar a favoritos");
  favorito_.set_image_from_icon_name(favorito ? "starred-symbolic" : "non-starred-symbolic");
}

// Asks for the opposite of the state at the moment of the click. The button is not changed here:
// `actualizar` redraws it on the controller's notice, and a failure only shows a message.
Task<> VistaDeSticker::alternarFavorito() {
  auto vivo = vida_.token();
  const bool ok = co_await controller_.stickers().marcarStickerFavorito(url_, !controller_.stickers().esStickerFavorito(url_));
  if (vivo && !ok) mostrarAviso(*this, "No se pudo cambiar el favorito", true);
}

Task<> mostrarVistaDeSticker(const Gtk::Widget& contexto, WorkspaceController& controller,
                             const std::string& mediaUrl, std::function<void()> reenviar) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador || mediaUrl.empty()) co_return;
  // The view keeps its own copy of the address before the await, so `mediaUrl` is not needed while
  // the sheet is open.
  auto* vista = Gtk::make_managed<VistaDeSticker>(controller, mediaUrl, std::move(reenviar));
  // On the sheet's own surface, its top corners rounded by 16 px.
  Gtk::Widget& hoja = hojaInferior(*vista);
  hoja.get_style_context()->add_class("zavilo-esquinas-16");
  co_await navegador->abrir(Capa::hoja, hoja, {.horizontal = Gtk::ALIGN_FILL, .vertical = Gtk::ALIGN_END});
}

}  // namespace zavilo
