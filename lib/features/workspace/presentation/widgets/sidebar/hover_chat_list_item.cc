#include "features/workspace/presentation/widgets/sidebar/hover_chat_list_item.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>

#include <algorithm>
#include <utility>

#include "core/utils/reglas_de_avatar.h"
#include "core/utils/zona_tactil.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/widgets/equipos/avatar_de_grupo.h"
#include "features/workspace/domain/models/vista_previa.h"
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"
#include "features/workspace/presentation/util/fechas.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"

namespace zavilo {
namespace {

Gtk::Image& icono(const char* nombre, int tamano, const char* clave = nullptr) {
  auto* imagen = Gtk::make_managed<Gtk::Image>();
  imagen->set_from_icon_name(nombre, Gtk::ICON_SIZE_MENU);
  imagen->set_pixel_size(tamano);
  imagen->get_style_context()->add_class("fila-marca");
  if (clave) imagen->set_name(clave);
  return *imagen;
}

// The task badge: its label, read as the one button it is. It has no window
// of its own, so the row takes its clicks and tells them apart.
class IndicadorDeTareas : public ConAccesibleDeBoton, public Gtk::Box {
 public:
  IndicadorDeTareas() : Glib::ObjectBase("ZaviloIndicadorDeTareas") {
    set_name("boton-de-tareas");
    etiqueta.set_name("indicador-de-tareas");
    etiqueta.set_xalign(0);
    etiqueta.get_style_context()->add_class("fila-tareas");
    pack_start(etiqueta, true, true);
  }
  Gtk::Label etiqueta;
};

bool conNoLeidos(const Chat& chat) { return chat.unreadCount > 0 || chat.markedUnread; }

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

HoverChatListItem::HoverChatListItem(DatosDeFilaDeChat datos)
    : Glib::ObjectBase("ZaviloFilaDeChat"), datos_(std::move(datos)) {
  set_name("fila-chat-" + datos_.chat.id);
  set_can_focus(true);
  set_visible_window(false);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
             Gdk::KEY_PRESS_MASK);
  // A screen reader opens the chat as a click does.
  comoBoton(*this, datos_.chat.name, [this] {
    if (datos_.onTap) datos_.onTap();
  });
  caja_.get_style_context()->add_class("panel-fila");
  if (datos_.isSelected) caja_.get_style_context()->add_class("elegida");

  Gtk::Widget* vista = nullptr;
  if (datos_.chat.isGroup) {
    vista = Gtk::make_managed<AvatarDeGrupo>(23, datos_.imageUrl, datos_.chat.equipoColor, datos_.chat.name);
  } else {
    OpcionesDeAvatar avatar;
    avatar.radius = 23;
    avatar.imageUrl = datos_.imageUrl;
    avatar = UserAvatar::fromName(datos_.chat.name, avatar);
    avatar.statusColor = datos_.statusColor;
    vista = Gtk::make_managed<UserAvatar>(avatar);
  }
  vista->set_valign(Gtk::ALIGN_CENTER);
  caja_.pack_start(*vista, false, false);

  lineas_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  lineas_->set_valign(Gtk::ALIGN_CENTER);
  lineas_->pack_start(lineaSuperior(), false, false);
  lineaInferior_ = &lineaInferior();
  lineas_->pack_start(*lineaInferior_, false, false);
  caja_.pack_start(*lineas_, true, true);
  add(caja_);

  pulsacionLarga_ = Gtk::GestureLongPress::create(*this);
  pulsacionLarga_->signal_pressed().connect([this](double x, double y) {
    menuPorPulsacion_ = true;
    if (datos_.onMenu) datos_.onMenu(x, y);
  });
  show_all();
}

Gtk::Widget& HoverChatListItem::lineaSuperior() {
  const Chat& chat = datos_.chat;
  auto* linea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  linea->set_size_request(-1, 22);
  auto& nombre = sidebar::etiqueta(chat.name, {"fila-nombre"}, "fila-nombre");
  nombre.set_ellipsize(Pango::ELLIPSIZE_END);
  // Most rows carry no marks: their name goes straight into the line, one box
  // fewer to lay out.
  const bool conMarcas = chat.visita || chat.pinnedAt || chat.isMuted.value_or(false) || datos_.openTasks > 0;
  Gtk::Box* nombreYMarcas = conMarcas ? Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4) : linea;
  nombreYMarcas->pack_start(nombre, false, true);
  if (chat.visita) nombreYMarcas->pack_start(sidebar::etiqueta("Visita", {"fila-tareas"}, "etiqueta-visita"), false, false);
  if (chat.pinnedAt) nombreYMarcas->pack_start(icono("view-pin-symbolic", 13, "chat-fijado"), false, false);
  if (chat.isMuted.value_or(false)) {
    nombreYMarcas->pack_start(icono("audio-volume-muted-symbolic", 13, "chat-silenciado"), false, false);
  }
  if (datos_.openTasks > 0) {
    const std::string etiqueta = panel::etiquetaDeTareas(datos_.openTasks);
    auto& boton = *Gtk::make_managed<IndicadorDeTareas>();
    boton.set_margin_start(6);
    comoBoton(boton, etiqueta + ". Abrir el tablero del grupo", [this] {
      if (datos_.onTasksTap) datos_.onTasksTap();
    });
    Gtk::Label& indicador = boton.etiqueta;
    indicador.set_text("★ " + etiqueta);
    indicador.set_ellipsize(Pango::ELLIPSIZE_END);
    indicador.set_tooltip_text("Abrir el tablero del grupo");
    indicador_ = &indicador;
    nombreYMarcas->pack_start(boton, false, false);
    // Fitted again when the line gets another width; rows without tasks
    // measure nothing. The label changes after the allocation, never inside it.
    nombreYMarcas->signal_size_allocate().connect([this](Gtk::Allocation& area) {
      if (std::exchange(anchoVisto_, area.get_width()) == area.get_width()) return;
      Glib::signal_idle().connect_once(vida_.guard([this, ancho = area.get_width()] { ajustarIndicador(ancho); }));
    });
    // Another font measures the texts anew; other style changes (hover,
    // selection) keep what was measured.
    signal_style_updated().connect([this] {
      if (!anchos_ || fuenteMedida_ == get_style_context()->get_font().to_string()) return;
      anchos_.reset();
      if (anchoVisto_ >= 0) ajustarIndicador(anchoVisto_);
    });
  }
  if (conMarcas) linea->pack_start(*nombreYMarcas, true, true);

  const Instante instante = chat.lastMessageAtMs > 0 ? Instante(chat.lastMessageAtMs) : std::nullopt;
  hora_ = &sidebar::etiqueta(chatListLabel(instante, chat.lastMessageTime, datos_.ahoraMs), {"fila-hora"}, "fila-hora");
  if (conNoLeidos(chat)) hora_->get_style_context()->add_class("destacada");
  linea->pack_end(*hora_, false, false);

  // The chevron covers the line's right end while the pointer is over the
  // row; it and the overlay it needs are built at the first hover, so rows
  // never hovered carry neither.
  lineaSuperior_ = linea;
  return *linea;
}

void HoverChatListItem::construirChevron() {
  auto* chevron = Gtk::make_managed<ZonaActivable>();
  chevron->set_visible_window(true);  // takes the press even over its transparent part
  chevron->set_name("chevron-del-chat");
  comoBoton(*chevron, "Opciones del chat", [this, chevron] {
    int x = 0, y = 0;
    chevron->translate_coordinates(*this, chevron->get_allocated_width() / 2, chevron->get_allocated_height() / 2, x, y);
    if (datos_.onMenu) datos_.onMenu(x, y);
  });
  chevron->set_halign(Gtk::ALIGN_END);
  chevron->add(icono("pan-down-symbolic", 18));
  chevron->set_size_request(48, -1);
  chevron->get_child()->set_halign(Gtk::ALIGN_END);
  chevron->get_child()->set_margin_end(8);
  // The row's background over the surface, fading in from the left edge to
  // full at the middle, so the name line fades out under the chevron.
  chevron->signal_draw().connect(
      [this, chevron](const Cairo::RefPtr<Cairo::Context>& cr) {
        const Argb superficie = colorDelTema(*chevron, "surface", 0xFFFFFFFF);
        const Argb fondo = datos_.isSelected
                               ? avatar::sobre((colorDelTema(*chevron, "outline", 0xFFD0D0D0) & 0x00FFFFFF) | 0x99000000,
                                               superficie)
                               : avatar::sobre(colorDelTema(*chevron, "surfaceRaised", 0xFFF3F1EC), superficie);
        const double w = chevron->get_allocated_width();
        auto gradiente = Cairo::LinearGradient::create(0, 0, w, 0);
        const double r = ((fondo >> 16) & 0xFF) / 255.0, g = ((fondo >> 8) & 0xFF) / 255.0, b = (fondo & 0xFF) / 255.0;
        gradiente->add_color_stop_rgba(0, r, g, b, 0);
        gradiente->add_color_stop_rgba(0.5, r, g, b, 1);
        gradiente->add_color_stop_rgba(1, r, g, b, 1);
        cr->set_source(gradiente);
        cr->paint();
        return false;
      },
      false);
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
  // The name line moves into an overlay, in its place in the row.
  auto* capas = Gtk::make_managed<Gtk::Overlay>();
  lineaSuperior_->reference();
  lineas_->remove(*lineaSuperior_);
  capas->add(*lineaSuperior_);
  lineaSuperior_->unreference();
  capas->add_overlay(*chevron);
  lineas_->pack_start(*capas, false, false);
  lineas_->reorder_child(*capas, 0);
  capas->show();
}

Gtk::Widget& HoverChatListItem::lineaInferior() {
  const Chat& chat = datos_.chat;
  auto* linea = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  if (datos_.typingLabel) {
    auto& escribiendo =
        sidebar::etiqueta(panel::lineaDeEscritura(*datos_.typingLabel, chat.isGroup), {"fila-escribiendo"}, "fila-escribiendo");
    escribiendo.set_ellipsize(Pango::ELLIPSIZE_END);
    linea->pack_start(escribiendo, true, true);
  } else {
    if (chat.lastMessageStatus) {
      auto& marca = sidebar::etiqueta(tilde(*chat.lastMessageStatus), {"fila-tilde"}, "tilde-vista-previa");
      if (*chat.lastMessageStatus == MessageStatus::read) marca.get_style_context()->add_class("leida");
      linea->pack_start(marca, false, false);
    }
    auto& vista = sidebar::etiqueta(vistaPreviaDeEtiqueta(chat.lastMessage).texto, {"fila-vista"}, "fila-vista");
    vista.set_ellipsize(Pango::ELLIPSIZE_END);
    vista.set_single_line_mode(true);
    if (conNoLeidos(chat)) vista.get_style_context()->add_class("destacada");
    linea->pack_start(vista, true, true);
  }
  if (chat.unreadCount > 0) {
    auto& cuenta = sidebar::etiqueta(panel::textoDeNoLeidos(static_cast<int>(chat.unreadCount)), {"fila-no-leidos"},
                                     "fila-no-leidos");
    linea->pack_end(cuenta, false, false);
  } else if (chat.markedUnread) {
    auto* punto = Gtk::make_managed<Gtk::Box>();
    punto->set_name("marca-no-leido");
    punto->get_style_context()->add_class("fila-punto");
    punto->set_size_request(12, 12);
    punto->set_valign(Gtk::ALIGN_CENTER);
    linea->pack_end(*punto, false, false);
  }
  return *linea;
}

void HoverChatListItem::ponerEncima(bool encima) {
  if (encima == hovered_) return;
  hovered_ = encima;
  auto estilo = caja_.get_style_context();
  if (encima) {
    estilo->add_class("encima");
  } else {
    estilo->remove_class("encima");
  }
  hora_->set_opacity(encima ? 0 : 1);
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
  return fx >= 0 && fy >= 0 && fx < get_allocated_width() && fy < get_allocated_height();
}

bool HoverChatListItem::on_leave_notify_event(GdkEventCrossing* evento) {
  if (evento->detail != GDK_NOTIFY_INFERIOR && !punteroDentro(*this, evento->x, evento->y)) ponerEncima(false);
  return Gtk::EventBox::on_leave_notify_event(evento);
}

bool HoverChatListItem::on_button_press_event(GdkEventButton* evento) {
  if (evento->type != GDK_BUTTON_PRESS) return true;
  menuPorPulsacion_ = false;
  if (evento->button == 3) {
    if (datos_.onMenu) datos_.onMenu(evento->x, evento->y);
    return true;
  }
  return Gtk::EventBox::on_button_press_event(evento);
}

bool HoverChatListItem::on_button_release_event(GdkEventButton* evento) {
  // The long press sees the release too (the default handler runs the
  // gestures), or it goes on waiting and opens the menu of a row tapped
  // long ago: on the phone the chat's level slides in and the row stays.
  Gtk::EventBox::on_button_release_event(evento);
  if (evento->button != 1 || std::exchange(menuPorPulsacion_, false)) return true;
  if (tocoElIndicador(evento->x, evento->y)) {
    if (datos_.onTasksTap) datos_.onTasksTap();
  } else if (datos_.onTap) {
    datos_.onTap();
  }
  return true;
}

double HoverChatListItem::anchoDe(const std::string& texto, int tamano) const {
  auto layout = const_cast<HoverChatListItem*>(this)->create_pango_layout(texto);
  Pango::FontDescription fuente = const_cast<HoverChatListItem*>(this)->get_style_context()->get_font();
  fuente.set_weight(Pango::WEIGHT_BOLD);
  fuente.set_size(tamano * PANGO_SCALE);
  layout->set_font_description(fuente);
  int ancho = 0, alto = 0;
  layout->get_pixel_size(ancho, alto);
  return ancho;
}

const panel::AnchosDeLinea& HoverChatListItem::anchos() {
  if (anchos_) return *anchos_;
  const Chat& chat = datos_.chat;
  fuenteMedida_ = get_style_context()->get_font().to_string();
  anchos_.emplace();
  anchos_->nombre = anchoDe(chat.name, 14);
  anchos_->etiqueta = anchoDe(panel::etiquetaDeTareas(datos_.openTasks), 11);
  anchos_->visita = chat.visita ? anchoDe("Visita", 11) : 0;
  anchos_->fijado = chat.pinnedAt.has_value();
  anchos_->silenciado = chat.isMuted.value_or(false);
  return *anchos_;
}

void HoverChatListItem::ajustarIndicador(int disponible) {
  if (!indicador_) return;
  const bool compacto = panel::indicadorCompacto(anchos(), disponible);
  if (compacto_ == compacto) return;
  compacto_ = compacto;
  const std::string etiqueta = panel::etiquetaDeTareas(datos_.openTasks);
  indicador_->set_text("★ " + (compacto ? std::to_string(datos_.openTasks) : etiqueta));
  indicador_->set_tooltip_text(compacto ? etiqueta + ". Abrir el tablero del grupo" : "Abrir el tablero del grupo");
}

std::optional<Rectangulo> HoverChatListItem::rectanguloDe(const Gtk::Widget& widget) const {
  if (!widget.get_mapped()) return std::nullopt;
  int x = 0, y = 0;
  // GTK reads the two widgets' places only; it takes them as mutable.
  if (!const_cast<Gtk::Widget&>(widget).translate_coordinates(const_cast<HoverChatListItem&>(*this), 0, 0, x, y))
    return std::nullopt;
  return Rectangulo{static_cast<double>(x), static_cast<double>(y), static_cast<double>(widget.get_allocated_width()),
                    static_cast<double>(widget.get_allocated_height())};
}

bool HoverChatListItem::tocoElIndicador(double x, double y) const {
  const std::optional<Rectangulo> indicador = indicador_ ? rectanguloDe(*indicador_) : std::nullopt;
  if (!indicador) return false;
  // What lies beside the badge keeps its own taps: the name and its marks,
  // the time (or the chevron over it) and the preview line.
  std::vector<const Gtk::Widget*> vecinos{hora_, lineaInferior_, chevron_};
  for (const Gtk::Widget* marca : indicador_->get_parent()->get_children())
    if (marca != indicador_) vecinos.push_back(marca);
  std::vector<Rectangulo> cajas;
  for (const Gtk::Widget* vecino : vecinos) {
    if (const auto caja = vecino ? rectanguloDe(*vecino) : std::nullopt)
      cajas.push_back({caja->x - indicador->x, caja->y - indicador->y, caja->ancho, caja->alto});
  }
  return ZonaTactil{}
      .acierto({x - indicador->x, y - indicador->y}, indicador->ancho, indicador->alto, cajas)
      .has_value();
}

void HoverChatListItem::abrirMenuConTeclado() {
  if (!get_mapped() || !datos_.onMenu) return;
  datos_.onMenu(get_allocated_width() - 24, get_allocated_height() / 2.0);
}

bool HoverChatListItem::on_key_press_event(GdkEventKey* evento) {
  const bool shift = (evento->state & GDK_SHIFT_MASK) != 0;
  switch (evento->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_space:
      if (datos_.onTap) datos_.onTap();
      return true;
    case GDK_KEY_Menu:
      abrirMenuConTeclado();
      return true;
    case GDK_KEY_F10:
      if (!shift) break;
      abrirMenuConTeclado();
      return true;
    default:
      break;
  }
  return Gtk::EventBox::on_key_press_event(evento);
}

}  // namespace zavilo
