/*
 * Lets the user pick one chat for some shared items: a preview of the items, a searchable list,
 * and a bar for the chosen chat. Controller changes pass through huella() and listado_ to
 * contenido(), which sets the search field's visibility and calls lista(); typing and clicking a
 * row call lista() directly. lista() redraws the bar, then the notice or the rows. The screen
 * closes with the chosen chat's id, or with no value on cancel. Thumbnails load in the background,
 * apart from the list.
 */
#include "features/workspace/presentation/widgets/selectores/share_target_screen.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "core/media/trabajador_de_imagenes.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/alive.h"
#include "core/runtime/gobject_ptr.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/selectores/filtros.h"

namespace zavilo {
namespace {

using selectores::idDe;

constexpr int kMaximoDeFotos = 3;
// Equal to the size icono() gives a placeholder, so a finished picture asks for the same room.
constexpr int kLadoDeFoto = 48;

Gtk::Widget& icono(const char* nombre) {
  auto* caja = Gtk::make_managed<Gtk::Box>();
  caja->set_name("compartir-icono");
  caja->set_size_request(48, 48);
  caja->get_style_context()->add_class("selector-icono-grande");
  auto* imagen = Gtk::make_managed<Gtk::Image>(nombre, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  caja->pack_start(*imagen, Gtk::PACK_EXPAND_WIDGET);
  return *caja;
}

// An image item's file at most 48 x 48, read and decoded on the image worker;
// null when it cannot be read.
Task<GObjectPtr<GdkPixbuf>> miniaturaEnSegundoPlano(std::string ruta) {
  return trabajadorDeImagenes().run([ruta = std::move(ruta)] {
    GError* error = nullptr;
    // TRUE keeps the proportions, so a 4000 x 3000 file becomes 48 x 36. Failure shows as a null
    // result; the error is only freed.
    auto imagen = adoptGObject(gdk_pixbuf_new_from_file_at_scale(ruta.c_str(), kLadoDeFoto, kLadoDeFoto, TRUE, &error));
    g_clear_error(&error);
    return imagen;
  });
}

// Up to three pictures of the image items in their order, each behind a
// placeholder until it is ready; one whose file cannot be read gives way to
// the next image item.
class FotosCompartidas : public Gtk::Box {
 public:
  explicit FotosCompartidas(std::vector<std::string> rutas)
      : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12), rutas_(std::move(rutas)) {
    set_name("compartir-fotos");
    for (int i = 0; i < kMaximoDeFotos; ++i) empezarSiguiente();
  }
  // Ends the tokens held by loads still waiting, so that they stop when they resume instead of
  // touching a destroyed box.
  ~FotosCompartidas() override { vida_.dispose(); }

 private:
  // A later item than every slot shown, so it goes last.
  void empezarSiguiente() {
    if (siguiente_ == rutas_.size()) return;
    Gtk::Widget& hueco = icono("image-x-generic-symbolic");
    hueco.set_name("compartir-foto-esperando");
    pack_start(hueco, Gtk::PACK_SHRINK);
    hueco.show_all();
    // The placeholder is packed first because cargar() looks for it among the children. The index
    // moves on with each start, so no entry is tried twice.
    spawn(cargar(rutas_[siguiente_++], hueco), "[selectores] ");
  }

  Task<> cargar(std::string ruta, Gtk::Widget& hueco) {
    auto vivo = vida_.token();
    auto imagen = co_await miniaturaEnSegundoPlano(std::move(ruta));
    // Past this point the box is alive; between the wait and this check neither the members nor
    // hueco may be used.
    if (!vivo) co_return;
    // The position is looked up after the wait, as other slots may have come or gone meanwhile.
    // With three placeholders and the second ready first, it is 1: the photo is packed last, at 2,
    // and moved back to 1.
    const auto hijos = get_children();
    const int posicion = static_cast<int>(std::find(hijos.begin(), hijos.end(), &hueco) - hijos.begin());
    remove(hueco);
    destruirLuego(hueco);
    if (!imagen) {
      // The next load starts before the empty check, since its placeholder counts as a child; the
      // box hides only when no slot and no path are left.
      empezarSiguiente();
      // Nothing readable: the row keeps no empty gap.
      if (get_children().empty()) hide();
      co_return;
    }
    // Glib::wrap takes over the reference that release() gives up, so the pixbuf is not
    // unreferenced twice.
    auto* foto = Gtk::make_managed<Gtk::Image>(Glib::wrap(imagen.release()));
    foto->set_name("compartir-foto");
    foto->set_size_request(kLadoDeFoto, kLadoDeFoto);
    pack_start(*foto, Gtk::PACK_SHRINK);
    reorder_child(*foto, posicion);
    foto->show();
  }

  std::vector<std::string> rutas_;
  std::size_t siguiente_ = 0;
  Alive vida_;
};

}  // namespace

Gtk::Widget& vistaPreviaDeCompartidos(const std::vector<SharedItem>& items) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_name("compartir-vista-previa");
  fila->set_border_width(12);
  fila->get_style_context()->add_class("selector-vista-previa");
  const auto esTipo = [](TipoCompartido tipo) { return [tipo](const SharedItem& item) { return item.tipo == tipo; }; };
  std::vector<std::string> fotos;
  for (const SharedItem& item : items)
    if (item.tipo == TipoCompartido::imagen) fotos.push_back(item.valor);
  if (!fotos.empty()) {
    fila->pack_start(*Gtk::make_managed<FotosCompartidas>(std::move(fotos)), Gtk::PACK_SHRINK);
  } else {
    const char* nombre = "text-x-generic-symbolic";
    // Reached only without images. Text anywhere beats a video, while a video counts only as the
    // first item: a video followed by a text gets the document icon.
    if (std::any_of(items.begin(), items.end(), esTipo(TipoCompartido::texto)))
      nombre = "x-office-document-symbolic";
    else if (!items.empty() && items.front().tipo == TipoCompartido::video)
      nombre = "camera-video-symbolic";
    fila->pack_start(icono(nombre), Gtk::PACK_SHRINK);
  }
  auto* resumen = Gtk::make_managed<Gtk::Label>(resumenCompartido(items));
  resumen->set_name("compartir-resumen");
  resumen->set_xalign(0);
  // GTK applies the line limit only to a label that both wraps and ellipsizes, so the two settings
  // below are needed too.
  resumen->set_lines(2);
  resumen->set_line_wrap(true);
  resumen->set_ellipsize(Pango::ELLIPSIZE_END);
  resumen->get_style_context()->add_class("zavilo-tinta");
  fila->pack_start(*resumen, Gtk::PACK_EXPAND_WIDGET);
  fila->show_all();
  return *fila;
}

ShareTargetScreen::ShareTargetScreen(WorkspaceController& controller, std::vector<SharedItem> items)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      controller_(controller),
      items_(std::move(items)),
      searchController_(selectores::campoDeBusqueda("Buscar un chat…", "compartir-buscar")),
      lista_([this](const std::string& id) -> Gtk::Widget& { return crearFila(id); }, "Chats") {
  selectores::usarEstilos();
  set_name("compartir");
  get_style_context()->add_class("zavilo-fondo");
  pack_start(selectores::barraSuperior("Enviar a…", "Cancelar", [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  pack_start(vistaPreviaDeCompartidos(items_), Gtk::PACK_SHRINK);
  searchController_.signal_changed().connect([this] { lista(); });
  pack_start(searchController_, Gtk::PACK_SHRINK);
  pack_start(lista_, Gtk::PACK_EXPAND_WIDGET);
  barra_.set_name("compartir-barra");
  barra_.set_border_width(12);
  barra_.get_style_context()->add_class("selector-barra");
  pack_start(barra_, Gtk::PACK_SHRINK);
  listado_.setValue(huella());
  escuchaDelListado_ = listado_.addListener([this] { contenido(); });
  escucha_ = controller_.addListener([this] { listado_.setValue(huella()); });
  // show_all() must come before contenido(), or it would show again the search field and the bar
  // that contenido() hides.
  show_all();
  contenido();
}

void ShareTargetScreen::contenido() {
  searchController_.set_visible(!controller_.chatsEnOrden().empty());
  lista();
}

void ShareTargetScreen::lista() {
  const std::vector<const Json*> chats = controller_.chatsEnOrden();
  // The bar looks among all chats, before any early return, so the choice stays when the search
  // filters its row out.
  barraDeEnvio(selectores::ultimoConId(chats, elegido_));
  visibles_.clear();
  if (chats.empty()) {
    // These notices apply only with no chats at all, so a load error is not shown over chats
    // already listed. Loading wins over an error.
    if (!controller_.chatsListos()) {
      lista_.mostrarAviso(selectores::cargando("Cargando tus chats…"));
    } else if (!controller_.loadError) {
      lista_.mostrarAviso(selectores::aviso("Todavía no tenés chats. Creá uno y volvé a compartir."));
    } else {
      lista_.mostrarAviso(selectores::aviso("No pudimos cargar tus chats. Revisá tu conexión.", "Reintentar",
                                            [this] { spawn(controller_.loadFromBackend(), "[compartir] "); }));
    }
    return;
  }
  for (const Json* chat :
       selectores::conNombre(chats, selectores::consultaRecortada(searchController_.get_text().raw())))
    visibles_.push_back(*chat);
  if (visibles_.empty()) {
    lista_.mostrarAviso(selectores::aviso("Ningún chat coincide con la búsqueda."));
    return;
  }
  std::vector<std::string> claves;
  for (const Json& chat : visibles_) claves.push_back(idDe(chat));
  lista_.mostrarFilas(std::move(claves), selectores::huellaDe(visibles_, selectores::kCamposDeChat));
  lista_.paraCadaViva([this](const std::string& id, Gtk::Widget& widget) {
    auto& fila = static_cast<selectores::FilaDeSelector&>(widget);
    // An empty elegido_ equals no id, so with no choice the rows all lose their mark.
    const bool elegida = elegido_ == id;
    fila.ponerFinal(elegida ? &selectores::marcaDeElegido(true) : nullptr);
    fila.ponerElegida(elegida);
  });
}

// Without the two state entries, a failed load that brings no chats would change nothing here and
// the notice would not be swapped.
std::vector<std::string> ShareTargetScreen::huella() const {
  auto huella = selectores::huellaDe(controller_.chatsEnOrden(), selectores::kCamposDeChat);
  huella.push_back(controller_.chatsListos() ? "listos" : "cargando");
  huella.push_back(controller_.loadError ? "con error" : "sin error");
  return huella;
}

void ShareTargetScreen::barraDeEnvio(const Json* chat) {
  vaciar(barra_);
  barra_.set_visible(chat != nullptr);
  if (!chat) return;
  auto* nombre = Gtk::make_managed<Gtk::Label>(json::text(*chat, "name"));
  nombre->set_name("compartir-elegido");
  nombre->set_xalign(0);
  nombre->set_ellipsize(Pango::ELLIPSIZE_END);
  nombre->get_style_context()->add_class("selector-titulo-de-fila");
  barra_.pack_start(*nombre, Gtk::PACK_EXPAND_WIDGET);
  auto& abrir = selectores::botonConIcono("Abrir chat", "go-next-symbolic", "compartir-enviar");
  abrir.set_image_position(Gtk::POS_RIGHT);
  // The handler keeps a copy of the id, as chat points into data the controller may replace.
  abrir.signal_clicked().connect([this, id = idDe(*chat)] { cerrarSiSigueAbierta(*this, id); });
  barra_.pack_end(abrir, Gtk::PACK_SHRINK);
  barra_.show_all();
}

Gtk::Widget& ShareTargetScreen::crearFila(const std::string& id) {
  Json chat = Json{{"id", id}};
  for (const Json& visible : visibles_)
    if (idDe(visible) == id) chat = visible;
  const std::string nombre = json::text(chat, "name");
  const bool grupo = json::flag(chat, "isGroup");
  const bool elegida = elegido_ == id;
  auto& fila =
      selectores::fila({.nombre = "compartir-chat-" + id,
                        .avatar = &selectores::avatarDeFila(nombre, json::optionalText(chat, "avatarUrl"), grupo),
                        .titulo = nombre,
                        .subtitulo = grupo ? std::optional<std::string>("Grupo") : std::nullopt,
                        .final = elegida ? &selectores::marcaDeElegido(true) : nullptr});
  fila.ponerElegida(elegida);
  fila.signal_clicked().connect([this, id] {
    if (auto* ventana = dynamic_cast<Gtk::Window*>(get_toplevel())) ventana->unset_focus();
    // The choice is single and a second click undoes it: with "a" chosen, clicking "b" gives "b",
    // and clicking "b" again gives none.
    elegido_ = elegido_ == id ? std::nullopt : std::optional<std::string>(id);
    lista();
  });
  return fila;
}

}  // namespace zavilo
