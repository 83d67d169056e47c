/*
 * Builds the bar above an open chat, in a desktop and a phone form, from facts that
 * cabecera::datosDe reads from the controller at each use. Both forms hold a TituloDeCabecera,
 * whose avatar and subtitle are rebuilt by listeners on the controller's notifiers, while the name
 * is set by hand. When another chat opens, mostrarChat has the title read again and then compares
 * a text signature to decide whether the chat's action button must be replaced. Clicks run the
 * callbacks handed over at construction or call the controller; the phone's menu does so from a
 * coroutine that checks the header and chat after its wait.
 */
#include "features/workspace/presentation/widgets/cabecera/chat_header.h"

#include <gtkmm/button.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "core/config/api_config.h"
#include "core/desktop/marco_de_ventana.h"
#include "core/desktop/portapapeles.h"
#include "core/widgets/boton_de_icono.h"
#include "core/widgets/escucha_fina.h"
#include "core/widgets/menu_de_opciones.h"
#include "core/widgets/pintura.h"
#include "core/widgets/toaster.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/cabecera/reglas_de_cabecera.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/seleccion/reglas_de_seleccion.h"
#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/equipos/avatar_de_grupo.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

using cabecera::DatosDeCabecera;

constexpr const char* kCss = R"css(
.zavilo-cabecera-de-chat { background-color: @surface; }
.zavilo-cabecera-de-chat .nombre { font-size: 17px; font-weight: 700; letter-spacing: -0.2px; color: @ink; }
.zavilo-cabecera-de-chat .subtitulo { font-size: 12px; color: @inkMuted; }
.zavilo-cabecera-de-chat .subtitulo.escribiendo { font-weight: 600; color: @primary; }
.zavilo-cabecera-de-chat button.tablero { color: @primary; min-height: 44px; }
.zavilo-cabecera-de-chat button.menu { min-width: 48px; min-height: 48px; }
)css";

void instalarEstilo() { instalarCss(kCss); }

// The action is held by the click handler itself, so a callback passed in here is the one given at
// construction, and an empty one leaves a button that does nothing. The button is managed: the
// container it is packed in owns it.
Gtk::Button& botonConClic(const char* nombre, const char* icono, const std::string& tooltip,
                          std::function<void()> accion, int tamano = 20) {
  auto& boton = botonDeIcono(nombre, icono, tooltip, tamano);
  boton.set_valign(Gtk::ALIGN_CENTER);
  boton.signal_clicked().connect([accion = std::move(accion)] {
    if (accion) accion();
  });
  return boton;
}

Gtk::Label& texto(const std::string& contenido, const char* clase) {
  auto& label = *Gtk::make_managed<Gtk::Label>(contenido);
  label.set_xalign(0);
  // A long name or subtitle is cut with an ellipsis on its one line; without this its full width
  // would become the header's minimum width.
  label.set_ellipsize(Pango::ELLIPSIZE_END);
  label.set_lines(1);
  label.get_style_context()->add_class(clase);
  return label;
}

// The chat's avatar; a direct chat's shows the other person's availability.
Gtk::Widget& avatarDe(const DatosDeCabecera& d, double radio) {
  if (d.esGrupo) return *Gtk::make_managed<AvatarDeGrupo>(radio, d.avatarUrl, d.equipoColor, d.nombre);
  OpcionesDeAvatar opciones;
  opciones.imageUrl = d.avatarUrl;
  opciones.radius = radio;
  opciones.statusColor = d.colorDeDisponibilidad;
  auto& avatar = *Gtk::make_managed<UserAvatar>(UserAvatar::fromName(d.nombre, std::move(opciones)));
  avatar.set_valign(Gtk::ALIGN_CENTER);
  return avatar;
}

// A part of the header that follows the other person's presence and, with
// `conEscritura`, the chat's typing; else only another open chat rebuilds it.
ContenidoReconstruible& alCambiarEstadoDelChat(WorkspaceController& controller,
                                               std::function<Gtk::Widget&()> constructor, bool conEscritura = false) {
  // Each channel pairs a notifier with a function that reads its key from the controller. The key
  // is read, not captured, so after a chat change it names the new chat's person or id rather than
  // the one open at construction.
  EscuchaFina<>::Canales canales{
      {&controller.avisoDisponibilidad, [&controller] { return cabecera::datosDe(controller).otraPersona; }}};
  if (conEscritura) canales.emplace(&controller.avisoEscritura, [&controller] { return controller.activeChatId; });
  auto& vista = *Gtk::make_managed<EscuchaFina<>>(std::move(canales), std::move(constructor));
  vista.set_valign(Gtk::ALIGN_CENTER);
  return vista;
}

// The buttons a chat's facts call for, as one text: equal texts, equal buttons.
std::string firmaDeBotones(const DatosDeCabecera& d) {
  // All groups share one signature, so going from group to group keeps the board button. A direct
  // chat adds its new-task label, since that label is the button's tooltip: two chats with
  // different labels need different buttons.
  return d.esGrupo ? "grupo" : "directo|" + cabecera::textoNuevaTarea(d);
}

}  // namespace

// The avatar beside the name and subtitle, the whole of it one tappable
// area; another chat reads them again in place.
class TituloDeCabecera : public Gtk::Button {
 public:
  // `conEscritura` chooses two things together: the desktop subtitle, which can show typing, and
  // the channel that rebuilds it when typing changes. The controller is kept by reference in the
  // builders and must outlive the title.
  TituloDeCabecera(WorkspaceController& controller, double radio, int espacio, bool conEscritura,
                   std::function<void()> alTocar)
      : fila_(Gtk::ORIENTATION_HORIZONTAL, espacio), columna_(Gtk::ORIENTATION_VERTICAL, 1) {
    // The builder reads the chat's facts anew on every run; holding a copy of them here would
    // redraw the chat that was open when the header was made.
    avatar_ = &alCambiarEstadoDelChat(controller, [&controller, radio]() -> Gtk::Widget& {
      return avatarDe(cabecera::datosDe(controller), radio);
    });
    fila_.pack_start(*avatar_, Gtk::PACK_SHRINK);
    columna_.set_valign(Gtk::ALIGN_CENTER);
    // Made empty, because the name is filled in by ponerNombre at the end of the constructor, the
    // same way a later chat's is.
    nombre_ = &texto("", "nombre");
    columna_.pack_start(*nombre_, Gtk::PACK_SHRINK);
    subtitulo_ = &alCambiarEstadoDelChat(
        controller,
        [&controller, conEscritura]() -> Gtk::Widget& {
          const DatosDeCabecera ahora = cabecera::datosDe(controller);
          // The phone's subtitle has no typing state, which is why its listener gets no typing
          // channel either.
          if (!conEscritura) return texto(cabecera::subtituloDeTelefono(ahora), "subtitulo");
          const cabecera::Subtitulo s = cabecera::subtituloDeComputadora(ahora);
          Gtk::Label& label = texto(s.texto, "subtitulo");
          if (s.escribiendo) label.get_style_context()->add_class("escribiendo");
          return label;
        },
        conEscritura);
    columna_.pack_start(*subtitulo_, Gtk::PACK_SHRINK);
    fila_.pack_start(columna_, Gtk::PACK_EXPAND_WIDGET);
    set_name("chat-header-titulo");
    set_relief(Gtk::RELIEF_NONE);
    add(fila_);
    signal_clicked().connect([alTocar = std::move(alTocar)] {
      if (alTocar) alTocar();
    });
    ponerNombre(cabecera::datosDe(controller).nombre);
  }

  // The open chat is another: its name, avatar and subtitle.
  void mostrar(const DatosDeCabecera& d) {
    ponerNombre(d.nombre);
    // The listeners react to presence and typing, not to the opening of a chat, so both parts are
    // rebuilt explicitly. The controller must already have the new chat open, since the builders
    // read from it and not from `d`.
    avatar_->reconstruir();
    subtitulo_->reconstruir();
  }

 private:
  void ponerNombre(const std::string& nombre) {
    nombre_->set_text(nombre);
    // The button holds a box instead of a plain label, so assistive technology is given the chat's
    // name directly.
    get_accessible()->set_name(nombre);
  }

  // The boxes are members, while the pointers below refer to managed widgets owned by these boxes:
  // they are never deleted here.
  Gtk::Box fila_, columna_;
  Gtk::Label* nombre_ = nullptr;
  ContenidoReconstruible* avatar_ = nullptr;
  ContenidoReconstruible* subtitulo_ = nullptr;
};

// `panelVisible` is read once: with the panel on screen info_ stays null for this header's whole
// life, so a change of the panel needs a new header.
ChatHeaderDesktop::ChatHeaderDesktop(WorkspaceController& controller, bool panelVisible,
                                     AccionesDeCabeceraDeComputadora acciones)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      controller_(controller),
      acciones_(std::move(acciones)) {
  instalarEstilo();
  set_name("chat-header");
  get_style_context()->add_class("zavilo-cabecera-de-chat");
  // The width of -1 leaves the natural width; only the height is given a minimum.
  set_size_request(-1, kAlto);
  // The window buttons sit over the top-right corner: the row keeps clear.
  auto& hueco = *Gtk::make_managed<HuecoDeVentana>();
  fila_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  fila_->set_margin_start(16), fila_->set_margin_end(16);
  titulo_ = Gtk::make_managed<TituloDeCabecera>(controller_, 20, 12, true, [this] {
    if (acciones_.onTitleTap) acciones_.onTitleTap();
  });
  fila_->pack_start(*titulo_, Gtk::PACK_EXPAND_WIDGET);
  auto& botones = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  // The slot is packed empty to hold the first place in the row; ponerBotones fills it, now and
  // for later chats, without disturbing the search and info buttons.
  botones.pack_start(primerBoton_, Gtk::PACK_SHRINK);
  botones.pack_start(botonConClic("chat-header-buscar", "system-search-symbolic", "Buscar en el chat",
                                  [this] { controller_.openSearch(); }),
                     Gtk::PACK_SHRINK);
  if (!panelVisible) {
    info_ = &botonConClic("chat-header-info", "dialog-information-symbolic", "Info del contacto", acciones_.onInfo);
    botones.pack_start(*info_, Gtk::PACK_SHRINK);
  }
  fila_->pack_start(botones, Gtk::PACK_SHRINK);
  // Must come after info_ is set: this call also gives that button its icon and name. Run earlier,
  // a group's header would show the contact's icon until a chat with another signature opened.
  ponerBotones();
  hueco.add(*fila_);
  pack_start(hueco, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

void ChatHeaderDesktop::mostrarChat() {
  // The title is refreshed every time, even when the new chat's signature equals the old one and
  // the buttons stay.
  titulo_->mostrar(cabecera::datosDe(controller_));
  ponerBotones();
}

void ChatHeaderDesktop::ponerBotones() {
  const DatosDeCabecera d = cabecera::datosDe(controller_);
  std::string firma = firmaDeBotones(d);
  // The stored signature starts empty and no chat's signature is empty, so the first call always
  // builds. Returning here also skips the info button, which is right because it depends only on
  // group or direct, and those signatures always differ.
  if (firma == firmaDeBotones_) return;
  firmaDeBotones_ = std::move(firma);
  // Only the first button differs between chats; the info button changes
  // its icon and name in place.
  for (Gtk::Widget* anterior : primerBoton_.get_children()) {
    // get_children() returns a list of its own, so removing from the box does not upset the loop.
    primerBoton_.remove(*anterior);
    destruirLuego(*anterior);
  }
  Gtk::Button& primero = d.esGrupo ? botonDeTablero()
                                   : botonConClic("chat-header-nueva-tarea", "list-add-symbolic",
                                                  cabecera::textoNuevaTarea(d), acciones_.onNewTask);
  primerBoton_.pack_start(primero, Gtk::PACK_SHRINK);
  // The constructor's show_all() runs once; a button added for a later chat has to be shown here.
  primero.show_all();
  if (info_ == nullptr) return;
  const std::string texto = d.esGrupo ? "Tareas" : "Info del contacto";
  ponerIcono(*info_, d.esGrupo ? "emoji-flags-symbolic" : "dialog-information-symbolic", 20);
  // The button shows only an icon, so its tooltip and accessible name must change along with it:
  // "Tareas" in a group, "Info del contacto" in a direct chat.
  info_->set_tooltip_text(texto);
  info_->get_accessible()->set_name(texto);
}

Gtk::Button& ChatHeaderDesktop::botonDeTablero() {
  auto& tablero = *Gtk::make_managed<Gtk::Button>("Tablero");
  tablero.set_name("chat-header-board");
  auto* icono = Gtk::make_managed<Gtk::Image>();
  icono->set_from_icon_name("view-grid-symbolic", Gtk::ICON_SIZE_BUTTON);
  icono->set_pixel_size(18);
  tablero.set_image(*icono);
  // GTK may hide the image of a button that also has text, depending on the desktop's settings;
  // this keeps it visible.
  tablero.set_always_show_image(true);
  tablero.set_relief(Gtk::RELIEF_NONE);
  tablero.get_style_context()->add_class("tablero");
  tablero.set_tooltip_text("Tablero del grupo");
  tablero.set_valign(Gtk::ALIGN_CENTER);
  tablero.signal_clicked().connect([this] {
    if (acciones_.onBoard) acciones_.onBoard();
  });
  return tablero;
}

ChatHeaderMobile::ChatHeaderMobile(WorkspaceController& controller, AccionesDeCabeceraMovil acciones)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), controller_(controller), acciones_(std::move(acciones)) {
  instalarEstilo();
  set_name("chat-header");
  get_style_context()->add_class("zavilo-cabecera-de-chat");
  set_size_request(-1, kAlto);
  pack_start(botonConClic("chat-header-atras", "go-previous-symbolic", "Atrás", acciones_.onBack, 24),
             Gtk::PACK_SHRINK);
  // The phone has no separate info button in its bar, so a tap on the title runs onInfo. The false
  // leaves typing out of the subtitle.
  titulo_ = Gtk::make_managed<TituloDeCabecera>(controller_, 19, 10, false, [this] {
    if (acciones_.onInfo) acciones_.onInfo();
  });
  pack_start(*titulo_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(ranuraDelBoton_, Gtk::PACK_SHRINK);
  ponerBoton();
  // The click only starts the coroutine and returns; the choice is handled when the menu answers.
  auto& menu = botonConClic("chat-header-menu", "view-more-symbolic", "Más opciones",
                            [this] { spawn(abrirMenu(), "[cabecera] "); });
  menu.get_style_context()->add_class("menu");
  pack_start(menu, Gtk::PACK_SHRINK);
  show_all();
}

void ChatHeaderMobile::mostrarChat() {
  titulo_->mostrar(cabecera::datosDe(controller_));
  ponerBoton();
}

void ChatHeaderMobile::ponerBoton() {
  const DatosDeCabecera d = cabecera::datosDe(controller_);
  std::string firma = firmaDeBotones(d);
  // An empty slot is always filled, whatever the signature says; after that, an equal signature
  // keeps the present button, as on the desktop.
  if (!ranuraDelBoton_.get_children().empty() && firma == firmaDelBoton_) return;
  firmaDelBoton_ = std::move(firma);
  for (Gtk::Widget* anterior : ranuraDelBoton_.get_children()) {
    ranuraDelBoton_.remove(*anterior);
    destruirLuego(*anterior);
  }
  Gtk::Button& boton =
      d.esGrupo ? botonConClic("chat-header-board", "view-grid-symbolic", "Tablero del grupo", acciones_.onBoard)
                : botonConClic("chat-header-nueva-tarea", "list-add-symbolic", cabecera::textoNuevaTarea(d),
                               acciones_.onNewTask);
  ranuraDelBoton_.pack_start(boton, Gtk::PACK_SHRINK);
  boton.show();
}

Task<> ChatHeaderMobile::abrirMenu() {
  // The menu shows, and toggles, the state read when it opens.
  const DatosDeCabecera d = cabecera::datosDe(controller_);
  std::vector<OpcionDeMenu> opciones;
  // Asked now, not when the header was made: the chat's messages may have
  // come since, and a header made again meanwhile would drop the choice.
  const bool conSeleccion = acciones_.onSelect && ultimoMensajeSeleccionable(controller_.activeChat()).has_value();
  // `valor` is both the answer compared below and the tail of the entry's widget name: "info"
  // becomes "chat-menu-info". Renaming a value therefore means changing the chain of comparisons
  // too.
  for (const cabecera::EntradaDeMenu& e : cabecera::menuDeChat(d, conSeleccion))
    opciones.push_back({e.valor, "chat-menu-" + e.valor, e.icono, e.etiqueta, e.peligro});
  // The menu opens from its button, found by name among the header's direct children; if it is not
  // found, the header itself serves as anchor.
  const Gtk::Widget* ancla = nullptr;
  for (Gtk::Widget* hijo : get_children())
    if (hijo->get_name() == "chat-header-menu") ancla = hijo;
  // Taken before the wait and kept in the coroutine, so it can be tested without touching the
  // header. After the wait it must be checked before controller_ or acciones_ is read, as the
  // header may be gone by then.
  auto vida = vida_.token();
  const std::optional<std::string> elegido = co_await elegirEnMenu(ancla ? *ancla : *this, opciones, {});
  // A choice made for a chat no longer open is dropped.
  if (!elegido || !vida || cabecera::datosDe(controller_).id != d.id) co_return;
  auto correr = [](const std::function<void()>& accion) {
    if (accion) accion();
  };
  // `d` is still the state shown in the menu: a chat that was muted when it opened is unmuted,
  // even if that changed meanwhile. Blocking also needs another person, and a value matching no
  // branch does nothing.
  if (*elegido == "info") correr(acciones_.onInfo);
  else if (*elegido == "buscar") controller_.openSearch();
  else if (*elegido == "silenciar") controller_.setActiveChatMuted(!d.silenciado);
  else if (*elegido == "tablero") correr(acciones_.onBoard);
  else if (*elegido == "copiar-link") co_await copiarLinkDelChat(*this, d.id);
  else if (*elegido == "nueva-tarea") correr(acciones_.onNewTask);
  else if (*elegido == "seleccionar") correr(acciones_.onSelect);
  else if (*elegido == "bloquear" && d.otraPersona)
    co_await alternarBloqueo(*this, controller_, d.nombre.empty() ? "esta persona" : d.nombre, *d.otraPersona);
  else if (*elegido == "eliminar") correr(acciones_.onDelete);
}

// The id is taken by value so the coroutine has its own copy. `contexto` is only a reference, used
// to find the toaster.
Task<> copiarLinkDelChat(const Gtk::Widget& contexto, std::string chatId) {
  if (chatId.empty()) co_return;
  auto toaster = Toaster::maybeOf(contexto);
  try {
    portapapeles().setText(ApiConfig::linkDeChat(chatId));
  } catch (const std::exception&) {
    co_return;  // nothing was copied, so nothing is announced
  }
  // Without a toaster the link has still been copied; only the announcement is missing.
  if (!toaster) co_return;
  OpcionesDeToast opciones;
  opciones.descripcion = "Abre el grupo solo a quien es parte.";
  opciones.icono = "insert-link-symbolic";
  toaster->mostrar("Link copiado", std::move(opciones));
}

}  // namespace zavilo
