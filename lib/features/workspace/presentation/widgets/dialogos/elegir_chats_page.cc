/*
 * Asks which chats a delegated access may read, and offers a page for picking them one by one.
 * preguntarQueChats puts the question and, when the user wants to choose, pushes the page and
 * waits for the number of chats saved. The page loads its chats once into eleccion_; after that,
 * handlers change eleccion_ and redraw, and dibujar() derives all of the content from eleccion_,
 * error_ and guardando_. The filter, bulk and tick handlers leave the redraw to the idle loop,
 * because it replaces the very widget that is signalling. Coroutines test a life token after each
 * wait before they touch the page.
 */
#include "features/workspace/presentation/widgets/dialogos/elegir_chats_page.h"

#include <algorithm>

#include <glibmm/main.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/image.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>

#include "core/navegacion/navegacion_segura.h"
#include "core/network/api_exception.h"
#include "core/utils/utf16.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/lista_bajo_demanda.h"
#include "core/widgets/pintura.h"
#include "features/workspace/data/agentes_repository.h"
#include "features/workspace/presentation/widgets/dialogos/piezas.h"
#include "core/widgets/lienzo.h"

namespace zavilo {
namespace {

// Prefers the message carried by an ApiException. The cast is on a pointer, so another kind of
// exception gives null and falls through to what().
std::string mensajeDe(const std::exception& error) {
  if (const auto* api = dynamic_cast<const ApiException*>(&error)) return api->message;
  return error.what();
}

// The 40 x 40 badge in the chat's colour (22 % opaque, 8 % when closed to
// assistants): a circle for a direct chat, else a square with 12 px corners,
// with the name's first character upper-cased.
class Insignia : public Lienzo {
 public:
  // Copies what it needs from the chat, so the badge does not depend on the chat object
  // afterwards.
  explicit Insignia(const ChatElegible& chat)
      : letra_(Glib::ustring(primerCaracter(chat.nombre)).uppercase()),
        directo_(chat.esDirecto()),
        alfa_(chat.permitido ? 0.22 : 0.08) {
    set_size_request(40, 40);
    const ColorDeChat color = colorDeChat(chat);
    if (color.rgb) {
      rgb_ = *color.rgb;
    } else {
      const ZaviloColors& paleta = ZaviloColors::light();
      const Argb tonos[] = {paleta.orange, paleta.blue, paleta.magenta, paleta.green, paleta.yellow};
      // The mask drops the alpha byte: 0xFF336699 becomes 0x336699. color.paleta indexes the five
      // tones above, so it must lie between 0 and 4.
      rgb_ = tonos[color.paleta] & 0xFFFFFF;
    }
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // A radius of 20 is half the side, which turns the square into a circle.
    const double r = directo_ ? 20 : 12;
    trazarRectanguloRedondeado(cr, 0, 0, 40, 40, r);
    // Splits the colour into cairo's 0 to 1 range: 0xFF8000 gives 1.0, about 0.5 and 0.
    const double rojo = ((rgb_ >> 16) & 0xFF) / 255.0, verde = ((rgb_ >> 8) & 0xFF) / 255.0, azul = (rgb_ & 0xFF) / 255.0;
    cr->set_source_rgba(rojo, verde, azul, alfa_);
    cr->fill();
    auto layout = create_pango_layout(letra_);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    // The letter uses the same colour fully opaque, so it stands out from the faint background and
    // stays readable on a closed chat.
    cr->set_source_rgb(rojo, verde, azul);
    // Centres the letter by its measured size: a layout of 12 by 18 starts at (14, 11).
    cr->move_to((40 - w) / 2.0, (40 - h) / 2.0);
    layout->show_in_cairo_context(cr);
    return true;
  }

 private:
  Glib::ustring letra_;
  bool directo_;
  double alfa_;
  std::uint32_t rgb_ = 0;
};

}  // namespace

// The repository and the clock are kept by reference and must outlive the page. The first
// dibujar() comes before the load is spawned, so the spinner is already in place while the chats
// are on their way.
ElegirChatsPage::ElegirChatsPage(AccesoDelegado acceso, AgentesRepository& repositorio, Clock& reloj)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), acceso_(std::move(acceso)), repositorio_(repositorio), reloj_(reloj) {
  set_name("elegir-chats");
  get_style_context()->add_class("zavilo-fondo");
  auto* barra = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  barra->set_border_width(8);
  Gtk::Button& atras = botonDeIcono("elegir-chats-atras", "go-previous-symbolic", "Atrás");
  atras.set_size_request(44, 44);
  atras.signal_clicked().connect([this] {
    if (auto* navegador = Navegador::de(*this)) navegador->atras();
  });
  barra->pack_start(atras, Gtk::PACK_SHRINK);
  auto* titulos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  titulos->pack_start(etiqueta("Elegir chats", {"zavilo-titulo"}), Gtk::PACK_SHRINK);
  titulos->pack_start(etiqueta(acceso_.etiqueta + (acceso_.clienteHost ? " · " + *acceso_.clienteHost : ""),
                               {"zavilo-apagado"}),
                      Gtk::PACK_SHRINK);
  barra->pack_start(*titulos, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*barra, Gtk::PACK_SHRINK);
  // The search field stays put while the rest is rebuilt, so typing keeps
  // its focus; it shows once the chats are there.
  busqueda_.set_margin_start(12);
  busqueda_.set_margin_end(12);
  // Keeps the show_all at the end of the constructor from revealing the field; the explicit show()
  // in dibujar() still works.
  busqueda_.set_no_show_all(true);
  pack_start(busqueda_, Gtk::PACK_SHRINK);
  pack_start(contenido_, Gtk::PACK_EXPAND_WIDGET);

  busqueda_.set_name("buscar-chats");
  busqueda_.set_placeholder_text("Buscar chats…");
  busqueda_.get_accessible()->set_name("Buscar chats");
  busqueda_.signal_changed().connect([this] {
    if (!eleccion_) return;
    eleccion_->buscar(busqueda_.get_text());
    // Can redraw at once, because the field is outside contenido_ and is not replaced.
    dibujar();
  });
  dibujar();
  show_all();
  spawn(cargar(), "chats del agente");
}

// Ends with either eleccion_ or error_ set, and the redraw at the end shows whichever it is. It is
// started once, from the constructor.
Task<> ElegirChatsPage::cargar() {
  auto vivo = vida_.token();
  try {
    auto chats = co_await repositorio_.chatsDelAgente(acceso_.id);
    // The page may have been closed during the request; its members must not be touched then.
    if (!vivo) co_return;
    eleccion_.emplace(std::move(chats));
  } catch (const std::exception& error) {
    if (!vivo) co_return;
    error_ = mensajeDe(error);
  }
  dibujar();
}

// Replaces the whole content with one of three states: the load error, the spinner, or the list
// with its footer. error_ comes only from a failed load; a failed save gives a notice and leaves
// the list in place.
void ElegirChatsPage::dibujar() {
  for (Gtk::Widget* hijo : contenido_.get_children()) {
    contenido_.remove(*hijo);
    // The old widgets go to destruirLuego instead of being deleted on the spot, since guardar()
    // gets here from a click on a button that is one of their descendants.
    destruirLuego(*hijo);
  }
  if (error_) {
    Gtk::Label& texto = etiqueta("No se pudieron traer tus chats: " + *error_, {"zavilo-apagado"});
    texto.set_name("elegir-chats-error");
    texto.set_halign(Gtk::ALIGN_CENTER);
    texto.set_valign(Gtk::ALIGN_CENTER);
    contenido_.pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  } else if (!eleccion_) {
    auto* ruedita = Gtk::make_managed<Gtk::Spinner>();
    ruedita->set_name("elegir-chats-cargando");
    ruedita->start();
    contenido_.pack_start(*ruedita, Gtk::PACK_EXPAND_WIDGET);
  } else {
    busqueda_.show();
    contenido_.pack_start(cuerpo(), Gtk::PACK_EXPAND_WIDGET);
    contenido_.pack_start(pie(), Gtk::PACK_SHRINK);
  }
  contenido_.show_all();
}

// Needs eleccion_ to be set. The time is read once, so the summary, the bulk button and the
// visible list all describe the same moment.
Gtk::Widget& ElegirChatsPage::cuerpo() {
  const std::int64_t ahora = reloj_.nowMs();
  auto* caja = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  caja->set_border_width(12);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  for (FiltroDeChats filtro : filtrosDeChats()) {
    auto* chip = Gtk::make_managed<Gtk::ToggleButton>(etiquetaDe(filtro));
    chip->set_name("filtro-" + nombreDe(filtro));
    // Set before the handler is connected, so drawing a chip does not count as touching its
    // filter.
    chip->set_active(eleccion_->filtro() == filtro);
    if (eleccion_->filtro() == filtro) chip->get_style_context()->add_class("zavilo-lleno");
    chip->signal_clicked().connect([this, filtro] {
      eleccion_->tocarFiltro(filtro);
      // The redraw removes this chip, so it waits until the signal is over. The guard is there
      // because the page may be gone by the time the idle call runs.
      Glib::signal_idle().connect_once(vida_.guard([this] { dibujar(); }));
    });
    chips->pack_start(*chip, Gtk::PACK_SHRINK);
  }
  auto* desliza = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The chips scroll sideways when they do not fit; with no vertical scrolling, the strip takes
  // their full height.
  desliza->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  desliza->add(*chips);
  caja->pack_start(*desliza, Gtk::PACK_SHRINK);

  auto* resumen = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label& texto = etiqueta(eleccion_->resumen(ahora), {"zavilo-apagado"});
  texto.set_name("elegir-chats-resumen");
  resumen->pack_start(texto, Gtk::PACK_EXPAND_WIDGET);
  // No text means that there is nothing to offer in bulk, and the button is left out.
  if (auto masivo = eleccion_->textoMasivo(ahora)) {
    Gtk::Button& b = boton(*masivo, "elegir-visibles", {"zavilo-texto"});
    b.signal_clicked().connect([this] {
      // Reads the clock again, so the action goes by the time of the click and not by that of the
      // last redraw.
      eleccion_->aplicarMasivo(reloj_.nowMs());
      Glib::signal_idle().connect_once(vida_.guard([this] { dibujar(); }));
    });
    resumen->pack_end(b, Gtk::PACK_SHRINK);
  }
  caja->pack_start(*resumen, Gtk::PACK_SHRINK);

  const auto visibles = eleccion_->visibles(ahora);
  if (visibles.empty()) {
    Gtk::Label& nada = etiqueta("Ningún chat con ese filtro", {"zavilo-apagado"});
    nada.set_halign(Gtk::ALIGN_CENTER);
    caja->pack_start(nada, Gtk::PACK_EXPAND_WIDGET);
    return *caja;
  }
  auto* lista = Gtk::make_managed<ListaBajoDemanda>(
      [this](const std::string& id) -> Gtk::Widget& {
        const auto& chats = eleccion_->chats();
        // Rows are made on demand, so the chat is looked up by id each time. The result is used
        // directly, which requires every key given to the list to be the id of a chat in
        // eleccion_.
        auto chat = std::find_if(chats.begin(), chats.end(), [&](const ChatElegible& c) { return c.id == id; });
        return fila(*chat);
      },
      48);
  std::vector<std::string> ids;
  // visibles holds pointers and ends with this method, so the list gets copies of the ids.
  for (const ChatElegible* chat : visibles) ids.push_back(chat->id);
  lista->ponerClaves(std::move(ids));
  caja->pack_start(*lista, Gtk::PACK_EXPAND_WIDGET);
  return *caja;
}

// Returns a plain box for a closed chat and a check button wrapped around the same box for any
// other. The outer widget carries the "chat-" name in both cases.
Gtk::Widget& ElegirChatsPage::fila(const ChatElegible& chat) {
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  fila->pack_start(*Gtk::make_managed<Insignia>(chat), Gtk::PACK_SHRINK);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  Gtk::Label& nombre = etiqueta(chat.nombre, {"zavilo-tinta"});
  nombre.set_line_wrap(false);
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  textos->pack_start(nombre, Gtk::PACK_SHRINK);
  // The first match wins: a closed chat shows only that it takes no assistants, and an open team
  // chat reads "Equipo" before esDirecto() is asked. With no match there is no second line.
  const char* segunda = !chat.permitido ? "El grupo no acepta asistentes"
                        : chat.equipoNombre ? "Equipo"
                        : chat.esDirecto()  ? "Directo"
                                            : nullptr;
  if (segunda) textos->pack_start(etiqueta(segunda, {"zavilo-apagado"}), Gtk::PACK_SHRINK);
  fila->pack_start(*textos, Gtk::PACK_EXPAND_WIDGET);
  // A closed chat gets no check button, so it cannot be ticked from its row.
  if (!chat.permitido) {
    auto* vedado = Gtk::make_managed<Gtk::Image>();
    vedado->set_from_icon_name("action-unavailable-symbolic", Gtk::ICON_SIZE_BUTTON);
    vedado->get_style_context()->add_class("zavilo-apagado");
    fila->pack_end(*vedado, Gtk::PACK_SHRINK);
    fila->set_name("chat-" + chat.id);
    return *fila;
  }
  auto* marca = Gtk::make_managed<Gtk::CheckButton>();
  marca->set_name("chat-" + chat.id);
  // Set before the handler is connected; otherwise drawing a chosen chat would toggle it off
  // again.
  marca->set_active(eleccion_->elegido(chat.id));
  marca->get_accessible()->set_name(chat.nombre);
  marca->add(*fila);
  // The id is copied because the handler runs long after the chat reference was passed in. The
  // redraw that follows brings the summary and the footer's count up to date.
  marca->signal_toggled().connect([this, id = chat.id] {
    eleccion_->alternar(id);
    Glib::signal_idle().connect_once(vida_.guard([this] { dibujar(); }));
  });
  return *marca;
}

// Needs eleccion_ to be set. The count and the state of the save button are worked out on each
// redraw, so they follow every tick.
Gtk::Widget& ElegirChatsPage::pie() {
  auto* pie = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  pie->set_border_width(12);
  pie->get_style_context()->add_class("zavilo-superficie");
  const auto contador = eleccion_->contador();
  auto* cuenta = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  cuenta->set_name("contador-elegidos");
  Gtk::Label& texto = etiqueta(contador.texto, {"zavilo-tinta"});
  texto.set_line_wrap(false);
  cuenta->pack_start(texto, Gtk::PACK_SHRINK);
  if (contador.pasado) cuenta->pack_start(etiqueta(*contador.pasado, {"zavilo-destructivo"}), Gtk::PACK_SHRINK);
  pie->pack_start(*cuenta, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button& guardar = boton(guardando_ ? "Guardando…" : "Guardar", "guardar-chats", {"zavilo-lleno"});
  guardar.set_sensitive(eleccion_->puedeGuardar(guardando_));
  // this-> is needed: the local button named guardar hides the method.
  guardar.signal_clicked().connect([this] { spawn(this->guardar(), "guardar chats del agente"); });
  pie->pack_end(guardar, Gtk::PACK_SHRINK);
  return *pie;
}

// Saves the selection and closes the page with the number of chosen chats, which is what push<int>
// in preguntarQueChats receives.
Task<> ElegirChatsPage::guardar() {
  if (guardando_ || !eleccion_) co_return;
  // Set before the redraw so that the button reads "Guardando…", and before the wait so that a
  // second call returns at once. After a success it stays set, since the page is closing.
  guardando_ = true;
  dibujar();
  auto vivo = vida_.token();
  Montaje vista(*this);
  try {
    co_await repositorio_.guardarChatsDelAgente(acceso_.id, eleccion_->elegidos());
    if (!vivo) co_return;
    cerrarSiSigueAbierta(*this, static_cast<int>(eleccion_->elegidos().size()));
  } catch (const std::exception& error) {
    if (!vivo) co_return;
    // Cleared before the redraw, so the button is offered again and the selection survives for
    // another try.
    guardando_ = false;
    dibujar();
    avisar(vista, "No se pudo guardar: " + mensajeDe(error), true);
  }
}

// Gives back the updated access, or nothing when no change was made: the question does not apply,
// it was dismissed, the answer was "Ninguno", or the page or the save came to nothing.
Task<std::optional<AccesoDelegado>> preguntarQueChats(Gtk::Widget& contexto, AccesoDelegado acceso,
                                                      AgentesRepository& repositorio) {
  if (!acceso.chatsDisponible || !acceso.activo()) co_return std::nullopt;
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  enum class QueChats { ninguno, elegir, todos };
  std::vector<AccionAdaptativa<QueChats>> respuestas = {{QueChats::ninguno, "Ninguno", "action-unavailable-symbolic"},
                                                        {QueChats::elegir, "Elegir…", "view-list-symbolic"}};
  // The third answer is added only for an access that supports it, so the choice of everything
  // cannot arrive otherwise.
  if (acceso.chatsTodosDisponible) respuestas.push_back({QueChats::todos, "Todos", "user-available-symbolic"});
  // Both are taken before the question is put, because contexto and the navigator may be gone when
  // the answer comes.
  Montaje vista(contexto);
  auto vivo = navegador->vida();
  const auto respuesta = co_await elegirAccionAdaptativa<QueChats>(
      contexto, respuestas, "¿Qué chats puede leer «" + acceso.etiqueta + "»?");
  if (!vivo || !respuesta || *respuesta == QueChats::ninguno) co_return std::nullopt;
  if (*respuesta == QueChats::elegir) {
    const auto n = co_await navegador->push<int>(
        *Gtk::make_managed<ElegirChatsPage>(acceso, repositorio, Clock::system()));
    // Leaving the page without saving gives no number, so the access counts as unchanged.
    if (!n) co_return std::nullopt;
    // The page has already saved, so only the local copy is updated here, with the new count.
    co_return acceso.copyWith(std::nullopt, *n, true);
  }
  try {
    // This answer has no page behind it, so the save happens here. A failure is reported and gives
    // nothing back, and the caller keeps the access it had.
    AccesoDelegado nuevo = co_await repositorio.cambiarChats(acceso.id, true);
    avisar(vista, "Lee todos tus grupos, también los nuevos");
    co_return nuevo;
  } catch (const std::exception& error) {
    avisar(vista, "No se pudo guardar: " + mensajeDe(error), true);
    co_return std::nullopt;
  }
}

}  // namespace zavilo
