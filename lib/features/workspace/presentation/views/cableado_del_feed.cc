/*
 * Joins the message feed to the controller and to the flows behind its menu, selection, tasks,
 * polls, events and media. The constructor sets the long-lived callbacks and listeners;
 * `completar` then fills the feed's inputs for the open chat, and `contenidoDe` gives a bubble its
 * actions. Scrolls wait for a frame in coroutines that carry a token of `vida_` and test it before
 * touching the object again. `primerNoLeidoVisto_` and `ultimoActivo_` remember the last targets
 * handled, so that repeated calls with the same messages do not scroll again.
 */
#include "features/workspace/presentation/widgets/dialogos/asistencia_sheet.h"
#include "features/workspace/presentation/widgets/dialogos/ver_votos_sheet.h"
#include "features/workspace/presentation/widgets/formularios/crear_evento_screen.h"
#include "features/workspace/presentation/views/cableado_del_feed.h"

#include <glibmm/main.h>

#include "core/config/api_config.h"
#include "core/navegacion/navegador.h"
#include "core/runtime/debug_log.h"
#include "core/utils/reglas_de_avatar.h"
#include "core/widgets/animaciones.h"
#include "core/widgets/toaster.h"
#include "core/widgets/user_avatar.h"
#include "features/multimedia/presentation/widgets/sticker_picker_sheet.h"
#include "features/multimedia/presentation/widgets/video_player_dialog.h"
#include "features/workspace/domain/models/message.h"
#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"
#include "features/workspace/presentation/controllers/workspace_controller.h"
#include "features/workspace/presentation/feed/filas_del_feed.h"
#include "features/workspace/presentation/widgets/contenidos/abrir_archivo.h"
#include "features/workspace/presentation/widgets/contenidos/contenido_de_burbuja.h"
#include "features/workspace/presentation/widgets/dialogos/seguridad_dialogs.h"
#include "features/workspace/presentation/widgets/dialogs/image_viewer_dialog.h"
#include "features/workspace/presentation/widgets/islas_del_mensaje.h"
#include "features/workspace/presentation/widgets/menu_de_mensaje/barra_de_seleccion.h"

namespace zavilo {
namespace {

constexpr const char* kTag = "[feed] ";
// How long a message asked for when its chat opens stays highlighted.
constexpr std::chrono::milliseconds kResaltadoAlAbrir{3500};
// Closer than this to the newest message, anybody's message brings the reader down.
constexpr double kCercaDelFinal = 120;
constexpr std::chrono::milliseconds kBajada{200};
// Older pages load once the reader is this close to the oldest loaded message.
constexpr double kCercaDelPrincipio = 600;

// A missing id and one that is not a string both give nothing; an empty string still counts as an
// id.
std::optional<std::string> idDe(const Json& mensaje) {
  const Json* id = json::find(mensaje, "id");
  return id && id->is_string() ? std::optional(id->get<std::string>()) : std::nullopt;
}

}  // namespace

// `seleccion_` is handed `menu_` and `pantalla_`. Members are built in the order the class
// declares them, whatever the order of this list, which matters if one of them is moved.
CableadoDelFeed::CableadoDelFeed(WorkspaceController& controller, ChatFeed& feed, feed::FeedNavigator& navegador,
                                 Gtk::Widget& contexto, GanchosDelFeed ganchos, Clock& clock)
    : controller_(controller),
      feed_(feed),
      contexto_(contexto),
      ganchos_(std::move(ganchos)),
      clock_(clock),
      navegador_(navegador),
      menu_(controller, contexto, clock),
      pantalla_(controller, contexto, clock),
      seleccion_(controller, contexto, menu_, pantalla_),
      estructuradas_(controller, contexto) {
  // The callbacks set on `menu_` and `estructuradas_` hold a bare `this`, as they are stored in
  // members of this same object. Hooks of `ganchos_` may be empty, so they are tested when called.
  menu_.onOtraAccion = [this](const std::string& valor, const Json& mensaje) {
    spawn(pantalla_.ejecutar(valor, mensaje), "[menu] ");
  };
  menu_.onMasEmojis = [this](const std::string& id) { spawn(seleccion_.elegirReaccion(id), kTag); };
  menu_.enfocarCompositor = [this] {
    if (ganchos_.enfocarCompositor) ganchos_.enfocarCompositor();
  };
  estructuradas_.alAbrirChatDirecto = ganchos_.alAbrirChatDirecto;
  estructuradas_.mostrarAsistencia = [this](DatosDeAsistencia datos) {
    return zavilo::mostrarAsistencia(contexto_, std::move(datos));
  };
  estructuradas_.editarEvento = [this](Evento inicial) {
    return abrirCrearEvento(contexto_, controller_.reloj(), std::move(inicial));
  };
  estructuradas_.mostrarVotos = [this](std::vector<Notifier*> cambios, EncuestaEnVivo::Lector leer) {
    return mostrarVerVotos(contexto_, std::move(cambios), std::move(leer));
  };
  // `activa` lives inside the listener and holds the state before the change. On leaving the
  // selection `ahora` is false but `activa` is still true, so that last change gets through and
  // the bar can be taken away.
  escuchaSeleccion_ = controller_.seleccion.addListener([this, activa = controller_.selectionMode()]() mutable {
    // Without a selection before or after, the header stays; with one, the
    // bar follows every change.
    const bool ahora = controller_.selectionMode();
    if (ahora == activa && !ahora) return;
    activa = ahora;
    // After the event: the bar's own button may be what changed it, and
    // the bar goes with the change.
    if (barraPendiente_) return;
    // Changes that arrive before the idle handler runs are folded into one call of
    // `alCambiarSeleccion`.
    barraPendiente_ = true;
    // `connect_once` gives no connection to cut, so the handler may still run after this object is
    // gone; the token catches that. The flag is cleared before the hook, so a change made inside
    // the hook can schedule another call.
    Glib::signal_idle().connect_once([this, vida = vida_.token()] {
      if (!vida) return;
      barraPendiente_ = false;
      if (ganchos_.alCambiarSeleccion) ganchos_.alCambiarSeleccion();
    });
  });
  // Playback ticks and general controller changes both end in `reproduccion_`, the one notifier
  // that the bubbles' notes are given in `contenidoDe`.
  escuchaTicks_ = controller_.avisoReproduccion.addListener([this] { reproduccion_.notifyListeners(); });
  escuchaControlador_ = controller_.addListener([this] { reproduccion_.notifyListeners(); });
  // A single slot on the controller, not a list of listeners: setting it replaces the previous
  // callback, and the destructor empties it.
  controller_.notasDeVoz().alEncadenarNota = [this](const std::string& id) { mostrarNotaEncadenada(id); };
  desplazado_ = feed_.lista().get_vadjustment()->signal_value_changed().connect(
      [this] { cargarAnterioresSiHaceFalta(); });
}

// The token goes first, so idle handlers and coroutines still waiting find it dead. The scroll
// connection and the chained-note callback hold a bare `this` inside objects this class does not
// own, so they are cut by hand.
CableadoDelFeed::~CableadoDelFeed() {
  vida_.dispose();
  desplazado_.disconnect();
  controller_.notasDeVoz().alEncadenarNota = nullptr;
}

// Asked after a frame's wait: the widget may still exist but no longer be mapped, and a scroll is
// then dropped.
bool CableadoDelFeed::sigueMostrada() const { return contexto_.get_mapped(); }

// Fills `e` for the open chat. Besides reading state it may start a scroll, through
// `saltosAlAbrir`. Callbacks that do not apply to the chat, such as `onReact` without permission
// to react or `onSenderTap` outside a group, are not set here.
void CableadoDelFeed::completar(EntradasDelFeed& e) {
  WorkspaceController& c = controller_;
  const Json& chat = c.activeChat();
  e.firstUnreadId = saltosAlAbrir(e.messages ? e.messages->mensajes : json::emptyList());
  e.memberNames.clear();
  for (const Member& miembro : c.activeMembersTyped()) e.memberNames.push_back(miembro.name);
  for (const std::string& id : c.tareas().messageIdsConHito()) e.messageIdsConHito.insert(id);
  for (const std::string& id : c.tareas().messageIdsConHitoCerrado()) e.messageIdsConHitoCerrado.insert(id);
  // A negative index is dropped before the cast, which would turn -1 into a huge position.
  if (const auto foco = c.searchFocusedIndex(); foco && *foco >= 0) e.searchFocusedIndex = static_cast<std::size_t>(*foco);

  e.onRetry = [this](const std::string& id) { controller_.envio().reintentarOExplicar(id); };
  e.onDiscardUnsent = [this](const std::string& id) { controller_.envio().quitarMensajeNoEnviado(id); };
  e.onFailureInfo = [this](const std::string& id) { explicarFallo(id); };
  e.onMenu = [this](double x, double y, const Json& mensaje) { alMenu(x, y, mensaje); };
  if (c.puedoReaccionarEn(chat)) {
    e.onReact = [this](double x, double y, const Json& mensaje) {
      spawn(seleccion_.mostrarSoloReacciones(x, y, mensaje), kTag);
    };
  }
  if (json::flag(chat, "isGroup")) e.onSenderTap = [this](const Json& mensaje) { abrirPerfil(mensaje); };
  e.huellaDeTareas = ganchos_.huellaDeTareas;
  e.ubicacionDeTarea = ganchos_.ubicacionDeTarea;
  e.onTaskMarkTap = [this](const Json& mensaje) {
    // Tested at the tap, not when the row was built, since the message may have stopped being a
    // task in between.
    if (controller_.tareas().mensajeYaEsHito(mensaje)) pantalla_.abrirTareaDeMensaje(mensaje);
  };
  e.onReply = [this](const Json& mensaje) {
    controller_.envio().startReply(mensaje);
    if (ganchos_.enfocarCompositor) ganchos_.enfocarCompositor();
  };
  e.onAvisoDeCita = [this](const std::string& texto) { mostrarAviso(contexto_, texto, false, "dialog-information-symbolic"); };
  // A pointer to the menu's own flag, so the feed reads its current value instead of a copy taken
  // now.
  e.menuAbierto = &menu_.menuAbierto;
  e.contenidoDe = [this](const Json& mensaje, std::size_t posicion) { return contenidoDe(mensaje, posicion); };

  SeleccionEnFeed& s = e.seleccion;
  s.notificador = &c.seleccion;
  s.activa = [this] { return controller_.selectionMode(); };
  s.contiene = [this](const std::string& id) { return controller_.isMessageSelected(id); };
  s.cantidad = [this] { return static_cast<std::size_t>(controller_.selectedMessageCount()); };
  s.alternar = [this](const std::string& id) { controller_.toggleMessageSelection(id); };
  // A missing `esEscritorio` counts as desktop, as in `alMenu`; the islands are offered when the
  // hook exists and says no.
  if (ganchos_.esEscritorio && !ganchos_.esEscritorio()) {
    s.islas = [this](const Json& mensaje, bool arriba) { return islasDe(mensaje, arriba); };
  }
}

BarraDeSeleccion* CableadoDelFeed::barraDeSeleccion(bool escritorio) {
  // Null means there is no selection, and so no bar to show.
  if (!controller_.selectionMode()) return nullptr;
  return &seleccion_.construirBarra(escritorio);
}

// ---------------------------------------------------------------------------
// The feed's own callbacks

void CableadoDelFeed::alMenu(double x, double y, const Json& mensaje) {
  if (!ganchos_.esEscritorio || ganchos_.esEscritorio()) {
    spawn(menu_.abrirMenu(mensaje, x, y), "[menu] ");
    return;
  }
  // Narrow layouts select instead; system notices are never selected.
  if (mensajeSeleccionable(mensaje)) seleccion_.empezarSeleccion(mensaje);
}

void CableadoDelFeed::explicarFallo(const std::string& id) {
  // A message with no phrase for its failure shows nothing.
  if (const auto frase = controller_.envio().fraseDeFalloDeMensaje(id)) avisarError(*frase);
}

void CableadoDelFeed::avisarError(const std::string& texto) {
  mostrarAviso(contexto_, texto, true, "dialog-error-symbolic");
}

void CableadoDelFeed::abrirPerfil(const Json& mensaje) {
  const std::string senderId = json::text(mensaje, "senderId");
  if (senderId.empty()) return;
  std::optional<Member> miembro;
  for (const Member& m : controller_.activeMembersTyped()) {
    if (m.id == senderId) {
      miembro = m;
      break;
    }
  }
  // A sender who is not among the members, or has no name there, goes by the name the message
  // carries. In the first case there is no photo either.
  std::string nombre = miembro ? miembro->name : std::string();
  if (nombre.empty()) nombre = json::text(mensaje, "sender");
  spawn(showMemberProfile(contexto_, miembro ? miembro->avatarUrl : std::nullopt, controller_, nombre,
                          ganchos_.alAbrirChatDirecto, senderId, json::optionalText(mensaje, "senderUsername")),
        kTag);
}

IslasDelMensaje* CableadoDelFeed::islasDe(const Json& mensaje, bool arriba) {
  const Json& chat = controller_.activeChat();
  const auto id = idDe(mensaje);
  // An unsent or deleted message still gets its island, but without the task and reaction actions.
  const bool vivo = !EnvioDeMensajes::esNoEnviado(mensaje) && !json::flag(mensaje, "deleted");
  EntradasDeIslas e;
  e.isMe = json::flag(mensaje, "isMe");
  e.arriba = arriba;
  if (vivo && TareasDelWorkspace::llevaTickets(chat) && json::text(mensaje, "type") != "system") {
    e.yaEsTarea = controller_.tareas().mensajeYaEsHito(mensaje);
    // The message is copied into the callback, so it stays valid whatever happens to the chat's
    // list before the tap. Whether it is a task is asked again then: `yaEsTarea` reflects the
    // moment the island was built.
    e.onTarea = [this, mensaje] {
      controller_.clearMessageSelection();
      if (controller_.tareas().mensajeYaEsHito(mensaje)) pantalla_.abrirTareaDeMensaje(mensaje);
      else if (pantalla_.onConvertirEnTarea) pantalla_.onConvertirEnTarea(mensaje);
    };
  }
  // Reactions go by id, so a message without one offers none.
  if (id && vivo && controller_.puedoReaccionarEn(chat)) {
    e.onReaccion = [this, id = *id](const std::string& emoji) {
      controller_.clearMessageSelection();
      controller_.reactToMessage(id, emoji);
    };
    e.onMas = [this, id = *id] {
      controller_.clearMessageSelection();
      spawn(seleccion_.elegirReaccion(id), kTag);
    };
  }
  e.myReaction = json::optionalText(mensaje, "myReaction");
  // Managed: the container it is added to becomes its owner.
  return Gtk::make_managed<IslasDelMensaje>(std::move(e));
}

// ---------------------------------------------------------------------------
// What the bubbles' contents do

AccionesDeContenido CableadoDelFeed::contenidoDe(const Json& mensaje, std::size_t posicion) {
  // The callbacks below that name `mensaje` each keep their own copy, so they act on the message
  // as it was when the bubble was built. Those that take an id or a place look up the current
  // state through the controller.
  AccionesDeContenido a;
  a.reloj = &clock_;
  a.authorPhotoUrl = fotoDeAutor(mensaje);
  a.avatar = [](const std::string& nombre, const std::optional<std::string>& url, int radio) -> Gtk::Widget& {
    OpcionesDeAvatar opciones;
    opciones.imageUrl = url;
    opciones.letter = avatar::letraDe(nombre);
    opciones.radius = radio;
    return *Gtk::make_managed<UserAvatar>(std::move(opciones));
  };
  const auto id = idDe(mensaje);
  // Notes are named by their place in the chat, which an older page moves:
  // the place is looked up again whenever it is needed.
  const std::string clave = id.value_or("");
  // Tells whether a place reported by the player is this note. Built at place 3, the note stands
  // at 53 once 50 older messages load: the id found at 53 is compared, and the stored 3 plays no
  // part. A place past the end of the list, as after a change of chat, is no match. Without an id
  // the stored place is all there is to compare.
  auto esEsta = [this, clave, posicion](std::optional<int> indice) {
    if (!indice || *indice < 0) return false;
    const Json& mensajes = json::list(controller_.activeChat(), "messages");
    const auto i = static_cast<std::size_t>(*indice);
    if (i >= mensajes.size()) return false;
    return clave.empty() ? i == posicion : idDe(mensajes[i]) == clave;
  };
  // The reverse of `esEsta`: from this note to its current place, by a walk over the loaded
  // messages. If the id is no longer there, the place it was built at is returned.
  auto indice = [this, clave, posicion] {
    if (clave.empty()) return static_cast<int>(posicion);
    const Json& mensajes = json::list(controller_.activeChat(), "messages");
    for (std::size_t i = 0; i < mensajes.size(); ++i)
      if (idDe(mensajes[i]) == clave) return static_cast<int>(i);
    return static_cast<int>(posicion);
  };

  // Only the note whose state changed redraws: every note reads its own
  // state again, and the view compares it with the one it shows.
  a.reproduccion = &reproduccion_;
  a.estadoDeNota = [this, esEsta] {
    const NotasDeVoz& c = controller_.notasDeVoz();
    contenidos::EstadoDeNota estado;
    estado.reproduciendo = esEsta(c.audioSonandoIndex());
    estado.cargando = esEsta(c.audioCargandoIndex());
    // A paused note keeps its progress although `reproduciendo` is false. A note that is neither
    // playing nor paused keeps the defaults, so another note's progress never shows on it.
    if (estado.reproduciendo || esEsta(c.audioEnPausaIndex())) {
      estado.progreso = c.audioProgreso();
      estado.segundosReproducidos = c.audioPosicionSegundos();
    }
    return estado;
  };
  // When no duration can be read from the message, 10 is passed instead.
  const std::int64_t duracion = json::optionalInteger(mensaje, "duration").value_or(10);
  a.onPlay = [this, indice, duracion] { controller_.notasDeVoz().playChatAudio(indice(), duracion); };
  a.onPause = [this] { controller_.notasDeVoz().pauseChatAudio(); };
  a.onSeek = [this, indice, duracion](double fraccion) { controller_.notasDeVoz().seekChatAudio(indice(), fraccion, duracion); };

  // Cancelling, retrying and voting all go by id, so a message without one leaves these actions
  // empty.
  if (id) {
    a.onCancelSend = [this, id = *id] { controller_.envio().cancelarEnvio(id); };
    a.uploadProgress = controller_.progresoDeSubidas.de(*id);
    a.onRetry = [this, id = *id] { controller_.envio().reintentarOExplicar(id); };
    a.onVotar = [this, id = *id](const std::string& opcion) { spawn(estructuradas_.votarEncuesta(id, opcion), kTag); };
  }
  a.onAbrirImagen = [this, mensaje] { abrirImagen(mensaje); };
  a.onAbrirVideo = [this, mensaje] {
    const auto url = ApiConfig::mediaUrl(json::optionalText(mensaje, "mediaUrl"));
    if (!url) return;
    std::optional<std::string> texto;
    // A message that cannot be parsed still plays, just without its text.
    try {
      if (!Message::fromMap(mensaje).pieDeVideo()) texto = json::optionalText(mensaje, "text");
    } catch (const std::exception&) {
    }
    spawn(mostrarVideo(contexto_, *url, texto), kTag);
  };
  a.onStickerTap = [this, mensaje] {
    spawn(mostrarVistaDeSticker(contexto_, controller_, json::text(mensaje, "mediaUrl"),
                                [this, mensaje] { spawn(pantalla_.reenviar(mensaje), kTag); }),
          kTag);
  };
  a.onAbrirArchivo = [this, mensaje](contenidos::AperturaDeArchivo como) { abrirArchivo(mensaje, como); };
  a.onDescargar = [this, mensaje] { spawn(pantalla_.descargar(mensaje), kTag); };
  a.onVerVotos = [this, mensaje] { spawn(estructuradas_.verVotos(mensaje), kTag); };
  a.onEscribirle = [this, mensaje] { spawn(estructuradas_.escribirleAContacto(mensaje), kTag); };
  a.onAgregarAlCalendario = [this, mensaje] { estructuradas_.agregarEventoAlCalendario(mensaje); };
  a.onAccionDeEvento = [this, mensaje](contenidos::AccionDeEvento accion) {
    spawn(estructuradas_.accionDeEvento(mensaje, accion), kTag);
  };
  a.onAbrirUbicacion = [this, mensaje] { estructuradas_.abrirUbicacion(mensaje); };
  a.onReacciones = [this, mensaje](Gtk::Widget& pastilla) { spawn(seleccion_.verReacciones(pastilla, mensaje), kTag); };
  return a;
}

void CableadoDelFeed::abrirImagen(const Json& mensaje) {
  Navegador* navegador = Navegador::de(contexto_);
  if (!navegador) return;
  Message m;
  // A malformed message is logged and dropped here, so the exception does not escape into the
  // click that called this.
  try {
    m = Message::fromMap(mensaje);
  } catch (const std::exception& error) {
    debugLog(kTag, std::string("no se pudo abrir la imagen: ") + error.what());
    return;
  }
  // The gallery is built at the click from the messages loaded at that moment, so it includes
  // those that arrived after the bubble was made.
  const feed::FilasDelFeed filas(json::list(controller_.activeChat(), "messages"), std::nullopt);
  ImageViewerDialog::abrir(*navegador, opcionesDelVisor(m, filas.galeria()));
}

void CableadoDelFeed::abrirArchivo(const Json& mensaje, contenidos::AperturaDeArchivo como) {
  const auto url = ApiConfig::mediaUrl(json::optionalText(mensaje, "mediaUrl"));
  if (!url) return;
  abrirArchivoDeTarjeta(contexto_, json::text(mensaje, "text"), *url, como, "msg_" + json::text(mensaje, "id"));
}

std::optional<std::string> CableadoDelFeed::fotoDeAutor(const Json& mensaje) const {
  const std::string senderId = json::text(mensaje, "senderId");
  const auto yo = controller_.myUserId();
  // Either sign marks the message as one's own: the `isMe` flag, or a sender id equal to the
  // user's. The profile's photo is preferred; without one the search goes on among the members.
  if (json::flag(mensaje, "isMe") || (yo && !senderId.empty() && senderId == *yo)) {
    if (auto mia = controller_.profileAvatarFullUrl()) return mia;
  }
  for (const Member& m : controller_.activeMembersTyped()) {
    // The empty id is ruled out so that a message without a sender cannot match a member whose id
    // is empty. The first match ends the search.
    if (m.id == senderId && !senderId.empty()) return ApiConfig::mediaUrl(m.avatarUrl);
  }
  return std::nullopt;
}

// ---------------------------------------------------------------------------
// Scrolls the screen drives

std::vector<std::string> CableadoDelFeed::idsDelChat() const {
  // Messages without an id are left out, so a position in this list may differ from the position
  // in the chat.
  std::vector<std::string> ids;
  for (const Json& m : json::list(controller_.activeChat(), "messages"))
    if (auto id = idDe(m)) ids.push_back(*id);
  return ids;
}

// Starts the scroll due when a chat opens and returns the id of the first unread message, if there
// is one. It runs on every `completar`, so it must not start the same scroll twice.
std::optional<std::string> CableadoDelFeed::saltosAlAbrir(const Json& mensajes) {
  std::vector<std::string> ids;
  for (const Json& m : mensajes)
    if (auto id = idDe(m)) ids.push_back(*id);
  const auto pedido = ganchos_.mensajeAlAbrir ? ganchos_.mensajeAlAbrir() : std::nullopt;
  // A requested message that is not loaded yet is not forgotten: the request stays for a later
  // call, and the first unread message gets its turn meanwhile.
  if (pedido && std::find(ids.begin(), ids.end(), *pedido) != ids.end()) {
    // Forgotten before the scroll starts, so the next `completar` does not jump there again.
    if (ganchos_.olvidarMensajeAlAbrir) ganchos_.olvidarMensajeAlAbrir();
    // The first-unread scroll must not also run.
    primerNoLeidoVisto_ = controller_.primerNoLeidoId;
    irDespuesDelCuadro(*pedido, ids, kResaltadoAlAbrir, true);
  }
  const auto primero = controller_.primerNoLeidoId;
  if (!primero) return std::nullopt;
  // With "m7" as first unread, the first call stores it and scrolls; later calls find it equal and
  // just return "m7". After a requested jump the two are already equal, so the id is returned
  // without a second scroll.
  if (primero == primerNoLeidoVisto_) return primero;
  primerNoLeidoVisto_ = primero;
  irDespuesDelCuadro(*primero, std::move(ids), std::chrono::milliseconds(0), false);
  return primero;
}

void CableadoDelFeed::irDespuesDelCuadro(std::string id, std::vector<std::string> ids,
                                         std::chrono::milliseconds duracion, bool resaltar) {
  // The lambda captures nothing and takes all it needs as parameters. A coroutine's parameters are
  // kept in its frame, while captures would stay in the lambda object, which is gone once this
  // function returns.
  auto ir = [](CableadoDelFeed* self, AliveToken vida, std::string id, std::vector<std::string> ids,
               std::chrono::milliseconds duracion, bool resaltar) -> Task<> {
    co_await self->feed_.posicion().despuesDelCuadro();
    // The token is tested before `self` is used: after the wait that pointer may be dangling.
    if (!vida || !self->sigueMostrada()) co_return;
    co_await self->navegador_.irA(std::move(id), std::move(ids), true, duracion, resaltar);
  };
  spawn(ir(this, vida_.token(), std::move(id), std::move(ids), duracion, resaltar), kTag);
}

// Brings the reader down when the newest message changes. Older pages leave the last message as it
// was, so loading them ends at the comparison below.
void CableadoDelFeed::alFinal() {
  const Json& mensajes = json::list(controller_.activeChat(), "messages");
  const std::optional<std::string> ultimo = mensajes.empty() ? std::nullopt : idDe(mensajes.back());
  if (ultimo == ultimoActivo_) return;
  // Stored before the scroll is decided, so a message that did not bring the reader down is not
  // considered again on the next call.
  ultimoActivo_ = ultimo;
  auto bajar = [](CableadoDelFeed* self, AliveToken vida) -> Task<> {
    co_await self->feed_.posicion().despuesDelCuadro();
    if (!vida || !self->sigueMostrada() || !self->feed_.get_mapped()) co_return;
    feed::PosicionDeDesplazamiento& p = self->feed_.posicion();
    if (!p.adjunta()) co_return;
    // The newest message sits at the minimum of the range, so this is how far up the reader is.
    const double lejos = p.desplazamiento() - p.minimo();
    if (lejos <= 0) co_return;
    // Read again after the wait, as the list may have changed during the frame.
    const Json& mensajes = json::list(self->controller_.activeChat(), "messages");
    const bool mio = !mensajes.empty() && json::flag(mensajes.back(), "isMe");
    // One's own message scrolls down from any distance. Somebody else's does so from 100 away but
    // not from 300, where the reader is taken to be reading older messages.
    if (mio || lejos <= kCercaDelFinal) co_await p.animarA(p.minimo(), kBajada);
  };
  spawn(bajar(this, vida_.token()), kTag);
}

void CableadoDelFeed::mostrarNotaEncadenada(const std::string& id) {
  auto mostrar = [](CableadoDelFeed* self, AliveToken vida, std::string id) -> Task<> {
    co_await self->feed_.posicion().despuesDelCuadro();
    if (!vida || !self->sigueMostrada()) co_return;
    // The ids are collected after the wait, so they match what is loaded by then, unlike
    // `irDespuesDelCuadro`, which uses the list it was called with.
    co_await self->navegador_.mostrar(std::move(id), self->idsDelChat(), hayAnimaciones());
  };
  spawn(mostrar(this, vida_.token(), id), kTag);
}

// Runs at each change of the scroll value, whether the reader or the code moved it, so the cheap
// reasons to stop come first.
void CableadoDelFeed::cargarAnterioresSiHaceFalta() {
  const std::string chatId = controller_.activeChatId;
  if (!feed_.get_mapped() || chatId.empty() || !controller_.hayMasAnteriores(chatId)) return;
  feed::PosicionDeDesplazamiento& p = feed_.posicion();
  // The offset grows towards older messages. With a maximum of 5000 the limit is 4400: at 4300
  // nothing happens, at 4500 a page is asked for. With a maximum under 600 the limit is negative,
  // so any offset from zero up asks for one.
  if (!p.adjunta() || p.desplazamiento() < p.maximo() - kCercaDelPrincipio) return;
  // The controller keeps one load per chat at a time.
  spawn(controller_.cargarAnteriores(chatId), kTag);
}

}  // namespace zavilo
