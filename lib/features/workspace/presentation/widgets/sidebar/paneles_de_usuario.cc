/*
 * Builds the settings and profile sub-panels together with the editing card and version footer
 * they use. Both `actualizar` methods work alike: they gather the shown values as texts, compare
 * them with those of the last build, and only on a difference empty `contenido_` and fill it
 * again. Edits go from a card's dialog through its `onSave` to the controller, and come back to
 * the screen with a later refresh. Because a refresh can destroy the cards, the coroutines take a
 * life token before they wait and check it before touching members again.
 */
#include "features/workspace/presentation/widgets/sidebar/paneles_de_usuario.h"

#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include "core/apariencia/theme_controller.h"
#include "core/media/superficie_de_imagen.h"
#include "core/navegacion/navegacion_segura.h"
#include "core/widgets/adaptativo.h"
#include "core/widgets/avisos.h"
#include "core/widgets/toaster.h"
#include "core/widgets/user_avatar.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/sidebar/reglas_del_panel.h"
#include "features/workspace/presentation/widgets/sidebar/pagina_de_licencias.h"
#include "features/workspace/presentation/widgets/sidebar/piezas_del_panel.h"
#include "core/widgets/lienzo.h"

namespace zavilo {
namespace {


// A blank spacer of fixed height; the -1 leaves its width free.
Gtk::Widget& hueco(int alto) {
  auto* caja = Gtk::make_managed<Gtk::Box>();
  caja->set_size_request(-1, alto);
  return *caja;
}

// Scrolls only vertically. With the horizontal policy at never, the content's least width counts
// towards the panel's, so long texts inside need to wrap or be shortened.
Gtk::ScrolledWindow& desplazable(Gtk::Widget& contenido) {
  auto* ventana = Gtk::make_managed<Gtk::ScrolledWindow>();
  ventana->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  ventana->add(contenido);
  return *ventana;
}

// No colour gives an empty text while colour 0 gives "0", so the two differ when refreshes are
// compared.
std::string textoDeColor(std::optional<std::uint32_t> color) { return color ? std::to_string(*color) : ""; }

}  // namespace

// The card keeps its own copy of the value, which the dialog starts from. It does not change after
// a save; the new text shows when the panel builds a new card.
ProfileEditCard::ProfileEditCard(std::string label, std::string dialogTitle, std::string value, std::string hint,
                                 std::function<void(const std::string&)> onSave, std::string siNoHay)
    : dialogTitle_(std::move(dialogTitle)), value_(std::move(value)), hint_(std::move(hint)), onSave_(std::move(onSave)) {
  get_style_context()->add_class("panel-tarjeta");
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 3);
  textos->pack_start(sidebar::etiqueta(label, {"tarjeta-rotulo"}), false, false);
  // The first non-empty text wins: the value, then `siNoHay`, then the hint. An empty phone shows
  // "Sin número"; an empty name, which has no `siNoHay`, shows the hint "Tu nombre".
  const std::string mostrado = !value_.empty() ? value_ : !siNoHay.empty() ? siNoHay : hint_;
  auto& valor = sidebar::etiqueta(mostrado, {"tarjeta-valor"}, "tarjeta-valor");
  // Only the hint gets the "pista" style; a `siNoHay` text is styled like a real value.
  if (value_.empty() && siNoHay.empty()) valor.get_style_context()->add_class("pista");
  valor.set_ellipsize(Pango::ELLIPSIZE_END);
  textos->pack_start(valor, false, false);
  fila->pack_start(*textos, true, true);
  auto* editar = Gtk::make_managed<Gtk::Image>();
  editar->set_from_icon_name("document-edit-symbolic", Gtk::ICON_SIZE_BUTTON);
  editar->get_style_context()->add_class("zavilo-apagado");
  fila->pack_end(*editar, false, false);
  add(*fila);
  // A screen reader gets the label as the button's name and the shown text as its description,
  // since the button has no text label of its own.
  get_accessible()->set_name(label);
  get_accessible()->set_description(mostrado);
  signal_clicked().connect([this] { spawn(abrirDialogo(), "[panel] "); });
}

Task<> ProfileEditCard::abrirDialogo() {
  Navegador* navegador = Navegador::de(*this);
  if (!navegador) co_return;
  // Taken before the wait: while the dialog is open, a refresh of the profile may remove this
  // card.
  auto vivo = vida_.token();
  TarjetaDeDialogo dialogo = armarDialogo("dialogo-editar-perfil", dialogTitle_, "");
  auto* campo = Gtk::make_managed<Gtk::Entry>();
  campo->set_name("perfil-campo");
  campo->set_text(value_);
  campo->set_placeholder_text(hint_);
  campo->get_accessible()->set_name(dialogTitle_);
  dialogo.tarjeta->pack_start(*campo, false, false);
  // `pack_start` puts the entry after everything already in the card; this moves it up to second
  // place.
  dialogo.tarjeta->reorder_child(*campo, 1);
  auto* cancelar = Gtk::make_managed<Gtk::Button>("Cancelar");
  cancelar->set_name("perfil-cancelar");
  cancelar->get_style_context()->add_class("zavilo-texto");
  // Closing without a value leaves `texto` empty, so nothing is saved.
  cancelar->signal_clicked().connect([cancelar] { cerrarSiSigueAbierta(*cancelar); });
  auto* guardar = Gtk::make_managed<Gtk::Button>("Guardar");
  guardar->set_name("perfil-guardar");
  guardar->get_style_context()->add_class("zavilo-lleno");
  // The entry's text is read at the click, while button and entry still live in the same dialog.
  // An emptied field still returns a value, the empty string, and so is saved as such.
  guardar->signal_clicked().connect([guardar, campo] { cerrarSiSigueAbierta(*guardar, std::string(campo->get_text())); });
  dialogo.botones->pack_start(*cancelar, false, false);
  dialogo.botones->pack_start(*guardar, false, false);
  dialogo.tarjeta->show_all();
  const auto texto = co_await navegador->abrir<std::string>(Capa::dialogo, *dialogo.tarjeta);
  // The token is tested before `onSave_`, because `onSave_` is a member and must not be read once
  // the card is gone.
  if (texto && vivo && onSave_) onSave_(*texto);
}

AppVersionFooter::AppVersionFooter(const std::optional<std::pair<std::string, std::string>>& version,
                                   std::function<void()> verLicencias)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
  set_name("version-de-la-app");
  set_halign(Gtk::ALIGN_CENTER);
  auto& nombre = sidebar::etiqueta("Zavilo", {"panel-version"});
  nombre.set_xalign(0.5);
  pack_start(nombre, false, false);
  // With no version known the label is still made, only empty.
  auto& numero = sidebar::etiqueta(version ? panel::lineaDeVersion(version->first, version->second) : "",
                                   {"panel-version-numero"}, "version-numero");
  numero.set_xalign(0.5);
  pack_start(numero, false, false);
  // The attributions the shipped art's licences ask for are one tap away.
  auto* licencias = Gtk::make_managed<Gtk::Button>("Licencias");
  licencias->set_name("ver-licencias");
  licencias->set_relief(Gtk::RELIEF_NONE);
  licencias->set_halign(Gtk::ALIGN_CENTER);
  licencias->get_style_context()->add_class("zavilo-texto");
  licencias->get_style_context()->add_class("panel-licencias");
  licencias->signal_clicked().connect([verLicencias = std::move(verLicencias)] {
    if (verLicencias) verLicencias();
  });
  pack_start(*licencias, false, false);
}

// ---------------------------------------------------------------------------

PanelDeAjustes::PanelDeAjustes(ContextoDelPanel& contexto) : SubPanelDelPanel(contexto, "left_settings_panel") {
  // As the header is added only at construction, a later refresh changes just `contenido_` beneath
  // it.
  if (contexto_.escritorio()) {
    pack_start(sidebar::encabezado("Configuración", {}, [this] { contexto_.controller.setLeftPanelMode("chats"); }),
               false, false);
  }
  pack_start(desplazable(contenido_), true, true);
  // A theme change does not pass through the workspace controller, so the panel listens to the
  // theme controller itself. Where there is none, the theme row reads "Según el sistema".
  if (contexto_.tema) escuchaDelTema_ = contexto_.tema->addListener([this] { actualizar(); });
  show_all();
  actualizar();
}

void PanelDeAjustes::actualizar() {
  WorkspaceController& c = contexto_.controller;
  const auto disponibilidad = c.myAvailability();
  const std::string subtitulo =
      panel::subtituloDePerfil(disponibilidad ? std::optional(disponibilidad->name) : std::nullopt, c.profileInfo());
  const std::string tema = contexto_.tema ? std::string(etiqueta(contexto_.tema->tema())) : "Según el sistema";
  const std::string fondo = panel::subtituloDeFondo(c.chatWallpaperType());
  // The texts that decide whether to build again. A value newly shown in this sub-panel has to be
  // added here as well, or a change in it alone would leave the old widgets on screen.
  std::vector<std::string> ahora{c.profileName, subtitulo, tema, fondo, c.profileAvatarFullUrl().value_or(""),
                                 c.profileAvatarChar, textoDeColor(c.myAvailabilityColor()),
                                 contexto_.version ? contexto_.version->first + contexto_.version->second : ""};
  // On the first call `mostrado_` is still empty while `ahora` has eight entries, so the content
  // is built. Later, equal lists keep the widgets, along with the keyboard focus and scroll
  // position.
  if (ahora == mostrado_) return;
  mostrado_ = std::move(ahora);
  vaciar(contenido_);

  auto* tarjeta = Gtk::make_managed<Gtk::Button>();
  tarjeta->set_name("tarjeta-de-perfil");
  tarjeta->get_style_context()->add_class("panel-tarjeta");
  tarjeta->get_style_context()->add_class("panel-tarjeta-perfil");
  auto* fila = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  OpcionesDeAvatar avatar;
  avatar.imageUrl = c.profileAvatarFullUrl();
  avatar.letter = c.profileAvatarChar;
  avatar.radius = 26;
  avatar.statusColor = c.myAvailabilityColor();
  avatar.backgroundColor = c.profileAvatarBackground;
  avatar.foregroundColor = c.profileAvatarColor;
  fila->pack_start(*Gtk::make_managed<UserAvatar>(avatar), false, false);
  auto* textos = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  textos->set_valign(Gtk::ALIGN_CENTER);
  textos->pack_start(sidebar::etiqueta(c.profileName, {"tarjeta-titulo"}, "perfil-nombre"), false, false);
  // No label is made for an empty subtitle, so the name stays centred beside the avatar instead of
  // leaving room for a blank line.
  if (!subtitulo.empty()) {
    auto& sub = sidebar::etiqueta(subtitulo, {"tarjeta-subtitulo"}, "perfil-subtitulo");
    sub.set_ellipsize(Pango::ELLIPSIZE_END);
    textos->pack_start(sub, false, false);
  }
  fila->pack_start(*textos, true, true);
  tarjeta->add(*fila);
  tarjeta->get_accessible()->set_name(c.profileName);
  tarjeta->get_accessible()->set_description(subtitulo);
  tarjeta->signal_clicked().connect([this] { contexto_.controller.setLeftPanelMode("profile"); });
  contenido_.pack_start(*tarjeta, false, false);
  contenido_.pack_start(hueco(4), false, false);

  const CallbacksDelPanel& cb = contexto_.callbacks;
  // One row of the settings list. The table below sets the order on screen; `clave` becomes the
  // widget's name, and `subtitulo` is a string because the theme and wallpaper texts are worked
  // out above.
  struct Entrada {
    const char* icono;
    const char* titulo;
    std::string subtitulo;
    std::function<void()> alTocar;
    const char* clave;
  };
  for (const Entrada& e : {Entrada{"preferences-system-notifications-symbolic", "Notificaciones",
                                   "Avisos de mensajes nuevos", cb.onNotificationSettings, "ajuste-notificaciones"},
                           Entrada{"display-brightness-symbolic", "Tema", tema, cb.onThemeSettings, "ajuste-tema"},
                           Entrada{"preferences-desktop-wallpaper-symbolic", "Fondo de chat", fondo,
                                   cb.onWallpaperSettings, "ajuste-fondo"},
                           Entrada{"help-browser-symbolic", "Ayuda", "Preguntas frecuentes", cb.onHelp, "ajuste-ayuda"}}) {
    auto* tile = Gtk::make_managed<SettingsTile>(e.icono, e.titulo, e.subtitulo, e.alTocar);
    tile->set_name(e.clave);
    contenido_.pack_start(*tile, false, false);
  }
  contenido_.pack_start(hueco(20), false, false);
  contenido_.pack_start(*Gtk::make_managed<AppVersionFooter>(contexto_.version, [this] { verLicencias(); }), false,
                        false);
  contenido_.pack_start(hueco(24), false, false);
  // The new widgets come after the constructor's `show_all`, so each rebuild has to show them.
  contenido_.show_all();
}

void PanelDeAjustes::verLicencias() {
  // The page goes on the navigator that holds this panel; where there is none, the tap does
  // nothing.
  if (Navegador* navegador = Navegador::de(*this))
    spawn(navegador->push(*Gtk::make_managed<PaginaDeLicencias>()), "[licencias] ");
}

// ---------------------------------------------------------------------------

PanelDePerfil::PanelDePerfil(ContextoDelPanel& contexto) : SubPanelDelPanel(contexto, "left_profile_panel") {
  if (contexto_.escritorio()) {
    pack_start(sidebar::encabezado("Perfil", {}, [this] { contexto_.controller.setLeftPanelMode("chats"); }), false,
               false);
  }
  pack_start(desplazable(contenido_), true, true);
  show_all();
  actualizar();
}

void PanelDePerfil::actualizar() {
  WorkspaceController& c = contexto_.controller;
  // The two flags are in the list because they change which widgets exist: saving adds the spinner
  // and disables the camera button, and the connection decides whether the account button is
  // there. Flipping either one rebuilds the content.
  std::vector<std::string> ahora{c.profileName,     c.profileInfo(),      c.profilePhone,
                                 c.profileUsername, c.profileAvatarFullUrl().value_or(""),
                                 c.profileAvatarChar, c.guardandoPerfil ? "1" : "0", c.isConnected ? "1" : "0"};
  if (ahora == mostrado_) return;
  mostrado_ = std::move(ahora);
  vaciar(contenido_);

  // The photo block: the accent ring 4 outside the 60-radius photo, the
  // spinner while saving, the camera button at the bottom right.
  auto* foto = Gtk::make_managed<Gtk::Overlay>();
  foto->set_name("perfil-foto");
  foto->set_halign(Gtk::ALIGN_CENTER);
  foto->set_margin_top(28);
  foto->set_margin_bottom(28);
  auto* anillo = Gtk::make_managed<Lienzo>();
  // Room for the whole ring: 60 of photo, 4 of gap and 3 of line make a radius of 67, so the
  // square is 134 a side.
  anillo->set_size_request(2 * (60 + 4 + 3), 2 * (60 + 4 + 3));
  anillo->signal_draw().connect([anillo](const Cairo::RefPtr<Cairo::Context>& cr) {
    usarColor(cr->cobj(), colorDelTema(*anillo, "primary", 0xFFA34A0E), 0.35);
    cr->set_line_width(3);
    const double medio = anillo->get_allocated_width() / 2.0;
    // A stroke is centred on its path, so the radius goes through the middle of the line: 60 + 4 +
    // 1.5 = 65.5. With a width of 3 it covers 64 to 67, which leaves the gap of 4 and just reaches
    // the edge of the square.
    cr->arc(medio, medio, 60 + 4 + 1.5, 0, 2 * M_PI);
    cr->stroke();
    // Returning true ends the handling of the draw signal here.
    return true;
  });
  foto->add(*anillo);
  OpcionesDeAvatar avatar;
  avatar.imageUrl = c.profileAvatarFullUrl();
  avatar.letter = c.profileAvatarChar;
  avatar.radius = 60;
  avatar.backgroundColor = c.profileAvatarBackground;
  avatar.foregroundColor = c.profileAvatarColor;
  auto* circulo = Gtk::make_managed<UserAvatar>(avatar);
  circulo->set_halign(Gtk::ALIGN_CENTER);
  circulo->set_valign(Gtk::ALIGN_CENTER);
  // Overlays are stacked in the order they are added: photo, then spinner, then camera button,
  // which therefore stays on top.
  foto->add_overlay(*circulo);
  if (c.guardandoPerfil) {
    auto* girando = Gtk::make_managed<Gtk::Spinner>();
    girando->set_name("perfil-guardando");
    girando->set_size_request(28, 28);
    girando->set_halign(Gtk::ALIGN_CENTER);
    girando->set_valign(Gtk::ALIGN_CENTER);
    girando->start();
    foto->add_overlay(*girando);
  }
  auto& camara = sidebar::botonIcono("perfil-cambiar-foto", "camera-photo-symbolic", "Cambiar foto");
  camara.get_style_context()->add_class("panel-camara");
  camara.set_halign(Gtk::ALIGN_END);
  camara.set_valign(Gtk::ALIGN_END);
  camara.set_margin_end(2);
  camara.set_margin_bottom(2);
  // No second photo can be chosen while the profile is being saved; the rebuild after the flag
  // falls enables the button again.
  camara.set_sensitive(!c.guardandoPerfil);
  camara.signal_clicked().connect([this] {
    if (contexto_.callbacks.onChangePhoto) contexto_.callbacks.onChangePhoto();
  });
  foto->add_overlay(camara);
  contenido_.pack_start(*foto, false, false);

  // Shared by the name and phone cards, each of which passes `nullopt` for the field it does not
  // edit.
  auto guardarPerfil = [this](std::optional<std::string> nombre, std::optional<std::string> telefono) {
    // Wraps the update, which returns an optional text, in a plain `Task<>` for `spawn`. The inner
    // lambda captures nothing and gets the task as a parameter: parameters are moved into the
    // coroutine's frame, whereas captures would die with the temporary lambda at the end of this
    // statement.
    spawn([](Task<std::optional<std::string>> t) -> Task<> { co_await std::move(t); }(
              contexto_.controller.updateProfileInfo(std::move(nombre), std::move(telefono))),
          "[panel] ");
  };
  auto* nombre = Gtk::make_managed<ProfileEditCard>("Tu nombre", "Editar tu nombre", c.profileName, "Tu nombre",
                                                    [guardarPerfil](const std::string& texto) {
                                                      guardarPerfil(texto, std::nullopt);
                                                    });
  nombre->set_name("perfil-tu-nombre");
  contenido_.pack_start(*nombre, false, false);
  auto& nota = sidebar::etiqueta(
      "Este no es un nombre de usuario ni un PIN. Este nombre será visible para tus contactos de Zavilo.",
      {"panel-nota"});
  nota.set_line_wrap(true);
  contenido_.pack_start(nota, false, false);
  contenido_.pack_start(hueco(12), false, false);
  auto* info = Gtk::make_managed<ProfileEditCard>("Info", "Editar tu info", c.profileInfo(), "Contá algo sobre vos",
                                                  [this](const std::string& texto) {
                                                    // The info has a setter of its own that is called
                                                    // directly, so this card needs no spawned task.
                                                    contexto_.controller.setProfileInfo(texto);
                                                  });
  info->set_name("perfil-info");
  contenido_.pack_start(*info, false, false);
  contenido_.pack_start(hueco(20), false, false);
  // Passes "Sin número" so that a missing phone is not shown as the example number, which then
  // appears only inside the empty dialog field.
  auto* telefono = Gtk::make_managed<ProfileEditCard>(
      "Número de teléfono", "Editar tu número de teléfono", c.profilePhone, "+54 9 11 …",
      [guardarPerfil](const std::string& texto) { guardarPerfil(std::nullopt, texto); }, "Sin número");
  telefono->set_name("perfil-telefono");
  contenido_.pack_start(*telefono, false, false);
  // The user name is shown as plain labels, not as a card, so it cannot be edited here; with no
  // user name the row is left out.
  if (!c.profileUsername.empty()) {
    auto* usuario = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    usuario->set_name("perfil-usuario");
    usuario->set_margin_start(16);
    usuario->get_style_context()->add_class("panel-nota");
    usuario->pack_start(sidebar::etiqueta("@"), false, false);
    usuario->pack_start(sidebar::etiqueta(c.profileUsername), false, false);
    contenido_.pack_start(*usuario, false, false);
  }
  contenido_.pack_start(hueco(24), false, false);
  // Deleting the account is offered only while connected; the flag is among the compared texts, so
  // the button comes and goes with the connection.
  if (c.isConnected) {
    auto* eliminar = Gtk::make_managed<Gtk::Button>("Eliminar mi cuenta");
    eliminar->set_name("perfil-eliminar-cuenta");
    eliminar->set_image_from_icon_name("edit-delete-symbolic", Gtk::ICON_SIZE_BUTTON);
    eliminar->set_always_show_image(true);
    eliminar->get_style_context()->add_class("zavilo-texto");
    eliminar->get_style_context()->add_class("zavilo-destructivo");
    eliminar->set_halign(Gtk::ALIGN_CENTER);
    eliminar->signal_clicked().connect([this] { spawn(eliminarMiCuenta(), "[panel] "); });
    contenido_.pack_start(*eliminar, false, false);
  }
  contenido_.pack_start(hueco(24), false, false);
  contenido_.show_all();
}

Task<> PanelDePerfil::eliminarMiCuenta() {
  // Everything needed after the waits is taken now: the token, the controller, the toaster and a
  // copy of the logout callback. The copy stays valid even if logging out removes this panel while
  // the callback runs.
  auto vivo = vida_.token();
  WorkspaceController& controller = contexto_.controller;
  const auto onLogout = contexto_.callbacks.onLogout;
  const auto toaster = Toaster::maybeOf(*this);
  const bool si = co_await confirmarAccion(*this, "¿Eliminar tu cuenta?",
                                           "Se borran tu cuenta, tus dispositivos y los chats que creaste. Tus mensajes "
                                           "en chats de otras personas quedan, pero sin tu nombre. No se puede deshacer.",
                                           "Eliminar cuenta");
  // Stops when the user declines, and also when the panel went away while the question was open.
  if (!si || !vivo) co_return;
  const auto error = co_await controller.eliminarMiCuenta();
  if (!vivo) co_return;
  // An empty result means the account was deleted, and only then does the session end; otherwise
  // the text it holds goes to the error toast and the user stays logged in.
  if (!error) {
    if (onLogout) onLogout();
  } else {
    sidebar::avisarError(toaster, *error);
  }
}

}  // namespace zavilo
