/*
 * Turns one chat's data into a drawn row and routes the pointer and keyboard input it gets. The
 * constructor derives the view once and hands it to the drawing; nothing here changes the data
 * later, so a changed chat needs a new row. Real widgets go over the drawing only where needed,
 * and both their places and the badge's hit test come from the drawing's layout. The badge and
 * avatar let presses through to the row, which decides on release between the task board and the
 * chat. A flag shared by the long press, the chevron and the release keeps one gesture from both
 * opening the menu and tapping.
 */
#include "features/workspace/presentation/widgets/sidebar/hover_chat_list_item.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/utils/reglas_de_avatar.h"
#include "core/utils/utf16.h"
#include "core/utils/zona_tactil.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/widgets/equipos/avatar_de_grupo.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

using panel::DisposicionDeFila;
using panel::ParteDeFila;

// The pixel size set after the icon name overrides the nominal menu size, so the icon is drawn at
// exactly that many pixels.
Gtk::Image& icono(const char* nombre, int tamano) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_MENU);
  imagen->set_pixel_size(tamano);
  imagen->get_style_context()->add_class("fila-marca");
  return *imagen;
}

// The task badge: its label, read as the one button it is. It has no window
// of its own, so the row takes its clicks and tells them apart.
class IndicadorDeTareas : public ConAccesibleDeBoton, public Gtk::Box {
 public:
  // ObjectBase is a virtual base, so this most derived class must initialise it; the name
  // registers a GType of its own.
  IndicadorDeTareas() : Glib::ObjectBase("ZaviloIndicadorDeTareas") {
    set_name("boton-de-tareas");
    etiqueta.set_name("indicador-de-tareas");
    etiqueta.set_xalign(0);
    etiqueta.get_style_context()->add_class("fila-tareas");
    pack_start(etiqueta, true, true);
  }
  // Public because the row keeps a pointer to it, to measure both forms of the badge and to switch
  // its text.
  Gtk::Label etiqueta;
};

// A chat marked unread by hand counts even when its counter is zero.
bool conNoLeidos(const Chat& chat) { return chat.unreadCount > 0 || chat.markedUnread; }

// Delivered and read share the double tick; the view's tildeLeida is what tells them apart.
const char* tilde(MessageStatus estado) {
  switch (estado) {
    case MessageStatus::pending: return "🕓";
    case MessageStatus::sent: return "✓";
    case MessageStatus::failed: return "!";
    case MessageStatus::delivered:
    case MessageStatus::read: break;
  }
  return "✓✓";
}

}  // namespace

// The avatar is chosen in order: a photo, a person's letter, a team's coloured square, the generic
// group icon. A group with an empty image URL and a readable team colour gets the square; without
// a colour it gets the icon.
VistaDeFila HoverChatListItem::vistaDe(const DatosDeFilaDeChat& datos) {
  const Chat& chat = datos.chat;
  VistaDeFila v;
  const bool conFoto = datos.imageUrl && !datos.imageUrl->empty();
  const std::optional<Argb> equipo = chat.equipoColor ? colorDeTexto(*chat.equipoColor) : std::nullopt;
  if (conFoto) {
    v.avatar = VistaDeFila::Avatar::foto;
  } else if (!chat.isGroup) {
    v.avatar = VistaDeFila::Avatar::letra;
    v.letra = avatar::letraDe(chat.name);
    // Set only for the drawn letter; a photo avatar gets its status colour from construirAvatar
    // instead.
    v.colorDeEstado = datos.statusColor;
  } else if (equipo) {
    v.avatar = VistaDeFila::Avatar::cuadroDeEquipo;
    v.colorDeEquipo = equipo;
    // The square is kept for a blank name, but without a letter.
    if (!trim(chat.name).empty()) v.letra = avatar::letraDe(chat.name);
  } else {
    v.avatar = VistaDeFila::Avatar::iconoDeGrupo;
  }
  v.nombre = chat.name;
  // Zero or less means there is no instant, and the label then has only the stored time text to
  // work from.
  const Instante instante = chat.lastMessageAtMs > 0 ? Instante(chat.lastMessageAtMs) : std::nullopt;
  v.hora = chatListLabel(instante, chat.lastMessageTime, datos.ahoraMs);
  v.destacada = conNoLeidos(chat);
  // Typing takes the place of the preview and also leaves the tick unset, since a tick belongs to
  // the last message.
  if (datos.typingLabel) {
    v.escribiendo = true;
    v.vista = panel::lineaDeEscritura(*datos.typingLabel, chat.isGroup);
  } else {
    v.vista = vistaPreviaDeEtiqueta(chat.lastMessage).texto;
    if (chat.lastMessageStatus) {
      v.tilde = tilde(*chat.lastMessageStatus);
      v.tildeLeida = *chat.lastMessageStatus == MessageStatus::read;
    }
  }
  // The count wins over the dot: 3 unread and marked shows only the count, 0 unread and marked
  // shows only the dot.
  if (chat.unreadCount > 0) v.noLeidos = panel::textoDeNoLeidos(static_cast<int>(chat.unreadCount));
  else v.punto = chat.markedUnread;
  v.visita = chat.visita;
  v.fijado = chat.pinnedAt.has_value();
  v.silenciado = chat.isMuted.value_or(false);
  // Both forms are set together or not at all. The badge code dereferences both after checking
  // only the full one, so keep them paired. Three tasks give "★ 3" as the compact form.
  if (datos.openTasks > 0) {
    v.tareas = "★ " + panel::etiquetaDeTareas(datos.openTasks);
    v.tareasCompactas = "★ " + std::to_string(datos.openTasks);
  }
  v.elegida = datos.isSelected;
  return v;
}

// The view is computed from datos_, not from the moved-from parameter, so datos_ must stay
// declared before dibujo_ in the class.
HoverChatListItem::HoverChatListItem(DatosDeFilaDeChat datos)
    : Glib::ObjectBase("ZaviloFilaDeChat"), datos_(std::move(datos)), dibujo_(vistaDe(datos_)) {
  set_name("fila-chat-" + datos_.chat.id);
  set_can_focus(true);
  set_visible_window(false);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
             Gdk::KEY_PRESS_MASK);
  // A screen reader opens the chat as a click does, and hears what the row
  // draws after its name.
  comoBoton(*this, datos_.chat.name, [this] {
    if (datos_.onTap) datos_.onTap();
  });
  const VistaDeFila& v = dibujo_.vista();
  // A time of "10:30", a preview of "Hola" and a count of "3" are read as "10:30. Hola. 3 sin
  // leer".
  std::string lectura = v.hora.empty() ? v.vista : v.hora + ". " + v.vista;
  if (v.noLeidos) lectura += ". " + *v.noLeidos + " sin leer";
  get_accessible()->set_description(lectura);
  // The badge and the chevron take their look from the row's class.
  get_style_context()->add_class("panel-fila");
  // The drawing must be the child before any overlay is built, because capas() takes it out of the
  // row and puts it back inside the overlay.
  add(dibujo_);
  if (v.avatar == VistaDeFila::Avatar::foto) construirAvatar();
  if (v.tareas) construirIndicador();

  // The row keeps the reference, since the gesture lives only as long as someone holds it.
  pulsacionLarga_ = Gtk::GestureLongPress::create(*this);
  pulsacionLarga_->signal_pressed().connect([this](double x, double y) {
    // Makes the release that ends this press do nothing, or the chat would open behind the menu.
    menuPorPulsacion_ = true;
    if (datos_.onMenu) datos_.onMenu(x, y);
  });
  show_all();
}

// An event box holds a single child, so the drawing is detached first and comes back as the
// overlay's main child. It is a member of the row, so removing it does not destroy it. Later calls
// return the same overlay.
Gtk::Overlay& HoverChatListItem::capas() {
  if (capas_) return *capas_;
  capas_ = Gtk::make_managed<Gtk::Overlay>();
  remove();
  capas_->add(dibujo_);
  // Every widget over the drawing takes its place from the drawing's layout.
  capas_->signal_get_child_position().connect(
      [this](Gtk::Widget* hijo, Gdk::Rectangle& lugar) {
        // Returning false leaves the placing to the overlay's default handler, for a widget with
        // no registered place or one whose part is absent from the layout.
        const auto sitio = sitios_.find(hijo);
        if (sitio == sitios_.end()) return false;
        // Asked for at the current width first, because the place functions called next read the
        // layout without giving a width.
        dibujo_.disposicion(capas_->get_allocated_width());
        const std::optional<Rectangulo> r = sitio->second();
        if (!r) return false;
        // Whole pixels are needed: an x of 10.6 and a width of 20.2 become 10 and 21.
        lugar = Gdk::Rectangle(static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                               static_cast<int>(std::ceil(r->ancho)), static_cast<int>(std::ceil(r->alto)));
        return true;
      },
      false);
  add(*capas_);
  capas_->show();
  return *capas_;
}

void HoverChatListItem::ponerEncimaDelDibujo(Gtk::Widget& widget, std::function<std::optional<Rectangulo>()> lugar,
                                             bool dejaPasar) {
  Gtk::Overlay& capa = capas();
  // Registered before the widget is added, so its place is known at the first allocation. Entries
  // are not erased, so a widget put here should stay for the row's whole life.
  sitios_[&widget] = std::move(lugar);
  capa.add_overlay(widget);
  capa.set_overlay_pass_through(widget, dejaPasar);
}

void HoverChatListItem::construirAvatar() {
  Gtk::Widget* vista = nullptr;
  if (datos_.chat.isGroup) {
    vista = Gtk::make_managed<AvatarDeGrupo>(DisposicionDeFila::kRadioDeAvatar, datos_.imageUrl,
                                             datos_.chat.equipoColor, datos_.chat.name);
  } else {
    OpcionesDeAvatar avatar;
    avatar.radius = DisposicionDeFila::kRadioDeAvatar;
    avatar.imageUrl = datos_.imageUrl;
    // The result replaces the whole set of options, so the status colour is set after this call.
    avatar = UserAvatar::fromName(datos_.chat.name, avatar);
    avatar.statusColor = datos_.statusColor;
    vista = Gtk::make_managed<UserAvatar>(avatar);
  }
  // Its presses open the chat like the rest of the row.
  ponerEncimaDelDibujo(*vista, [this] { return dibujo_.disposicion().rect(ParteDeFila::avatar); }, true);
}

// Needs a view with tareas set, which the constructor checks; the text is dereferenced without
// another test.
void HoverChatListItem::construirIndicador() {
  const std::string etiqueta = panel::etiquetaDeTareas(datos_.openTasks);
  auto& boton = *Gtk::make_managed<IndicadorDeTareas>();
  comoBoton(boton, etiqueta + ". Abrir el tablero del grupo", [this] {
    if (datos_.onTasksTap) datos_.onTasksTap();
  });
  // Besides giving access to the label, a non-null pointer tells tocoElIndicador that the row has
  // a badge.
  indicador_ = &boton.etiqueta;
  indicador_->set_text(*dibujo_.vista().tareas);
  indicador_->set_ellipsize(Pango::ELLIPSIZE_END);
  indicador_->set_tooltip_text("Abrir el tablero del grupo");
  // The row takes its presses and tells them apart by the badge's zone.
  ponerEncimaDelDibujo(boton, [this] { return dibujo_.disposicion().rect(ParteDeFila::tareas); }, true);
  // Each form measured as the label draws it: its font, padding and border.
  dibujo_.medirIndicadorCon([this](bool compacto) {
    // Measured on a copy, so the label on screen keeps its text; width -1 lifts the limit that
    // would ellipsize it.
    auto layout = indicador_->get_layout()->copy();
    layout->set_width(-1);
    layout->set_text(compacto ? *dibujo_.vista().tareasCompactas : *dibujo_.vista().tareas);
    int ancho = 0, alto = 0;
    layout->get_pixel_size(ancho, alto);
    auto estilo = indicador_->get_style_context();
    const Gtk::Border relleno = estilo->get_padding(estilo->get_state());
    const Gtk::Border borde = estilo->get_border(estilo->get_state());
    // A text 60 wide with padding of 6 and a border of 1 on each side measures 74.
    return Tamano{
        static_cast<double>(ancho + relleno.get_left() + relleno.get_right() + borde.get_left() + borde.get_right()),
        static_cast<double>(alto + relleno.get_top() + relleno.get_bottom() + borde.get_top() + borde.get_bottom())};
  });
  // The label changes after the allocation that chose its form, never inside it.
  dibujo_.alCambiarElIndicador([this](bool compacto) {
    // The guard ties the call to the row's life, as the row may be destroyed before the loop is
    // idle.
    Glib::signal_idle().connect_once(vida_.guard([this, compacto] { ajustarIndicador(compacto); }));
  });
}

// The accessible name set when the badge was built already holds the full label, so only the text
// and tooltip change.
void HoverChatListItem::ajustarIndicador(bool compacto) {
  const std::string etiqueta = panel::etiquetaDeTareas(datos_.openTasks);
  indicador_->set_text(compacto ? *dibujo_.vista().tareasCompactas : *dibujo_.vista().tareas);
  indicador_->set_tooltip_text(compacto ? etiqueta + ". Abrir el tablero del grupo" : "Abrir el tablero del grupo");
}

void HoverChatListItem::construirChevron() {
  auto* chevron = Gtk::make_managed<ZonaActivable>();
  chevron->set_visible_window(true);  // takes the press even over its transparent part
  chevron->set_name("chevron-del-chat");
  comoBoton(*chevron, "Opciones del chat", [this, chevron] {
    // This action carries no pointer position, so the menu opens at the chevron's centre,
    // converted to the row's coordinates as onMenu expects.
    int x = 0, y = 0;
    chevron->translate_coordinates(*this, chevron->get_allocated_width() / 2, chevron->get_allocated_height() / 2, x, y);
    if (datos_.onMenu) datos_.onMenu(x, y);
  });
  chevron->add(icono("pan-down-symbolic", 18));
  chevron->get_child()->set_halign(Gtk::ALIGN_END);
  chevron->get_child()->set_margin_end(8);
  // The row's background over the surface, fading in from the left edge to
  // full at the middle, so the name line fades out under the chevron.
  chevron->signal_draw().connect(
      [this, chevron](const Cairo::RefPtr<Cairo::Context>& cr) {
        // Either background is blended over the surface first, leaving the gradient's alpha to do
        // the fading. For a selected row the outline's alpha is replaced: FFD0D0D0 becomes
        // 99D0D0D0, 153 of 255 or 60 percent.
        const Argb superficie = colorDelTema(*chevron, "surface", 0xFFFFFFFF);
        const Argb fondo = datos_.isSelected
                               ? avatar::sobre((colorDelTema(*chevron, "outline", 0xFFD0D0D0) & 0x00FFFFFF) | 0x99000000,
                                               superficie)
                               : avatar::sobre(colorDelTema(*chevron, "surfaceRaised", 0xFFF3F1EC), superficie);
        const double w = chevron->get_allocated_width();
        auto gradiente = Cairo::LinearGradient::create(0, 0, w, 0);
        const double r = ((fondo >> 16) & 0xFF) / 255.0, g = ((fondo >> 8) & 0xFF) / 255.0, b = (fondo & 0xFF) / 255.0;
        // The same colour at alpha 0, so only the opacity changes along the fade: 80 pixels wide,
        // it runs from 0 to 40 and is solid from there on.
        gradiente->add_color_stop_rgba(0, r, g, b, 0);
        gradiente->add_color_stop_rgba(0.5, r, g, b, 1);
        gradiente->add_color_stop_rgba(1, r, g, b, 1);
        cr->set_source(gradiente);
        cr->paint();
        // Lets the default handler go on and draw the icon over this background.
        return false;
      },
      false);
  // A show_all on the row must not reveal the chevron, whose visibility belongs to ponerEncima. It
  // would not reach the icon either, so that is shown by itself.
  chevron->set_no_show_all(true);
  chevron->get_child()->show();
  chevron->signal_button_press_event().connect([this, chevron](GdkEventButton* evento) {
    int x = 0, y = 0;
    chevron->translate_coordinates(*this, static_cast<int>(evento->x), static_cast<int>(evento->y), x, y);
    // The release that follows reaches the row: it must not open the chat too.
    menuPorPulsacion_ = true;
    if (datos_.onMenu) datos_.onMenu(x, y);
    return true;
  });
  // Leaving the row straight from the chevron, at the row's right end, is
  // seen by the chevron alone.
  chevron->signal_leave_notify_event().connect([this, chevron](GdkEventCrossing* evento) {
    if (!punteroDentro(*chevron, evento->x, evento->y)) ponerEncima(false);
    return false;
  });
  chevron_ = chevron;
  ponerEncimaDelDibujo(*chevron, [this] { return dibujo_.disposicion().chevron(); }, false);
}

// Enter and leave notices can repeat as the pointer crosses between the row and the chevron, so an
// unchanged state returns early. The chevron is built on the first hover and afterwards only shown
// or hidden.
void HoverChatListItem::ponerEncima(bool encima) {
  if (encima == hovered_) return;
  hovered_ = encima;
  dibujo_.ponerEncima(encima);
  if (encima && !chevron_) construirChevron();
  if (chevron_) chevron_->set_visible(encima);
}

bool HoverChatListItem::on_enter_notify_event(GdkEventCrossing* evento) {
  if (auto ventana = get_window()) {
    ventana->set_cursor(Gdk::Cursor::create(get_display(), "pointer"));
  }
  ponerEncima(true);
  return Gtk::EventBox::on_enter_notify_event(evento);
}

bool HoverChatListItem::punteroDentro(Gtk::Widget& desde, double x, double y) {
  int fx = 0, fy = 0;
  desde.translate_coordinates(*this, static_cast<int>(x), static_cast<int>(y), fx, fy);
  // The right and bottom edges are outside: in a row 300 wide, 299 is in and 300 is out.
  return fx >= 0 && fy >= 0 && fx < get_allocated_width() && fy < get_allocated_height();
}

bool HoverChatListItem::on_leave_notify_event(GdkEventCrossing* evento) {
  // An inferior crossing means the pointer went into a child window, so it has not left; the
  // position check covers windows that are not children.
  if (evento->detail != GDK_NOTIFY_INFERIOR && !punteroDentro(*this, evento->x, evento->y)) ponerEncima(false);
  return Gtk::EventBox::on_leave_notify_event(evento);
}

bool HoverChatListItem::on_button_press_event(GdkEventButton* evento) {
  // GTK sends double and triple presses in addition to the plain ones. They are swallowed here,
  // and only a plain press clears the flag.
  if (evento->type != GDK_BUTTON_PRESS) return true;
  menuPorPulsacion_ = false;
  if (evento->button == 3) {
    if (datos_.onMenu) datos_.onMenu(evento->x, evento->y);
    return true;
  }
  // The default handler must see the press, or the long press gesture would not start.
  return Gtk::EventBox::on_button_press_event(evento);
}

bool HoverChatListItem::on_button_release_event(GdkEventButton* evento) {
  // The long press sees the release too (the default handler runs the
  // gestures), or it goes on waiting and opens the menu of a row tapped
  // long ago: on the phone the chat's level slides in and the row stays.
  Gtk::EventBox::on_button_release_event(evento);
  // The flag is read and cleared in one step, and only for button 1, so it swallows a single
  // release and the next tap works normally.
  if (evento->button != 1 || std::exchange(menuPorPulsacion_, false)) return true;
  // A tap in the badge's zone does not fall back to opening the chat, even when there is no task
  // callback.
  if (tocoElIndicador(evento->x, evento->y)) {
    if (datos_.onTasksTap) datos_.onTasksTap();
  } else if (datos_.onTap) {
    datos_.onTap();
  }
  return true;
}

bool HoverChatListItem::tocoElIndicador(double x, double y) const {
  // An unmapped row has no dependable allocation to test the point against.
  if (!indicador_ || !get_mapped()) return false;
  // The cast is needed because disposicion() is not const, while this query is.
  const panel::DisposicionDeFila& d = const_cast<DibujoDeFilaDeChat&>(dibujo_).disposicion();
  const std::optional<Rectangulo> indicador = d.rect(ParteDeFila::tareas);
  if (!indicador) return false;
  // What lies beside the badge keeps its own taps: the name and its marks,
  // the time (or the chevron over it) and the preview line.
  std::vector<Rectangulo> vecinos{d.lineaInferior()};
  for (ParteDeFila parte : {ParteDeFila::nombre, ParteDeFila::visita, ParteDeFila::fijado, ParteDeFila::silenciado,
                            ParteDeFila::hora})
    if (const auto r = d.rect(parte)) vecinos.push_back(*r);
  if (chevron_ && chevron_->get_visible()) vecinos.push_back(d.chevron());
  std::vector<Rectangulo> cajas;
  // The zone test works from the badge's own corner. With the badge at (200, 10), a time at (250,
  // 8) becomes (50, -2) and a tap at (195, 12) becomes (-5, 2), just left of the badge.
  for (const Rectangulo& r : vecinos) cajas.push_back({r.x - indicador->x, r.y - indicador->y, r.ancho, r.alto});
  return ZonaTactil{}
      .acierto({x - indicador->x, y - indicador->y}, indicador->ancho, indicador->alto, cajas)
      .has_value();
}

void HoverChatListItem::abrirMenuConTeclado() {
  // The menu's position comes from the allocation, so the row must be on screen. A row of 300 by
  // 72 opens it at (276, 36).
  if (!get_mapped() || !datos_.onMenu) return;
  datos_.onMenu(get_allocated_width() - 24, get_allocated_height() / 2.0);
}

bool HoverChatListItem::on_key_press_event(GdkEventKey* evento) {
  const bool shift = (evento->state & GDK_SHIFT_MASK) != 0;
  switch (evento->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_space:
      // The key counts as handled even without a callback, so it does not travel on to the parent
      // widgets.
      if (datos_.onTap) datos_.onTap();
      return true;
    case GDK_KEY_Menu:
      abrirMenuConTeclado();
      return true;
    case GDK_KEY_F10:
      // F10 without Shift is left to the default handling below.
      if (!shift) break;
      abrirMenuConTeclado();
      return true;
    default:
      break;
  }
  return Gtk::EventBox::on_key_press_event(evento);
}

}  // namespace zavilo
