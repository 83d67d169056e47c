#include "features/workspace/presentation/widgets/selectores/share_target_screen.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "core/navegacion/navegacion_segura.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/selectores/filtros.h"

namespace zavilo {
namespace {

using selectores::idDe;

constexpr int kMaximoDeFotos = 3;

// A 48 x 48 picture of an image item, or nothing when it cannot be read.
Gtk::Widget* miniatura(const SharedItem& item) {
  try {
    auto pixbuf = Gdk::Pixbuf::create_from_file(item.valor, 48, 48, true);
    auto* imagen = Gtk::make_managed<Gtk::Image>(pixbuf);
    imagen->set_size_request(48, 48);
    return imagen;
  } catch (const Glib::Error&) {
    return nullptr;
  }
}

Gtk::Widget& icono(const char* nombre) {
  auto* caja = Gtk::make_managed<Gtk::Box>();
  caja->set_name("compartir-icono");
  caja->set_size_request(48, 48);
  caja->get_style_context()->add_class("selector-icono-grande");
  auto* imagen = Gtk::make_managed<Gtk::Image>(nombre, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  caja->pack_start(*imagen, Gtk::PACK_EXPAND_WIDGET);
  return *caja;
}

}  // namespace

Gtk::Widget& vistaPreviaDeCompartidos(const std::vector<SharedItem>& items) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->set_name("compartir-vista-previa");
  fila->set_border_width(12);
  fila->get_style_context()->add_class("selector-vista-previa");
  const auto esTipo = [](TipoCompartido tipo) { return [tipo](const SharedItem& item) { return item.tipo == tipo; }; };
  int fotos = 0;
  for (const SharedItem& item : items) {
    if (item.tipo != TipoCompartido::imagen || fotos == kMaximoDeFotos) continue;
    if (Gtk::Widget* foto = miniatura(item)) {
      fila->pack_start(*foto, Gtk::PACK_SHRINK);
      ++fotos;
    }
  }
  if (std::none_of(items.begin(), items.end(), esTipo(TipoCompartido::imagen))) {
    const char* nombre = "text-x-generic-symbolic";
    if (std::any_of(items.begin(), items.end(), esTipo(TipoCompartido::texto)))
      nombre = "x-office-document-symbolic";
    else if (!items.empty() && items.front().tipo == TipoCompartido::video)
      nombre = "camera-video-symbolic";
    fila->pack_start(icono(nombre), Gtk::PACK_SHRINK);
  }
  auto* resumen = Gtk::make_managed<Gtk::Label>(resumenCompartido(items));
  resumen->set_name("compartir-resumen");
  resumen->set_xalign(0);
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
  escucha_ = controller_.addListener([this] { contenido(); });
  show_all();
  contenido();
}

void ShareTargetScreen::contenido() {
  searchController_.set_visible(!controller_.chatsEnOrden().empty());
  lista();
}

void ShareTargetScreen::lista() {
  const std::vector<const Json*> chats = controller_.chatsEnOrden();
  barraDeEnvio(selectores::ultimoConId(chats, elegido_));
  visibles_.clear();
  if (chats.empty()) {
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
  lista_.mostrarFilas(std::move(claves));
  lista_.paraCadaViva([this](const std::string& id, Gtk::Widget& widget) {
    auto& fila = static_cast<selectores::FilaDeSelector&>(widget);
    const bool elegida = elegido_ == id;
    fila.ponerFinal(elegida ? &selectores::marcaDeElegido(true) : nullptr);
    fila.ponerElegida(elegida);
  });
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
    elegido_ = elegido_ == id ? std::nullopt : std::optional<std::string>(id);
    lista();
  });
  return fila;
}

}  // namespace zavilo
