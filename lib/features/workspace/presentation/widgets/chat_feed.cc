#include "features/workspace/presentation/widgets/chat_feed.h"

#include <algorithm>

#include <set>

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stylecontext.h>

#include "core/runtime/debug_log.h"
#include "core/utils/zavilo_colors.h"
#include "core/widgets/color_del_tema.h"
#include "core/widgets/foco_y_toque.h"
#include "core/widgets/presion_larga.h"
#include "core/widgets/vistas_pequenas.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/presentation/feed/marcado_de_texto.h"
#include "features/workspace/presentation/feed/reglas_de_burbuja.h"
#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"
#include "features/workspace/presentation/widgets/acciones_con_mouse.h"
#include "features/workspace/presentation/widgets/bloque_de_avisos.h"
#include "features/workspace/presentation/widgets/capa_de_islas.h"
#include "features/workspace/presentation/widgets/chat_message_bubble.h"
#include "features/workspace/presentation/widgets/islas_del_mensaje.h"
#include "features/workspace/presentation/widgets/typing_bubble.h"

namespace zavilo {
namespace {

using feed::FormaDeFila;

// Blocks of notices the user opened, by their first notice's id, for the
// whole run of the application.
std::set<std::string>& bloquesAbiertos() {
  static std::set<std::string> abiertos;
  return abiertos;
}

// Every widget below `raiz`, depth first.
std::vector<Gtk::Widget*> descendientes(Gtk::Widget& raiz) {
  std::vector<Gtk::Widget*> todos;
  auto* contenedor = dynamic_cast<Gtk::Container*>(&raiz);
  if (!contenedor) return todos;
  for (Gtk::Widget* hijo : contenedor->get_children()) {
    todos.push_back(hijo);
    for (Gtk::Widget* nieto : descendientes(*hijo)) todos.push_back(nieto);
  }
  return todos;
}

// An open block of notices, and an opened long text, are measured apart
// from their folded selves.
constexpr std::string_view kSufijoAbierto = "\x1f" "abierto";

// Marks the part of a message's row that its tints cover.
constexpr const char* kBanda = "zavilo-banda-de-mensaje";

std::string textoDelDivisor(int cantidad) {
  return cantidad == 1 ? "1 mensaje no leído" : std::to_string(cantidad) + " mensajes no leídos";
}

// The room around the bubble lies inside it, so that its band's tint covers it.
void ponerHolguraDe(ChatMessageBubble& vista, const Message& mensaje, const feed::FilaDeMensaje& hechos) {
  const bool sistema = mensaje.type == MessageType::system;
  const int hueco = sistema ? 0 : (hechos.empiezaGrupo ? 8 : 2);
  if (hueco > 0) vista.ponerHolgura(20, hueco - 2 + static_cast<int>(feed::holguraInferior(mensaje)) + 1, 1);
  else vista.ponerHolgura(20, 0, 0);
}

// Whether `nuevas` show another conversation than `antes`: the newest
// message shown before is gone (the first key is the typing row, shared by
// every chat).
bool esOtraConversacion(const std::vector<std::string>& antes, const std::vector<std::string>& nuevas) {
  if (antes.size() < 2) return true;
  return std::find(nuevas.begin() + 1, nuevas.end(), antes[1]) == nuevas.end();
}

}  // namespace

// The parts of a message row's content that another message of its mold refills.
struct ChatFeed::PiezasDeFila {
  ChatMessageBubble* burbuja = nullptr;
  Gtk::Label* dia = nullptr;
  Gtk::Label* divisor = nullptr;
};

// One row of the list: its content is rebuilt in place when the chat
// changes, and while it stands for a message it is that message's anchor.
// It has a window of its own: when rows above are measured and this one
// only moves, GTK moves the window and leaves the content's layout alone.
// While the selection is on, the row takes every click over its content.
class ChatFeed::Fila : public Gtk::EventBox {
 public:
  Fila(ChatFeed& feed, std::string clave)
      : feed_(feed), clave_(std::move(clave)), feedVivo_(feed.vivo_) {
    set_visible_window(true);
    feed_.vivas_.insert(this);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
    // The row's window tells its bubble when the mouse comes and goes; while
    // messages are being selected a bubble offers nothing of its own.
    signal_enter_notify_event().connect([this](GdkEventCrossing*) {
      if (auto* acciones = accionesConMouse(); acciones && !lectura.modo) acciones->ponerEncima(true);
      return false;
    });
    // A new content may hold other buttons: they are looked for again.
    signal_add().connect([this](Gtk::Widget*) {
      acciones_.reset();
      banda_.reset();
      pintarBanda();
    });
    signal_remove().connect([this](Gtk::Widget*) {
      acciones_.reset();
      banda_.reset();
      molde.reset();
      piezas = {};
    });
    signal_leave_notify_event().connect([this](GdkEventCrossing* cruce) {
      // Moving onto a button inside the row is not leaving it.
      if (cruce->detail == GDK_NOTIFY_INFERIOR) return false;
      if (auto* acciones = accionesConMouse()) acciones->ponerEncima(false);
      return false;
    });
    signal_button_release_event().connect([this](GdkEventButton* evento) {
      if (evento->button != 1 || !puedeAlternar()) return false;
      // A long press already toggled the row.
      if (!PresionLarga::presionTomada()) alternar();
      return true;
    });
  }
  ~Fila() override {
    soltarAncla();
    if (*feedVivo_ && feed_.deslizada_ == this) feed_.deslizada_ = nullptr;
    // Rows may outlive the feed's own members while GTK takes the list down.
    if (*feedVivo_) {
      feed_.vivas_.erase(this);
      if (feed_.capaDeIslas_) feed_.capaDeIslas_->olvidar(this);
    }
  }
  const std::string& clave() const { return clave_; }

  // Put aside by the list: it belongs to no message, and the feed forgets
  // it, until it is taken again. Its content goes on an idle turn before the
  // next frame, as a dropped row's would: nothing of it is found after.
  void apartar() {
    vaciarLuego();
    soltarAncla();
    if (feed_.deslizada_ == this) feed_.deslizada_ = nullptr;
    feed_.vivas_.erase(this);
    if (feed_.capaDeIslas_) feed_.capaDeIslas_->olvidar(this);
  }
  // Taken again for `clave`: nothing of what it showed before stays, its
  // tints, its selection and a half-made double click included; its content
  // waits for the feed, which fills it in place or builds it anew.
  void retomar(std::string clave) {
    clave_ = std::move(clave);
    set_name(clave_);
    mapa.reset();
    hechos.reset();
    noLeidos = 0;
    marcable.reset();
    focoDeBusqueda = conMenu = resaltada_ = false;
    dobleClic_ = {};
    // A row that read no selection is as a new one: nothing to paint again.
    if (lectura != feed::LecturaDeSeleccion{}) {
      lectura = {};
      pintarSeleccion();
    }
    pintarBanda();
    feed_.vivas_.insert(this);
  }

  // What it was built from: a copy of the message map, the row's derived
  // facts and the unread count its divider shows.
  std::optional<Json> mapa;
  std::optional<feed::FilaDeMensaje> hechos;
  int noLeidos = 0;
  // The mold of its content and the parts another message of that mold
  // refills (none: the content is built anew for another message).
  std::optional<feed::MoldeDeFila> molde;
  PiezasDeFila piezas;
  // The id the selection marks, for a selectable message.
  std::optional<std::string> marcable;
  feed::LecturaDeSeleccion lectura;

  // Reads the selection; the row's look changes only when the reading does.
  void leerSeleccion(const SeleccionEnFeed& seleccion) {
    const bool modo = seleccion.activa && seleccion.activa();
    const bool contenida = marcable && seleccion.contiene && seleccion.contiene(*marcable);
    const auto nueva = feed::leerSeleccion(modo, marcable.has_value(), contenida,
                                           seleccion.cantidad ? seleccion.cantidad() : 0);
    if (nueva == lectura) return;
    lectura = nueva;
    pintarSeleccion();
  }
  void pintarSeleccion() {
    pintarBanda();
    // In selection mode the row's window lies over its content, so clicks
    // reach the row and not the bubble, whose mouse buttons go away.
    set_above_child(lectura.modo);
    if (auto* acciones = accionesConMouse(); acciones && lectura.modo) acciones->ponerEncima(false);
    if (puedeAlternar()) {
      get_accessible()->set_description(lectura.seleccionada ? "quitar de la selección" : "seleccionar");
    } else {
      get_accessible()->set_description("");
    }
  }

  void anclar(feed::FeedNavigator* navegador, const std::optional<std::string>& id) {
    soltarAncla();
    if (!navegador || !id) return;
    navegador_ = navegador;
    id_ = *id;
    navegador_->registrar(id_, this);
    escucha_ = navegador_->addListener([this] { pintarResaltado(); });
    pintarResaltado();
  }

  // Leaves the navigator it registered with for `navegador` (none: for good).
  void cambiarNavegador(feed::FeedNavigator* navegador) {
    const std::optional<std::string> id = navegador_ ? std::optional(id_) : std::nullopt;
    soltarAncla();
    anclar(navegador, id);
  }

  // Whether the row is the focused search hit, and whether its message's menu is open.
  bool focoDeBusqueda = false;
  bool conMenu = false;

  // The row's tints (selected, highlighted, menu open, search hit) go on its
  // band: the message below its day chip and unread divider, which keep the
  // feed's own background. A row without a band is tinted whole.
  void pintarBanda() {
    Gtk::Widget& banda = this->banda();
    const std::pair<const char*, bool> tintes[] = {{"zavilo-seleccionada", lectura.seleccionada},
                                                   {"zavilo-resaltado", resaltada_},
                                                   {"zavilo-menu-abierto", conMenu},
                                                   {"zavilo-foco-de-busqueda", focoDeBusqueda}};
    for (const auto& [clase, puesto] : tintes) {
      if (&banda != this) get_style_context()->remove_class(clase);
      if (puesto) banda.get_style_context()->add_class(clase);
      else banda.get_style_context()->remove_class(clase);
    }
  }

  bool puedeAlternar() const { return lectura.modo && marcable; }
  // The bubble's mouse buttons in this row, if it has any; looked for once
  // per content, not on every crossing of the pointer.
  AccionesConMouse* accionesConMouse() {
    if (!acciones_) {
      acciones_ = nullptr;
      for (Gtk::Widget* w : descendientes(*this)) {
        if (auto* acciones = dynamic_cast<AccionesConMouse*>(w)) {
          acciones_ = acciones;
          break;
        }
      }
    }
    return *acciones_;
  }
  void alternar() {
    if (feed_.entradas_.seleccion.alternar) feed_.entradas_.seleccion.alternar(*marcable);
  }
  // A press anywhere over the row, before the bubble gets it (and left to it).
  void alApretar(double x, double y) {
    // System notices carry no reply gesture.
    if (!mapa || json::text(*mapa, "type") == "system" || !feed_.entradas_.onReply) return;
    GdkEvent* evento = gtk_get_current_event();
    if (!evento) return;
    GdkDevice* origen = gdk_event_get_source_device(evento);
    const bool esRaton = origen && gdk_device_get_source(origen) == GDK_SOURCE_MOUSE;
    guint boton = 0;
    gdk_event_get_button(evento, &boton);
    const std::int64_t ms = gdk_event_get_time(evento);
    gdk_event_free(evento);
    if (dobleClic_.apretar(ms, x, y, esRaton, boton)) feed_.entradas_.onReply(*mapa);
  }
  void soltarAncla() {
    if (navegador_) navegador_->quitar(id_, this);
    escucha_.disconnect();
    navegador_ = nullptr;
  }
  void pintarResaltado() {
    resaltada_ = navegador_ && navegador_->resaltado() == id_;
    pintarBanda();
  }

  // Empties the row on an idle turn, unless it was taken again by then.
  void vaciarLuego() {
    if (!get_child()) return;
    Glib::signal_idle().connect_once(sigc::track_obj(
                                         [this] {
                                           if (*feedVivo_ && !feed_.vivas_.count(this)) delete get_child();
                                         },
                                         *this),
                                     Glib::PRIORITY_HIGH_IDLE);
  }

  ChatFeed& feed_;
  std::string clave_;
  std::shared_ptr<bool> feedVivo_;
  feed::FeedNavigator* navegador_ = nullptr;
  std::string id_;
  ScopedConnection escucha_;
  feed::DobleClicEnMensaje dobleClic_;
  // The buttons of the content now (none when it has none), once looked for.
  std::optional<AccionesConMouse*> acciones_;
  // The band of the content now (none: the row itself), once looked for.
  std::optional<Gtk::Widget*> banda_;
  bool resaltada_ = false;

  Gtk::Widget& banda() {
    if (!banda_) {
      banda_ = nullptr;
      for (Gtk::Widget* w : descendientes(*this)) {
        if (w->get_data(kBanda)) {
          banda_ = w;
          break;
        }
      }
    }
    return *banda_ ? **banda_ : *this;
  }
};

// The list's scroll position as the navigator reads it: offsets count from
// the newest message (the bottom), rows are found by their allocation.
class ChatFeed::Posicion : public feed::PosicionDeDesplazamiento {
 public:
  explicit Posicion(ChatFeed& feed) : feed_(feed) {}
  bool adjunta() const override { return feed_.lista_.get_realized(); }
  double desplazamiento() const override { return maximo() - ajuste()->get_value(); }
  double altoDeVista() const override { return ajuste()->get_page_size(); }
  double minimo() const override { return 0; }
  double maximo() const override { return std::max(0.0, ajuste()->get_upper() - ajuste()->get_page_size()); }
  void saltarA(double valor) override {
    ajuste()->set_value(maximo() - valor);
    feed_.lista_.actualizar();
  }
  Task<> despuesDelCuadro() override {
    Completion<void> hecho;
    Glib::signal_idle().connect_once([hecho] { hecho.resolve(); }, Glib::PRIORITY_LOW);
    return hecho.task();
  }
  bool vive(feed::ContextoDeFila fila) const override {
    return feed_.vivas_.count(static_cast<Fila*>(const_cast<void*>(fila))) > 0;
  }
  std::optional<std::pair<double, double>> bordesPara(feed::ContextoDeFila fila) const override {
    auto caja = cajaDe(fila);
    if (!caja) return std::nullopt;
    const double pagina = altoDeVista();
    return std::make_pair(maximo() - caja->first, maximo() - (caja->first + caja->second - pagina));
  }
  std::optional<double> centroPara(feed::ContextoDeFila fila) const override {
    auto caja = cajaDe(fila);
    if (!caja) return std::nullopt;
    return maximo() - (caja->first + caja->second / 2 - altoDeVista() / 2);
  }
  Task<> animarA(double valor, std::chrono::milliseconds) override {
    saltarA(valor);
    return despuesDelCuadro();
  }

 private:
  Glib::RefPtr<Gtk::Adjustment> ajuste() const { return feed_.lista_.get_vadjustment(); }
  // The row's top and height in the list's content.
  std::optional<std::pair<double, double>> cajaDe(feed::ContextoDeFila fila) const {
    if (!vive(fila)) return std::nullopt;
    const auto* widget = static_cast<const Fila*>(fila);
    const auto& disposicion = feed_.lista_.disposicion();
    auto indice = disposicion.indiceDe(widget->clave());
    if (!indice) return std::nullopt;
    return std::make_pair(disposicion.arriba(*indice), disposicion.alto(*indice));
  }

  ChatFeed& feed_;
};

ChatFeed::ChatFeed(Clock& reloj)
    : lista_(*Gtk::make_managed<ListaBajoDemanda>([this](const std::string& clave) -> Gtk::Widget& {
        return crearFila(clave);
      }, 60, true)),
      posicion_(std::make_unique<Posicion>(*this)),
      capaDeIslas_(std::make_unique<CapaDeIslas>(*this, lista_, reloj)) {
  // A row scrolled out, or of the chat shown before, serves the next one:
  // its window stays, and its content takes the new message where it stands
  // when both are of one mold (such a row is handed out first), else it is
  // built again.
  lista_.reciclarCon({[](Gtk::Widget& fila) {
                        if (auto* propia = dynamic_cast<Fila*>(&fila)) propia->apartar();
                      },
                      [this](Gtk::Widget& fila, const std::string& clave) { return retomarFila(fila, clave); },
                      [this](Gtk::Widget& fila, const std::string& clave) {
                        auto* propia = dynamic_cast<Fila*>(&fila);
                        return propia && propia->molde && propia->get_child() && moldeDeClave(clave) == propia->molde;
                      }});
  instalarEstiloDelFeed();
  instalarEstiloDeIslas();
  set_name("chat-feed");
  vacio_.set_text("No hay mensajes en esta conversación.");
  vacio_.get_style_context()->add_class("zavilo-feed-vacio");
  pila_.add(vacio_, "vacio");
  pila_.add(lista_, "lista");
  add(pila_);

  alFondo_.set_name("ir-al-ultimo");
  alFondo_.set_image_from_icon_name("go-down-symbolic", Gtk::ICON_SIZE_LARGE_TOOLBAR);
  alFondo_.set_tooltip_text("Ir al último mensaje");
  alFondo_.get_accessible()->set_name("Ir al último mensaje");
  alFondo_.get_style_context()->add_class("zavilo-al-fondo");
  // The badge sits over the button's top-right corner, 4 above it and 2
  // beyond it, so the button keeps that room around it.
  alFondo_.set_margin_top(4);
  alFondo_.set_margin_end(2);
  alFondo_.signal_clicked().connect([this] { lista_.irAlBorde(); });
  insignia_.set_name("no-leidos-al-fondo");
  insignia_.get_style_context()->add_class("zavilo-insignia-al-fondo");
  insignia_.set_halign(Gtk::ALIGN_END);
  insignia_.set_valign(Gtk::ALIGN_START);
  insignia_.set_no_show_all(true);
  cajaAlFondo_.add(alFondo_);
  cajaAlFondo_.add_overlay(insignia_);
  cajaAlFondo_.set_overlay_pass_through(insignia_, true);
  cajaAlFondo_.set_halign(Gtk::ALIGN_END);
  cajaAlFondo_.set_valign(Gtk::ALIGN_END);
  cajaAlFondo_.set_margin_end(14);
  cajaAlFondo_.set_margin_bottom(12);
  cajaAlFondo_.set_no_show_all(true);
  alFondo_.set_no_show_all(true);
  add_overlay(cajaAlFondo_);
  // One pair of gestures for the whole list, passed to the row under the
  // pointer: presses are watched before the bubbles get them, and left to them.
  presiones_ = Gtk::GestureMultiPress::create(lista_);
  presiones_->set_button(0);
  presiones_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  presiones_->signal_pressed().connect([this](int, double x, double y) {
    if (Fila* fila = filaEn(y)) fila->alApretar(x, y);
  });
  largo_ = std::make_unique<PresionLarga>(lista_, reloj, [this] {
    const auto [x, y] = largo_->inicio();
    Fila* fila = filaEn(y);
    if (!fila) return;
    if (fila->lectura.modo) {
      if (fila->puedeAlternar()) fila->alternar();
      return;
    }
    // Out of selection mode a long press opens the message's menu there.
    if (!entradas_.onMenu || !fila->mapa || json::text(*fila->mapa, "type") == "system") return;
    int origenX = 0, origenY = 0;
    if (auto ventana = lista_.get_window()) ventana->get_origin(origenX, origenY);
    const auto caja = lista_.get_allocation();
    const double raizX = origenX + (lista_.get_has_window() ? 0 : caja.get_x()) + x;
    const double raizY = origenY + (lista_.get_has_window() ? 0 : caja.get_y()) + y;
    const Punto enVentana = enLaVentana(lista_, raizX, raizY);
    entradas_.onMenu(enVentana.x, enVentana.y, *fila->mapa);
  });
  // A rightward drag by touch or pen moves the row's bubble and, let go far
  // enough, replies; a mouse never swipes.
  arrastre_ = Gtk::GestureDrag::create(lista_);
  arrastre_->set_touch_only(true);
  arrastre_->signal_drag_begin().connect([this](double, double y) {
    Fila* fila = filaEn(y);
    deslizada_ = fila && fila->mapa && json::text(*fila->mapa, "type") != "system" ? fila : nullptr;
    deslizado_ = feed::DeslizarParaResponder();
    recorrido_ = 0;
  });
  arrastre_->signal_drag_update().connect([this](double dx, double) {
    if (!deslizada_ || !vivas_.count(deslizada_)) return;
    deslizado_.arrastrar(dx - recorrido_);
    recorrido_ = dx;
    if (Gtk::Widget* contenido = deslizada_->get_child()) {
      contenido->set_margin_start(static_cast<int>(deslizado_.desplazamiento()));
    }
  });
  arrastre_->signal_drag_end().connect([this](double, double) {
    if (!deslizada_ || !vivas_.count(deslizada_)) return;
    if (Gtk::Widget* contenido = deslizada_->get_child()) contenido->set_margin_start(0);
    if (deslizado_.soltar() && entradas_.onReply && deslizada_->mapa) entradas_.onReply(*deslizada_->mapa);
    deslizada_ = nullptr;
  });
  desplazado_ = lista_.get_vadjustment()->signal_value_changed().connect([this] { alDesplazar(); });
  cambiado_ = lista_.get_vadjustment()->signal_changed().connect([this] { alDesplazar(); });
  show_all();
}

ChatFeed::~ChatFeed() {
  *vivo_ = false;
  capaDeIslas_.reset();
  escritura_.disconnect();
  seleccion_.disconnect();
  desplazado_.disconnect();
  cambiado_.disconnect();
}

feed::PosicionDeDesplazamiento& ChatFeed::posicion() { return *posicion_; }

void ChatFeed::ponerNavegador(feed::FeedNavigator* navegador) {
  if (navegador == navegador_) return;
  // Rows hold on to the navigator they registered with: they move first.
  for (Fila* fila : vivas_) fila->cambiarNavegador(navegador);
  navegador_ = navegador;
}

void ChatFeed::mostrar(EntradasDelFeed entradas) {
  // The messages the last build read go once the new one is on screen: when
  // the feed held a chat's last reference to them, letting go of every
  // message costs about what a build does. The rows derived from them go
  // now, so the index they read is free to follow the new version.
  Glib::signal_idle().connect_once([anterior = std::move(entradas_.messages)] {}, Glib::PRIORITY_LOW);
  filas_.reset();
  moldePedido_.reset();
  entradas_ = std::move(entradas);
  if (!entradas_.messages) entradas_.messages = VersionDeMensajes::suelta(Json::array());
  filas_ = std::make_unique<feed::FilasDelFeed>(entradas_.messages, indices_.para(*entradas_.messages),
                                                entradas_.firstUnreadId, entradas_.zona);
  if (mensajes().empty()) {
    escritura_.disconnect();
    seleccion_.disconnect();
    pila_.set_visible_child("vacio");
    pintarAlFondo();
    lista_.ponerClaves({});
    capaDeIslas_->sincronizar(nullptr, {}, false, {});
    return;
  }
  pila_.set_visible_child("lista");
  // Authors' colours are made legible on the theme on screen now.
  coloresDelTema_ = ZaviloColors::light();
  coloresDelTema_.bubble = colorDelTema(*this, "bubble", coloresDelTema_.bubble);
  coloresDelTema_.ink = colorDelTema(*this, "ink", coloresDelTema_.ink);
  auto claves = filas_->clavesDeFilas(entradas_.cargandoAnteriores);
  claves.front() = claveDeEscritura();
  // The list measures a key once: an open block of notices is a row of its own.
  // Every message is asked only once the user opened some long text or
  // block; else only the block holding the focused search hit, so the rows'
  // facts stay underived until their rows come into view.
  const std::size_t n = filas_->cantidad();
  const bool conTextosAbiertos = feed::algunTextoAbierto();
  const auto abrirBloque = [&](std::size_t p) {
    if (filas_->en(p).forma == FormaDeFila::bloque && bloqueAbierto(p)) claves[n - p] += kSufijoAbierto;
  };
  if (conTextosAbiertos || !bloquesAbiertos().empty()) {
    for (std::size_t p = 0; p < n; ++p) {
      abrirBloque(p);
      if (conTextosAbiertos && textoLargoAbierto(p)) claves[n - p] += kSufijoAbierto;
    }
  } else if (const auto foco = entradas_.searchFocusedIndex; foco && *foco < n) {
    // A hit inside a run of notices opens the run's first notice's block.
    std::size_t inicio = *foco;
    while (inicio > 0 && filas_->en(inicio).forma == FormaDeFila::avisoOculto) --inicio;
    abrirBloque(inicio);
  }
  // Only the typing row follows the typing notifier: typing never rebuilds the feed.
  escritura_ = entradas_.typingNotifier ? entradas_.typingNotifier->addListener([this] { alEscribir(); })
                                        : ScopedConnection();
  seleccion_ = entradas_.seleccion.notificador
                   ? entradas_.seleccion.notificador->addListener([this] { alCambiarSeleccion(); })
                   : ScopedConnection();
  menuAbierto_ = entradas_.menuAbierto ? entradas_.menuAbierto->addListener([this] {
    for (Fila* fila : vivas_) pintarMenuAbierto(*fila, fila->mapa ? &*fila->mapa : nullptr);
  })
                                       : ScopedConnection();
  // Rows that stay keep their widget; their content follows their message.
  for (Fila* fila : vivas_) rellenar(*fila);
  estadoAlFondo_.alReconstruir(entradas_.messages, entradas_.unreadCount);
  // The scroll moves on its way to where the reader stays; only where it
  // ends counts for the way-back button.
  poniendoClaves_ = true;
  // Opening or switching chats pays only for the rows in view, the margin's
  // come on an idle turn after that frame; scrolling keeps building the
  // margin ahead of the reader, so rows are measured before they show. The
  // same chat changing (a message in, an older page) keeps its margin, or
  // the reader's row would lose its place.
  lista_.diferirMargen(esOtraConversacion(lista_.disposicion().claves(), claves));
  lista_.ponerClaves(std::move(claves));
  lista_.diferirMargen(false);
  poniendoClaves_ = false;
  alDesplazar();
  alCambiarSeleccion();
}

Gtk::Widget& ChatFeed::crearFila(const std::string& clave) {
  auto* fila = Gtk::make_managed<Fila>(*this, clave);
  fila->set_name(clave);
  rellenar(*fila);
  fila->show_all();
  alVolverALaVista(*fila);
  return *fila;
}

bool ChatFeed::retomarFila(Gtk::Widget& widget, const std::string& clave) {
  auto* fila = dynamic_cast<Fila*>(&widget);
  if (!fila) return false;
  fila->retomar(clave);
  if (!filaDeClave(clave)) delete fila->get_child();
  rellenar(*fila);
  alVolverALaVista(*fila);
  return true;
}

void ChatFeed::alVolverALaVista(Fila& fila) {
  if (fila.lectura.solaEsta) {
    // A row scrolled back into view brings its islands back once it is laid out.
    Glib::signal_idle().connect_once([this, vivo = vivo_] {
      if (*vivo) sincronizarIslas();
    });
  }
}

void ChatFeed::rellenar(Fila& fila) {
  const auto encontrada = filaDeClave(fila.clave());
  if (!encontrada) return;
  const std::size_t indice = *encontrada;
  const auto posicion = filas_->posicionDeFila(indice);
  const std::optional<Json> hito = posicion ? conHito(mensajes()[*posicion]) : std::nullopt;
  const Json* mapa = hito ? &*hito : posicion ? &mensajes()[*posicion] : nullptr;
  const auto hechos = posicion ? std::optional(filas_->en(*posicion)) : std::nullopt;
  // A row is kept when nothing it shows changed; notice blocks show their
  // neighbours too, so they are always built again.
  const bool igual = fila.mapa && mapa && json::deepEqual(*fila.mapa, *mapa) && fila.hechos == hechos &&
                     fila.noLeidos == entradas_.unreadCount && hechos->forma == FormaDeFila::mensaje;
  // The focused search hit's band follows the search, kept row or not.
  fila.focoDeBusqueda = posicion && posicion == entradas_.searchFocusedIndex;
  pintarMenuAbierto(fila, mapa);
  if (igual && fila.get_child()) return;
  const bool enSuSitio = posicion && rellenarEnSuSitio(fila, *posicion);
  if (!enSuSitio) delete fila.get_child();
  fila.mapa = mapa ? std::optional<Json>(*mapa) : std::nullopt;
  fila.hechos = hechos;
  fila.noLeidos = entradas_.unreadCount;
  fila.marcable = mapa && mensajeSeleccionable(*mapa) ? std::optional(json::text(*mapa, "id")) : std::nullopt;
  fila.leerSeleccion(entradas_.seleccion);
  if (indice == 0) {
    pintarEscritura(fila);
    return;
  }
  if (!posicion) {
    auto* girando = Gtk::make_managed<Gtk::Spinner>();
    girando->set_size_request(20, 20);
    girando->set_margin_top(12);
    girando->set_margin_bottom(12);
    girando->start();
    fila.add(*girando);
    fila.show_all();
    return;
  }
  if (!enSuSitio) {
    fila.add(contenidoDeMensaje(*posicion, fila));
    fila.show_all();
  }
  fila.anclar(navegador_, filas_->en(*posicion).clave);
}

bool ChatFeed::rellenarEnSuSitio(Fila& fila, std::size_t p) {
  if (!fila.molde || !fila.get_child()) return false;
  Message mensaje;
  try {
    mensaje = mensajeEn(p);
  } catch (const std::exception&) {
    return false;
  }
  if (moldeDe(p, mensaje) != fila.molde) return false;
  ponerEncabezado(fila.piezas, mensaje);
  ChatMessageBubble& vista = *fila.piezas.burbuja;
  ponerHolguraDe(vista, mensaje, filas_->en(p));
  if (!vista.rellenar(entradasDeBurbuja(p, std::move(mensaje)))) return false;
  // A touch swipe left halfway moved the content aside.
  if (Gtk::Widget* contenido = fila.get_child(); contenido->get_margin_start() != 0) contenido->set_margin_start(0);
  return true;
}

void ChatFeed::ponerEncabezado(PiezasDeFila& piezas, const Message& mensaje) const {
  if (piezas.dia && mensaje.createdAtMs) ponerTextoSiCambia(*piezas.dia, dayLabel(*mensaje.createdAtMs, {}, entradas_.zona));
  if (piezas.divisor) ponerTextoSiCambia(*piezas.divisor, textoDelDivisor(entradas_.unreadCount));
}

std::optional<feed::MoldeDeFila> ChatFeed::moldeDe(std::size_t p, const Message& mensaje) const {
  feed::DatosDelMolde datos;
  datos.conMenu = static_cast<bool>(entradas_.onMenu);
  datos.textoAbierto = feed::textoAbierto(mensaje.id);
  datos.conHuella = entradas_.huellaDeTareas && !TareaCreada::deMensaje(mensajes()[p]).empty();
  return feed::moldeDeFila(mensaje, filas_->en(p), datos);
}

std::optional<feed::MoldeDeFila> ChatFeed::moldeDeClave(const std::string& clave) {
  if (moldePedido_ && moldePedido_->first == clave) return moldePedido_->second;
  std::optional<feed::MoldeDeFila> molde;
  const auto indice = filaDeClave(clave);
  if (const auto p = indice && *indice > 0 ? filas_->posicionDeFila(*indice) : std::nullopt) {
    try {
      molde = moldeDe(*p, mensajeEn(*p));
    } catch (const std::exception&) {
      // Unreadable, it is built as the fallback bubble: no row fits it.
    }
  }
  moldePedido_.emplace(clave, molde);
  return molde;
}

Message ChatFeed::mensajeEn(std::size_t p) const {
  const auto hito = conHito(mensajes()[p]);
  return Message::fromMap(hito ? *hito : mensajes()[p]);
}

Gtk::Widget& ChatFeed::contenidoDeMensaje(std::size_t p, Fila& fila) {
  const Json& mapa = mensajes()[p];
  const auto& hechos = filas_->en(p);
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  if (hechos.forma == FormaDeFila::avisoOculto) return columna;

  Message mensaje;
  try {
    mensaje = mensajeEn(p);
  } catch (const std::exception& error) {
    debugLog("[feed] ", "no se pudo leer el mensaje id=" + json::text(mapa, "id") + " type=" +
                            json::text(mapa, "type") + ": " + error.what() + "\n");
    auto& respaldo = burbujaDeRespaldo(Message::respaldo(mapa));
    respaldo.set_margin_start(20);
    respaldo.set_margin_end(20);
    respaldo.set_margin_top(8);
    columna.pack_start(respaldo, false, false);
    return columna;
  }
  PiezasDeFila piezas;
  if (hechos.nuevoDia && mensaje.createdAtMs) {
    piezas.dia = &chipDelFeed("", "zavilo-separador-de-dia", "separador-de-dia");
    piezas.dia->set_halign(Gtk::ALIGN_CENTER);
    columna.pack_start(*piezas.dia, false, false);
  }
  if (hechos.divisor) {
    piezas.divisor = &chipDelFeed("", "zavilo-divisor-no-leidos", "divisor-no-leidos");
    columna.pack_start(*piezas.divisor, false, false);
  }
  ponerEncabezado(piezas, mensaje);
  if (hechos.forma == FormaDeFila::bloque) {
    std::vector<const Json*> avisos;
    for (std::size_t q = p; q <= hechos.finDeRacha; ++q) avisos.push_back(&mensajes()[q]);
    const std::string clave = claveDeBloque(p);
    auto& bloque = bloqueDeAvisos(avisos, bloqueAbierto(p), filas_->bloqueForzado(p, entradas_.searchFocusedIndex),
                                  entradas_.zona, [this, clave] {
                                    auto& abiertos = bloquesAbiertos();
                                    if (!abiertos.erase(clave)) abiertos.insert(clave);
                                    Glib::signal_idle().connect_once([this, vivo = vivo_] {
                                      if (*vivo) mostrar(entradas_);
                                    });
                                  });
    columna.pack_start(bloque, false, false);
    return columna;
  }

  const auto molde = moldeDe(p, mensaje);
  auto& vista = *Gtk::make_managed<ChatMessageBubble>(entradasDeBurbuja(p, mensaje));
  ponerHolguraDe(vista, mensaje, hechos);
  if (molde) {
    fila.molde = molde;
    piezas.burbuja = &vista;
    fila.piezas = piezas;
  }
  Gtk::Widget* huella = nullptr;
  if (entradas_.huellaDeTareas) {
    const std::vector<TareaCreada> tareas = TareaCreada::deMensaje(mapa);
    huella = tareas.empty() ? nullptr : entradas_.huellaDeTareas(tareas);
  }
  // The bubble alone is its band; with the trail of tasks below it, a box holds both.
  Gtk::Widget* banda = &vista;
  if (huella) {
    auto& ambos = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    ambos.pack_start(vista, false, false);
    huella->set_halign(mensaje.isMe.value_or(false) ? Gtk::ALIGN_END : Gtk::ALIGN_START);
    huella->set_margin_start(20);
    huella->set_margin_end(20);
    huella->set_margin_top(4);
    ambos.pack_start(*huella, false, false);
    banda = &ambos;
  }
  banda->set_data(kBanda, banda);
  // Without a day chip or the unread divider above it, the band is the
  // row's whole content: one box less to style, measure and map per row.
  if (columna.get_children().empty()) {
    delete &columna;
    return *banda;
  }
  columna.pack_start(*banda, false, false);
  return columna;
}

EntradasDeBurbuja ChatFeed::entradasDeBurbuja(std::size_t p, Message mensaje) {
  const Json& mapa = mensajes()[p];
  // In groups each author's name has a colour of its own, legible on the bubble.
  std::optional<std::string> colorDelAutor;
  if (entradas_.isGroup) colorDelAutor = hexDe(ColoresDeAutor::de(coloresDelTema_, feed::autorDe(mapa)));
  EntradasDeBurbuja burbuja{std::move(mensaje), filas_->en(p).empiezaGrupo, entradas_.memberNames, colorDelAutor,
                            {}, entradas_.zona, entradas_.ubicacionDeTarea};
  const std::string id = burbuja.message.id;
  auto& acciones = burbuja.acciones;
  if (entradas_.onRetry) acciones.onRetry = [f = entradas_.onRetry, id] { f(id); };
  if (entradas_.onDiscardUnsent) acciones.onDiscard = [f = entradas_.onDiscardUnsent, id] { f(id); };
  if (entradas_.onFailureInfo) acciones.onFailureInfo = [f = entradas_.onFailureInfo, id] { f(id); };
  if (entradas_.onMenu) acciones.onMenu = [f = entradas_.onMenu, mapa](double x, double y) { f(x, y, mapa); };
  if (entradas_.onReact) acciones.onReact = [f = entradas_.onReact, mapa](double x, double y) { f(x, y, mapa); };
  if (entradas_.onSenderTap && mapa.contains("senderId")) {
    acciones.onSenderTap = [f = entradas_.onSenderTap, mapa] { f(mapa); };
  }
  if (entradas_.onTaskMarkTap) acciones.onTaskMarkTap = [f = entradas_.onTaskMarkTap, mapa] { f(mapa); };
  if (entradas_.contenidoDe) acciones.contenido = entradas_.contenidoDe(mapa, p);
  acciones.onLeerMas = [this, vivo = vivo_] {
    Glib::signal_idle().connect_once([this, vivo] {
      if (*vivo) mostrar(entradas_);
    });
  };
  acciones.onQuoteTap = [this, vivo = vivo_](const std::string& citado) {
    if (*vivo) tocarCita(citado);
  };
  return burbuja;
}

std::optional<std::size_t> ChatFeed::filaDeClave(std::string_view clave) const {
  if (!filas_) return std::nullopt;
  if (clave == feed::kClaveEscribiendo ||
      (clave.starts_with(feed::kClaveEscribiendo) && clave.substr(feed::kClaveEscribiendo.size()).starts_with('\x1f'))) {
    return 0;
  }
  if (clave.ends_with(kSufijoAbierto)) clave.remove_suffix(kSufijoAbierto.size());
  return filas_->filaDeSuClave(clave);
}

bool ChatFeed::textoLargoAbierto(std::size_t p) const {
  const Json& mapa = mensajes()[p];
  const auto id = json::asText(mapa.value("id", Json()));
  return id && feed::textoAbierto(*id) && feed::esTextoLargo(json::text(mapa, "text"));
}

std::optional<Json> ChatFeed::conHito(const Json& mapa) const {
  // The map in the chat's list is never changed: a copy says it is a task.
  if (entradas_.messageIdsConHito.empty()) return std::nullopt;
  const std::string id = json::text(mapa, "id");
  if (id.empty() || !entradas_.messageIdsConHito.count(id)) return std::nullopt;
  Json copia = mapa;
  copia["isMilestone"] = true;
  if (entradas_.messageIdsConHitoCerrado.count(id)) copia["milestoneClosed"] = true;
  return copia;
}

std::string ChatFeed::claveDeBloque(std::size_t p) const {
  return json::asText(mensajes()[p].value("id", Json())).value_or("null");
}

bool ChatFeed::bloqueAbierto(std::size_t p) const {
  return filas_->bloqueForzado(p, entradas_.searchFocusedIndex) || bloquesAbiertos().count(claveDeBloque(p)) > 0;
}

void ChatFeed::tocarCita(const std::string& id) {
  auto avisar = [this] {
    if (entradas_.onAvisoDeCita) entradas_.onAvisoDeCita("El mensaje citado no está en esta conversación");
  };
  if (!navegador_ || !filas_) {
    avisar();
    return;
  }
  auto ir = [](ChatFeed* feed, std::shared_ptr<bool> vivo, std::string citado,
               std::function<void()> alFallar) -> Task<> {
    const bool llego = co_await feed->navegador_->irA(citado, feed->filas_->ids());
    if (*vivo && !llego) alFallar();
  };
  spawn(ir(this, vivo_, id, avisar), "[feed] ");
}

std::string ChatFeed::claveDeEscritura() const {
  // The list measures a key once, so each look of the typing row has a key
  // of its own: nobody, dots alone, or dots with who is typing.
  const auto etiqueta = entradas_.typingLabel ? entradas_.typingLabel() : std::nullopt;
  std::string clave(feed::kClaveEscribiendo);
  if (etiqueta && !etiqueta->empty()) clave += entradas_.isGroup ? "\x1f" + *etiqueta : std::string("\x1f");
  return clave;
}

void ChatFeed::alEscribir() {
  auto claves = lista_.disposicion().claves();
  const std::string clave = claveDeEscritura();
  if (claves.empty() || claves.front() == clave) return;
  claves.front() = clave;
  lista_.ponerClaves(std::move(claves));
}

void ChatFeed::pintarEscritura(Fila& fila) {
  auto etiqueta = entradas_.typingLabel ? entradas_.typingLabel() : std::nullopt;
  if (!etiqueta || etiqueta->empty()) return;
  auto* burbuja = Gtk::make_managed<TypingBubble>(entradas_.isGroup ? etiqueta : std::nullopt);
  burbuja->set_margin_start(20);
  burbuja->set_margin_end(20);
  fila.add(*burbuja);
  fila.show_all();
}

void ChatFeed::alDesplazar() {
  if (poniendoClaves_) return;
  capaDeIslas_->reubicar();
  // The list passes through a few offsets while it settles rows it just
  // measured; the button follows where the scroll ends in this turn.
  if (alFondoPendiente_) return;
  alFondoPendiente_ = true;
  Glib::signal_idle().connect_once(
      [this, vivo = vivo_] {
        if (!*vivo) return;
        alFondoPendiente_ = false;
        if (posicion_->adjunta() && !mensajes().empty()) estadoAlFondo_.alMover(posicion_->desplazamiento());
        pintarAlFondo();
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void ChatFeed::pintarAlFondo() {
  const bool visible = !mensajes().empty() && estadoAlFondo_.visible();
  cajaAlFondo_.set_visible(visible);
  alFondo_.set_visible(visible);
  if (!visible) return;
  const int pendientes = estadoAlFondo_.pendientes();
  insignia_.set_text(std::to_string(pendientes));
  insignia_.set_visible(pendientes > 0);
}

ChatFeed::Fila* ChatFeed::filaEn(double y) const {
  const double contenido = y + lista_.get_vadjustment()->get_value();
  const auto& disposicion = lista_.disposicion();
  for (std::size_t i : disposicion.enRango(contenido, contenido + 0.5)) {
    auto* fila = dynamic_cast<Fila*>(lista_.filaDe(disposicion.claves()[i]));
    if (fila && vivas_.count(fila)) return fila;
  }
  return nullptr;
}

void ChatFeed::pintarMenuAbierto(Fila& fila, const Json* mapa) const {
  const auto* abierto = entradas_.menuAbierto ? &entradas_.menuAbierto->value() : nullptr;
  fila.conMenu = abierto && *abierto && mapa && json::asText(mapa->value("id", Json())) == **abierto;
  fila.pintarBanda();
}

Gtk::Widget& ChatFeed::bandaDe(Gtk::Widget& fila) {
  auto* propia = dynamic_cast<Fila*>(&fila);
  return propia ? propia->banda() : fila;
}

IslasDelMensaje* ChatFeed::islas() const { return capaDeIslas_->islas(); }

double ChatFeed::avanceDeIslas() const { return capaDeIslas_->avance(); }

void ChatFeed::alCambiarSeleccion() {
  for (Fila* fila : vivas_) fila->leerSeleccion(entradas_.seleccion);
  sincronizarIslas();
}

void ChatFeed::sincronizarIslas() {
  Fila* sola = nullptr;
  for (Fila* fila : vivas_) {
    if (fila->lectura.solaEsta && fila->mapa) sola = fila;
  }
  const auto& construir = entradas_.seleccion.islas;
  if (!sola || !construir) {
    capaDeIslas_->sincronizar(nullptr, {}, false, {});
    return;
  }
  const Json mapa = *sola->mapa;
  capaDeIslas_->sincronizar(sola, *sola->marcable, json::flag(mapa, "isMe"),
                            [construir, mapa](bool arriba) { return construir(mapa, arriba); });
}

}  // namespace zavilo
