#pragma once
// The one change-notifying object that holds the whole workspace in memory:
// the chat maps with their messages, tasks and labels, the contacts, the
// active chat, the profile and server policies, the availability of people,
// the realtime connection, the send queues and upload jobs, the read-tracking
// and typing timers, and the bits of view state that several screens share.
//
// Everything runs on the main loop. Asynchronous operations resume there and
// stop without touching state once `dispose` has begun. A controller without
// a repository is the demo workspace: it starts from the built-in demo data
// and never calls the server.
//
// The implementation is split by area: workspace_controller.cc (construction,
// disposal, batching, view state, lookups), _carga (start-up and refresh),
// _lista_de_chats (order, filters and marks), _lectura (opening and reading),
// _disponibilidad, _conexion (the socket and outgoing typing), _historia
// (loading a chat's history), _acciones (the steps every action shares, on
// top of acciones/), one file per neighbouring group of actions
// (_bloqueos, _destacados, _enlaces_y_fondos, _chats, _grupos, _perfil,
// _enlaces, _fondos) and the realtime half (_tiempo_real, _eventos,
// _eventos_de_chat, _anteriores, _resync). Parts with state of their own
// are classes it owns, each behind one accessor: sending (`EnvioDeMensajes`),
// the tasks (`TareasDelWorkspace`, tareas/), voice-note playback
// (`NotasDeVoz`) and the sticker collection (`ColeccionDeStickers`).

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/network/web_socket_client.h"
#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/fin_del_turno.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "core/utils/json.h"
#include "features/workspace/data/local/local_store.h"
#include "features/workspace/domain/models/availability.h"
#include "features/workspace/domain/models/causa_de_fallo.h"
#include "features/workspace/domain/models/evento.h"
#include "features/workspace/domain/models/member.h"
#include "features/workspace/domain/models/mensaje_destacado.h"
#include "features/workspace/domain/models/mensaje_fijado.h"
#include "features/workspace/domain/models/message_status.h"
#include "features/workspace/domain/models/milestone.h"
#include "features/workspace/domain/models/tablero_por_estado.h"
#include "features/multimedia/services/al_oido.h"
#include "features/multimedia/services/audio_service.h"
#include "features/multimedia/services/sonido_de_transicion.h"
#include "features/workspace/presentation/controllers/acciones/accion_optimista.h"
#include "features/workspace/presentation/controllers/acciones/borrado_en_lote.h"
#include "features/workspace/presentation/controllers/acciones/cambio_de_claves.h"
#include "features/workspace/presentation/controllers/aviso_fino.h"
#include "features/workspace/presentation/controllers/busqueda_en_chat.h"
#include "features/workspace/presentation/controllers/envio_de_mensajes.h"
#include "features/workspace/presentation/controllers/grabadora_de_notas.h"
#include "features/workspace/presentation/controllers/ids_del_turno.h"
#include "features/workspace/presentation/controllers/elector_de_imagenes.h"
#include "features/workspace/presentation/controllers/escritura.h"
#include "features/workspace/presentation/controllers/fabrica_de_stickers.h"
#include "features/workspace/presentation/controllers/progreso_de_subidas.h"
#include "features/workspace/presentation/controllers/cambios_en_camino.h"
#include "features/workspace/presentation/controllers/coleccion_de_stickers.h"
#include "features/workspace/presentation/controllers/respuesta_mas_nueva.h"
#include "features/workspace/presentation/controllers/mensajes_compartidos.h"
#include "features/workspace/presentation/controllers/notas_de_voz.h"
#include "features/workspace/presentation/controllers/seleccion_de_mensajes.h"
#include "features/workspace/presentation/controllers/sobre_de_tiempo_real.h"
#include "features/workspace/presentation/controllers/tareas/tareas_del_workspace.h"
#include "features/workspace/presentation/controllers/ventanas_de_leido.h"

namespace zavilo {

class WorkspaceRepository;
struct Evento;
struct NuevaEncuesta;
struct TamanoDeImagen;
struct Ubicacion;
struct ReglasDeFusion;
struct WorkspaceControllerTestAccess;

class WorkspaceController : public Notifier {
 public:
  // Builds the realtime client for a socket URL.
  using CrearCliente = std::function<std::unique_ptr<WebSocketClient>(const std::string& uri)>;
  // A colour as 0xAARRGGBB.
  using ColorArgb = std::uint32_t;

  struct Opciones {
    // Server access; none makes the demo workspace.
    std::shared_ptr<WorkspaceRepository> repository;
    // Only used to build the socket URL.
    std::optional<std::string> deviceToken;
    // The local cache; none gives a store that keeps nothing.
    std::shared_ptr<LocalStore> localStore;
    // Time and timers; none gives the main loop's clock.
    Clock* clock = nullptr;
    // The socket factory; none builds a `WebSocketClient` on `clock`.
    CrearCliente crearCliente;
    // The media companions; none gives this platform's.
    std::unique_ptr<AudioService> audio;
    std::unique_ptr<AlOido> alOido;
    std::unique_ptr<SonidoDeTransicion> sonidoDeTransicion;
    // The user's picture and file choices; none answers every pick as
    // cancelled.
    std::shared_ptr<ElectorDeImagenes> elector;
    // Makes stickers from pictures; none makes none.
    std::shared_ptr<FabricaDeStickers> fabricaDeStickers;
  };

  // The demo workspace.
  WorkspaceController();
  explicit WorkspaceController(Opciones opciones);
  // Disposes first when the owner did not.
  ~WorkspaceController() override;
  WorkspaceController(const WorkspaceController&) = delete;
  WorkspaceController& operator=(const WorkspaceController&) = delete;

  // ---------------------------------------------------------------------
  // Change notification
  // ---------------------------------------------------------------------

  // The full notification: at once outside a batch, deferred to the end of
  // the outermost batch inside one, nothing after dispose.
  void notifyListeners();
  // Runs `accion` as one batch: any number of notifications inside give one
  // when the outermost batch ends. An error of the action still ends the
  // batch, then reaches the caller.
  void agrupar(const std::function<void()>& accion);

  // Raised for every realtime change the overview reloads for.
  ValueNotifier<std::int64_t> contadorDeCambios{0};
  AvisoFino avisoEscritura;       // key: chat id
  AvisoFino avisoDisponibilidad;  // key: user id
  AvisoFino avisoAcuses;          // key: chat id
  AvisoFino avisoMensajes;        // key: chat id
  AvisoFino avisoListaDeChats;    // no key
  AvisoFino avisoReproduccion;    // no key, or a message id
  // The last receipt event, for the message-information sheet.
  ValueNotifier<std::optional<Json>> ultimoAcuse;
  ProgresoDeSubidas progresoDeSubidas;

  // Drops the realtime connection for good (logout); notifies when it was
  // connected.
  void desconectar();
  // Stops everything the controller runs; see the .cc for the order.
  void dispose();
  // The controller's time and timers, for screens that show times next to now.
  Clock& reloj() const { return _clock; }
  // False once disposed: a flow that outlives its screen (a toast's action)
  // asks before it calls the controller.
  AliveToken vida() const { return _alive.token(); }

  // ---------------------------------------------------------------------
  // Session, connection and loading
  // ---------------------------------------------------------------------

  bool isConnected = false;
  // Works against the server (not the offline demo workspace).
  bool trabajaConServidor() const { return conectado(); }
  // The server's REST calls beyond the controller's own (the overview's
  // teams, visits and the user's tasks); none in the demo workspace.
  std::shared_ptr<WorkspaceRepository> repositorio() const { return repository; }
  // The server rejected the session; the view leaves the workspace.
  bool sessionInvalid = false;
  std::optional<std::string> loadError;
  // The start-up is running and there was nothing cached to show.
  bool initialLoading = false;

  // Cache first, then profile, chats, contacts and the active chat's
  // history, then the socket, availability and filters. Never fails.
  Task<> loadFromBackend();
  // Replaces the chat list with the server's, keeping loaded messages.
  Task<> refreshChats();
  Task<> refreshContacts();
  // The server phase of the start-up has ended (always, in demo mode).
  bool chatsListos() const;
  // Runs `hecho` once, when the start-up's cache read has ended and what it
  // found is notified (at once when it already has): with chats or none, and
  // after a read error too. Not after dispose.
  void alLeerLaCache(std::function<void()> hecho);

  // ---------------------------------------------------------------------
  // Chats, contacts and the active chat
  // ---------------------------------------------------------------------

  std::string activeChatId = "1";
  // The active chat is only pre-selected: nothing of it is being read.
  bool chatCerrado = false;
  // The chat with `activeChatId`, else the first chat, else an empty chat.
  const Json& activeChat() const;
  // The chat's name when it is a non-blank text.
  std::optional<std::string> chatNameById(const std::string& id) const;
  // Maps of texts.
  const std::vector<Json>& contacts() const { return _contacts; }

  // ---------------------------------------------------------------------
  // Shared view state
  // ---------------------------------------------------------------------

  // The chats section is shown; reading only counts there.
  bool enSeccionDeChats = true;
  // Set by the view on every build; never notifies.
  bool isDesktopLayout = true;
  std::string rightPanelMode = "list";  // "list", "info" or "details"
  bool showBoard = false;
  // Unread messages of the active chat when it was opened, and the first of
  // them (the feed's divider).
  int unreadAlAbrir = 0;
  std::optional<std::string> primerNoLeidoId;

  bool showRightPanelOnMobile() const { return _showRightPanelOnMobile; }
  void setShowRightPanelOnMobile(bool value);  // notifies on change
  bool showChatOnMobile() const { return _showChatOnMobile; }
  void setShowChatOnMobile(bool value);  // notifies on change
  const std::string& leftPanelMode() const { return _leftPanelMode; }
  void setLeftPanelMode(std::string value);  // always notifies
  bool showRightSidebar() const { return _showRightSidebar; }
  void setShowRightSidebar(bool value);  // always notifies
  const std::string& searchContactQuery() const { return _searchContactQuery; }
  void setSearchContactQuery(std::string value);  // always notifies
  const std::string& chatSearchQuery() const { return _chatSearchQuery; }
  void setChatSearchQuery(std::string value);  // always notifies
  const std::string& chatFilter() const { return _chatFilter; }
  void setChatFilter(std::string value);  // always notifies
  void openWorkspaceInfo();
  void closeWorkspaceInfo();

  // Hooks of the application root and the view.
  std::function<void(const std::string& chatId)> alAbrirChat;
  std::function<void(const std::string& chatId)> alLeerseEnOtroLado;
  std::function<void(const std::string& chatId, const Json& message)> onNuevoMensaje;
  std::function<void()> irAlFinal;
  std::function<void(const std::string& chatId, const std::string& messageId, const std::string& texto)>
      explicarFallo;
  std::function<void()> onSesionPerdida;
  std::function<void(const std::string& texto)> onRecordingError;

  // ---------------------------------------------------------------------
  // Profile and server policies
  // ---------------------------------------------------------------------

  // The profile's id, else my id in the availability list.
  std::optional<std::string> myUserId() const;
  std::string profileName = "Ludrio L.";
  const std::string& profileInfo() const { return _profileInfo; }
  void setProfileInfo(std::string value);  // notifies
  std::string profilePhone;
  std::string profileUsername;
  std::optional<std::string> profileAvatarUrl;
  std::string profileAvatarChar = "L";
  ColorArgb profileAvatarBackground = 0x26F79045;
  ColorArgb profileAvatarColor = 0xFFF79045;
  bool guardandoPerfil = false;
  std::chrono::milliseconds deleteForEveryoneWindow{std::chrono::hours(48)};
  std::chrono::milliseconds editMessageWindow{std::chrono::minutes(15)};
  std::int64_t maxUploadBytes = 62914560;
  bool usaColumnasPorEstado = false;
  bool puedeRegistrarTrabajo = false;

  // ---------------------------------------------------------------------
  // Chat list: order, filters and marks
  // ---------------------------------------------------------------------

  static bool esFijado(const Json& chat);
  static bool esArchivado(const Json& chat);
  static bool tieneNoLeidos(const Json& chat);
  // The identity under which the filter dialog keeps a person.
  static std::string idDeContacto(const Json& contacto);

  // Pointers into the chat list, valid until the list changes.
  std::vector<const Json*> chatsEnOrden() const;
  // Whether `chat` still points at the map of the chat `id` in the list: a
  // pointer kept since the list was last notified may be stale (a new list
  // arrives, and its notice waits for the contacts that follow it).
  bool sigueSiendo(const Json* chat, const std::string& id) const;
  std::vector<const Json*> chatsDeLaLista() const;
  // What the chat list shows: active filter and search applied.
  std::vector<const Json*> chatsVisibles() const;
  std::vector<const Json*> chatsArchivados() const;
  int cantidadDeArchivados() const;
  int cantidadDeFijados() const;
  // The unread badge: chats not muted, not archived, with unread messages.
  int chatsSinLeerParaAvisar() const;
  bool chatSilenciado(const std::string& chatId) const;

  std::vector<Json> chatFilters() const { return _chatFilters; }
  std::optional<Json> filtroPropioActivo() const;
  bool chatPasaFiltro(const Json& chat) const;
  std::vector<std::string> clavesDeLaBarra() const;
  std::string nombreDeFiltro(const std::string& clave) const;
  Task<> refreshChatFilters();
  // Each answers none on success, else the text to show.
  Task<std::optional<std::string>> guardarBarraDeFiltros(std::vector<std::string> orden,
                                                         std::set<std::string> borrar = {});
  Task<std::optional<std::string>> crearFiltroDeChats(std::string nombre, std::vector<std::string> memberIds);
  Task<std::optional<std::string>> editarFiltroDeChats(std::string id, std::string nombre,
                                                       std::vector<std::string> memberIds);
  Task<std::optional<std::string>> borrarFiltroDeChats(std::string id);

  // Optimistic marks; each answers none on success, else the text to show.
  Task<std::optional<std::string>> fijarChat(std::string chatId, bool valor);
  Task<std::optional<std::string>> archivarChat(std::string chatId, bool valor);
  Task<std::optional<std::string>> marcarNoLeido(std::string chatId, bool valor);
  void muteChat(const std::string& chatId, bool valor);
  // The same, ending with whether the change held (false: it was undone).
  Task<bool> silenciarChat(std::string chatId, bool valor);
  void setActiveChatMuted(bool valor);

  // ---------------------------------------------------------------------
  // Opening chats and reading
  // ---------------------------------------------------------------------

  void openChat(const std::string& chatId);
  // Makes a chat active without opening it (no read, no history load).
  void selectChat(const std::string& chatId);
  // Leaves the open chat pre-selected.
  void cerrarChat();
  // Sends every read mark waiting in a window, now.
  void mandarLeidosPendientes();
  // The application's foreground state; in the background nothing counts as
  // read and the waiting read marks go out at once.
  void appEnPrimerPlano(bool enPrimerPlano);

  // ---------------------------------------------------------------------
  // Availability and presence
  // ---------------------------------------------------------------------

  std::map<std::string, AvailabilityOption> availabilityByUser;
  Task<> refreshAvailability();
  void updateAvailabilityPeople(const std::vector<AvailabilityPerson>& personas);
  std::optional<AvailabilityOption> availabilityOf(const std::optional<std::string>& userId) const;
  std::optional<ColorArgb> availabilityColorOf(const std::optional<std::string>& userId) const;
  std::optional<AvailabilityOption> myAvailability() const;
  std::optional<ColorArgb> myAvailabilityColor() const;
  std::optional<AvailabilityOption> availabilityForChat(const Json& chat) const;
  std::optional<ColorArgb> availabilityColorForChat(const Json& chat) const;
  AvailabilityOption shownAvailability(const AvailabilityPerson& persona) const;
  // Whom a direct chat is with: none for groups and broadcasts.
  std::optional<std::string> _availabilityUserIdForChat(const Json& chat) const;

  // ---------------------------------------------------------------------
  // Neighbouring state of the actions: blocking, stars, links, wallpapers
  // ---------------------------------------------------------------------

  bool estaBloqueado(const std::optional<std::string>& userId) const;
  Task<> cargarBloqueados();
  Task<> cargarDestacados();
  // The active chat's access links, as last loaded.
  std::vector<Json> chatLinks;
  Task<> loadChatLinks();
  // The task shown in the right panel, and its index in the active chat.
  std::optional<Json> selectedMilestone;
  std::optional<int> selectedMilestoneIndex;
  // The messages marked in the active chat's feed.
  SeleccionDeMensajes seleccion;
  // Each chat's messages as one shared version the screens read without copying.
  MensajesCompartidos mensajesCompartidos;

  // ---------------------------------------------------------------------
  // Message actions: reactions and blocking
  // ---------------------------------------------------------------------

  // Reacts in the active chat at once and tells the server without
  // waiting; a refusal only leaves a debug line. Tapping one's own emoji
  // again takes the reaction away.
  void reactToMessage(const std::string& messageId, const std::string& emoji);
  // Groups always; other chats unless their person is blocked.
  bool puedoReaccionarEn(const Json& chat) const;
  // Server first: each answers none on success, else the text to show.
  // Blocking removes the person's messages (never mine) from every chat,
  // in memory and in the cache, and their reactions from direct chats.
  Task<std::optional<std::string>> bloquear(std::string userId);
  // Their messages come back with the reloads it starts.
  Task<std::optional<std::string>> desbloquear(std::string userId);

  // ---------------------------------------------------------------------
  // Message actions: stars and pins
  // ---------------------------------------------------------------------

  static bool esDestacado(const Json& message);
  // The starred messages whose chat is still listed, newest first.
  std::vector<MensajeDestacado> destacados() const;
  // The chat's current name when it has one, else the record's.
  std::string nombreDeChatDestacado(const MensajeDestacado& registro) const;
  bool destacadosCargados() const { return _destacadosCargados; }
  bool cargandoDestacados() const { return _cargandoDestacados; }
  // Stars the message, or unstars it when it is starred; none or the text.
  Task<std::optional<std::string>> alternarDestacado(std::string chatId, Json message);
  Task<std::optional<std::string>> quitarDestacado(std::string chatId, std::string messageId);
  // Whether a message may be pinned or starred: an id, not deleted, not a
  // system notice, not pending or failed.
  static bool sePuedeFijar(const Json& message);
  // Whether the user may pin in the chat; in a group it denies while the
  // user's own id is unknown.
  bool puedoFijarMensajes(const Json& chat) const;
  // The chat's pin while it is in force.
  std::optional<MensajeFijado> mensajeFijadoDe(const std::string& chatId) const;
  // One pin per chat: a new one replaces the old, which a refusal brings
  // back. Each answers none or the text to show.
  Task<std::optional<std::string>> fijarMensaje(std::string chatId, Json message, PlazoDeFijado plazo);
  Task<std::optional<std::string>> desfijarMensaje(std::string chatId);

  // ---------------------------------------------------------------------
  // Message actions: editing, deleting and reporting
  // ---------------------------------------------------------------------

  // Both windows are strict: at exactly their length the answer is no.
  bool puedoEditar(const Json& message) const;
  bool puedoBorrarParaTodos(const Json& message) const;
  // Whether every selected message that is not an unsent copy may be
  // deleted for everyone; false when there is none.
  bool puedoBorrarSeleccionParaTodos() const;
  // On the active chat; a refusal reloads the chat from the server.
  Task<std::optional<std::string>> editMessage(std::string messageId, std::string text);
  // Unsent copies go without a request; a refusal reloads the chat and
  // puts back the pin and the star the deletion took away.
  Task<std::optional<std::string>> deleteMessage(std::string messageId, bool paraTodos);
  static std::string motivoDeBorradoFallido(const std::exception_ptr& error);
  // Deletes the selection, at most 4 requests at a time; the refused
  // messages are selected again.
  Task<ResultadoDeBorrado> eliminarVarios(bool paraTodos);
  // `reason` is "spam", "acoso", "inapropiado" or "otro".
  Task<std::optional<std::string>> denunciarMensaje(std::string messageId, std::string reason, std::string details);
  // The message-information sheet's receipts; fails in the demo workspace.
  Task<Json> acusesDeMensaje(std::string chatId, std::string messageId);

  // ---------------------------------------------------------------------
  // Message actions: polls and events
  // ---------------------------------------------------------------------

  // True when the vote stands; a refusal puts back the previous choice.
  Task<bool> votarEncuesta(std::string messageId, std::string optionId);
  // None, or the text to show; the same answer again sends nothing.
  Task<std::optional<std::string>> responderEvento(std::string messageId,
                                                   std::optional<RespuestaDeAsistencia> answer);
  // Only the event's creator; `nuevo` is needed unless cancelling.
  Task<std::optional<std::string>> cambiarEvento(std::string messageId, bool cancelar,
                                                 std::optional<Evento> nuevo = std::nullopt);

  // ---------------------------------------------------------------------
  // Message selection and in-chat search
  // ---------------------------------------------------------------------

  void toggleMessageSelection(const std::string& id) { seleccion.alternar(id); }
  bool isMessageSelected(const std::string& id) const { return seleccion.contiene(id); }
  void clearMessageSelection();
  int selectedMessageCount() const { return static_cast<int>(seleccion.cantidad()); }
  bool selectionMode() const { return seleccion.activa(); }
  // The selected messages of the active chat, in feed order.
  std::vector<Json> seleccionadosEnOrden() const;

  const BusquedaEnChat& busqueda() const { return _busqueda; }
  void openSearch();
  void closeSearch();
  void updateSearch(std::string query);
  // -1 for "Anterior" (older), +1 for "Siguiente" (newer); wraps.
  void stepSearch(int delta);
  std::optional<int> searchFocusedIndex() const { return _busqueda.posicionEnfocada(); }

  // ---------------------------------------------------------------------
  // Chats and groups (workspace_controller_chats.cc, _grupos.cc)
  // ---------------------------------------------------------------------
  // Results of text or none: none on success, else the text to show.

  // The last failure of `openDirectChatWith`, for its toast.
  std::optional<std::string> errorDeChatDirecto;
  // `contactKeys` are matched to contacts by `idDeContacto` (two contacts may
  // share a name); unknown ones and contacts without an id are left out. A
  // group the server already had is updated, never listed twice.
  Task<std::optional<std::string>> createGroup(std::string name, std::vector<std::string> contactKeys,
                                               std::string creatorName);
  // Reuses a listed 1:1 chat (by person, else an older one by name); true
  // when a chat is open.
  Task<bool> openDirectChatWith(std::string name, std::string userId);
  Task<> openSelfChat();
  // The demo workspace's own additions, which no server keeps: a chat
  // appended to the list, and a contact put in name order (plain character
  // order). Both notify.
  void agregarChatLocal(Json chat);
  void agregarContacto(Json contacto);
  // Leaves a group, hides any other chat; then removes it here.
  Task<std::optional<std::string>> deleteChatFromList(std::string chatId);
  Task<> mostrarChatYRecargar(std::string chatId);
  // On the active chat: delete it for everybody, or leave it.
  Task<std::optional<std::string>> deleteWorkspace();
  Task<std::optional<std::string>> leaveWorkspace();
  // Confirmed changes of the active group, undone when refused.
  Task<std::optional<std::string>> renameGroup(std::string name);
  Task<std::optional<std::string>> setManagePolicy(bool adminsOnly);
  Task<std::optional<std::string>> addMember(std::string userId, std::string name);
  Task<std::optional<std::string>> removeMember(std::string userId);
  Task<std::optional<std::string>> setMemberAdmin(std::string userId, bool admin);
  // The active group's photo: picked, uploaded, then set by the server.
  Task<std::optional<std::string>> pickGroupAvatar(OrigenDeImagen source = OrigenDeImagen::galeria);
  Task<std::optional<std::string>> pickGroupAvatarFile();
  Task<> removeGroupAvatar();
  Task<std::vector<Json>> searchUsers(std::string query);
  // Rights in the active chat; each denies while my own id is unknown.
  bool isActiveChatAdmin() const;
  bool canManageActiveChat() const;
  bool puedoEliminarGrupo() const;
  // Responsible members and the owner are never removed nor demoted.
  bool esMiembroProtegido(const Member& member) const;
  std::vector<Json> activeMembers() const;
  std::vector<Member> activeMembersTyped() const;
  std::vector<std::string> nombresDeMiembros(const std::string& chatId) const;
  // Trimmed name to avatar URL; a later namesake wins.
  static std::map<std::string, std::string> fotosPorNombre(const Json& members);
  std::map<std::string, std::string> avataresDeMiembros(const std::string& chatId) const;
  std::vector<Json> gruposDelUsuario() const;

  // ---------------------------------------------------------------------
  // Profile and account (workspace_controller_perfil.cc)
  // ---------------------------------------------------------------------

  // Each given value trimmed; an absent one is left as it is.
  Task<std::optional<std::string>> updateProfileInfo(std::optional<std::string> name,
                                                     std::optional<std::string> phone = std::nullopt);
  Task<std::optional<std::string>> pickAndUploadAvatar(bool camera);
  Task<std::optional<std::string>> removeAvatar();
  // Nothing changes here; the caller logs out on success.
  Task<std::optional<std::string>> eliminarMiCuenta();
  std::optional<std::string> profileAvatarFullUrl() const;

  // ---------------------------------------------------------------------
  // Access links and agents (workspace_controller_enlaces.cc)
  // ---------------------------------------------------------------------

  Task<std::optional<Json>> createChatAccessLink(std::string label);
  Task<std::optional<Json>> createSoloAccessLink(std::string label, std::string chatName);
  Task<std::optional<Json>> cargarMisEnlaces();
  Task<bool> revokeChatLink(std::string linkId);
  Task<std::optional<std::string>> revocarEnlace(std::string linkId);
  Task<std::optional<std::string>> reasignarEnlace(std::string linkId, std::string chatId);
  // The new credential, shown once and never logged.
  Task<std::optional<std::string>> rotarEnlace(std::string linkId);
  Task<std::optional<std::string>> cancelarAcceso(std::string claimId);
  Task<std::optional<std::string>> setAgentesPermitidos(bool allowed);
  Task<bool> sacarAgenteDelGrupo(Json link);
  Task<std::vector<Json>> fetchAvailableAgents();

  // ---------------------------------------------------------------------
  // Stickers, and the wallpapers (workspace_controller_fondos.cc)
  // ---------------------------------------------------------------------

  ColeccionDeStickers& stickers() { return _stickers; }
  const ColeccionDeStickers& stickers() const { return _stickers; }
  // The picture picker the screens' own flows share (none in a controller without one).
  std::shared_ptr<ElectorDeImagenes> electorDeImagenes() const { return _elector; }
  // Kept on this device only; "*" (`paraTodos`) replaces every chat's own.
  void setChatWallpaper(const std::string& chatId, bool paraTodos, std::optional<Json> wallpaper);
  Task<std::optional<std::string>> pickWallpaperImage(std::string chatId, bool paraTodos);
  std::optional<Json> wallpaperFor(const std::string& chatId) const;
  std::optional<Json> activeWallpaper() const { return wallpaperFor(activeChatId); }
  // "predeterminado", "personalizado" or the colour key of every chat's.
  std::string chatWallpaperType() const;

  // ---------------------------------------------------------------------
  // Tasks: the active chat's tasks, their board by state, labels and the
  // work log.
  // ---------------------------------------------------------------------

  TareasDelWorkspace& tareas() { return _tareas; }
  const TareasDelWorkspace& tareas() const { return _tareas; }

  // ---------------------------------------------------------------------
  // Realtime: connection, events, history, resynchronisation
  // ---------------------------------------------------------------------

  // Loads a chat's history: the cache, then what the server has newer.
  Task<> loadMessages(std::string chatId);
  // Pages in older messages, from the cache's contiguous range before the
  // server; answers whether any were added.
  Task<bool> cargarAnteriores(std::string chatId);
  bool cargandoAnteriores(const std::string& chatId) const { return _pidiendoAnteriores.contains(chatId); }
  bool hayMasAnteriores(const std::string& chatId) const { return !_sinMasAnteriores.contains(chatId); }
  // Pages back until the message is in memory; answers whether it is.
  Task<bool> traerHastaMensaje(std::string chatId, std::string messageId);

  // The active chat's composer changed and is not blank: typing is
  // announced at most every 3 s, and stopped 4 s after the last call.
  void notifyTyping();
  void stopTyping();
  // Who is typing in the active chat, or in a chat.
  std::optional<std::string> activeTypingLabel() const { return _escritura.etiquetaDe(activeChatId); }
  std::optional<std::string> typingLabelFor(const std::string& chatId) const { return _escritura.etiquetaDe(chatId); }
  // Whether the message's "mentions" name the user.
  bool mensajeMeMenciona(const Json& message) const;

  // ---------------------------------------------------------------------
  // Sending, and the composer's voice-note recorder (its gestures and
  // preview; a finished take is sent through `envio()`)
  // ---------------------------------------------------------------------

  EnvioDeMensajes& envio() { return _envio; }
  const EnvioDeMensajes& envio() const { return _envio; }
  GrabadoraDeNotas& grabadora() { return _grabadora; }
  const GrabadoraDeNotas& grabadora() const { return _grabadora; }
  // Voice-note playback and its chain, in the active chat.
  NotasDeVoz& notasDeVoz() { return _notas; }
  const NotasDeVoz& notasDeVoz() const { return _notas; }

 private:
  friend struct WorkspaceControllerTestAccess;
  friend class TareasDelWorkspace;
  friend class EnvioDeMensajes;

  // A history load in flight: defined with the operations that use it.
  struct CargaDeHistoria;

  // --- the steps every action shares (workspace_controller_acciones.cc) ---
  // The confirmed action's server step: none on success or in the demo
  // workspace; else `deshacer` runs, everybody is notified and the failure
  // text (the server's message, or the base text with the advice to retry)
  // is answered.
  Task<std::optional<std::string>> _confirmarEnServer(std::function<Task<>()> pasoDelServidor,
                                                      std::function<void()> deshacer, std::string textoBase);
  // A copy of the message with that id in that chat, or none.
  std::optional<Json> _mensajeEnMemoria(const std::string& chatId, const std::string& messageId) const;
  // Puts a message map in place of the held one (cache too when connected)
  // and notifies everybody; nothing at all when either is gone.
  void _reemplazarMensaje(const std::string& chatId, const std::string& messageId, Json message);
  // The same, telling only the feed and the row of that chat.
  void _reemplazarMensajeFino(const std::string& chatId, const std::string& messageId, Json message);
  // The replacement without its notification; false when nothing was there.
  bool _ponerMensaje(const std::string& chatId, const std::string& messageId, Json message);
  // Undoes an action's own change of one message, if the message is still
  // there; the replacement notifies everybody, or only the chat (`fino`).
  void _deshacerEnMensaje(const std::string& chatId, const std::string& messageId, const CambioDeClaves& cambio,
                          bool fino = false);
  // Undoes an action's own change of a chat's keys and caches the chat.
  void _deshacerEnChat(const std::string& chatId, const CambioDeClaves& cambio);
  // The author name of reactions, votes, answers and local tasks.
  std::string _yoEnHistorial() const;

  // --- construction, notification and lookups (workspace_controller.cc) ---
  bool conectado() const { return repository != nullptr; }
  // Marks the running realtime frame quiet and tells the feed and the row of
  // that chat that its messages changed.
  void _avisarMensajeDe(const std::string& chatId);
  Json* _chatPorId(const std::string& id);
  const Json* _chatPorId(const std::string& id) const;
  Json* _mensajePorId(const std::string& chatId, const std::string& id);
  // Recomputes the preview tick; a copy of the chat is stored at the end of
  // the turn, once however many frames of the turn changed it. Not awaited.
  void _persistChat(const std::string& chatId);
  void _guardarChatsPendientes();
  void _olvidarEstadoDelChat(const std::string& chatId);
  // Starts a store write; a failure is ignored.
  static void _guardarSinEsperar(Task<> escritura);
  // A chat map as the store keeps it: without its messages.
  static Json copiaParaGuardar(const Json& chat);
  static std::vector<Json> copiasParaGuardar(const std::vector<Json>& chats);

  // --- start-up (workspace_controller_carga.cc) ---
  Task<> _faseLocal();
  // The cache read has ended: runs what waited for it.
  void _cacheLeidaYa();
  Task<> _fasePerfil();
  void _aplicarPerfil(const Json& perfil);
  Task<> _faseDelServidor();
  // Answers whether the contacts were replaced.
  Task<bool> _traerContactos();
  // Server chats keep the message lists held in memory; answers the chats
  // whose history the server asks to reload (id and from-time).
  std::vector<std::pair<std::string, std::int64_t>> _fusionarListaDeChats(std::vector<Json>& nuevos,
                                                                          bool marcarVistos);
  // Chats missing from a new server list leave the cache and their sync state.
  void _olvidarChatsQueNoEstan(const std::vector<Json>& nuevos);
  void _autoSeleccionarPrimerChat();
  static std::vector<std::pair<std::string, std::int64_t>> _recargasNuevas(const std::vector<Json>& anteriores,
                                                                          const std::vector<Json>& nuevos);
  Task<> _recargarRetenidos(std::string chatId, std::int64_t desde);
  // Keeps a reload for the chat's next history load, the earliest time winning.
  void _anotarRecarga(const std::string& chatId, std::int64_t cursor);
  void _reemplazarContactos(const std::vector<Json>& contactos);

  // --- chat list (workspace_controller_lista_de_chats.cc) ---
  void _sortChats();
  void _volverATodosSiHaceFalta();
  std::int64_t _idDeFiltroLocal();
  struct CambioDeMarca;
  Task<std::optional<std::string>> _cambiarMarca(std::string chatId, CambioDeMarca cambio);
  Task<bool> _silenciarEnElServidor(std::string chatId, bool valor);

  // --- reading (workspace_controller_lectura.cc) ---
  bool _isViewingChat(const std::optional<std::string>& chatId) const;
  void _marcarLeidoAgrupado(const std::string& chatId);
  void _enviarLeido(const std::string& chatId);
  static Task<> _marcarLeidoEnElServidor(std::shared_ptr<WorkspaceRepository> repo, std::string chatId);
  void _fijarPrimerNoLeido(const std::string& chatId);
  static bool _esAjenoVisible(const Json& message);
  // The loaded messages of others that show, counted no further than `hasta`.
  int _ajenosCargados(const Json& chat, int hasta) const;
  Task<> _cargarYPonerDivisor(std::string chatId);

  // --- availability (workspace_controller_disponibilidad.cc) ---
  Task<> _fetchAvailability();
  bool _isOnline(const std::string& userId) const;
  static std::optional<ColorArgb> _availabilityColor(const std::optional<AvailabilityOption>& opcion);

  // --- blocking, stars, pins, links, wallpapers, boards, selection ---
  bool _filtraReaccionesPorBloqueo(const Json& chat) const;
  bool _sinReaccionesDeBloqueados(Json& message, const Json& chat) const;
  void _ocultarReaccionesDeBloqueados();
  void _ocultarMensajesDe(const std::string& userId);
  static std::string _textoParaFijado(const Json& message);
  // Puts back a star an action took away: the record at its old place and
  // the message's mark, unless either came back meanwhile.
  void _volverADestacar(const std::string& chatId, const std::string& messageId,
                        const std::optional<MensajeDestacado>& registro, std::size_t posicion, bool marcado);
  // A deletion in memory (tombstone or removal, the pin and the star it
  // takes), and what a refusal brings back.
  struct LoQueSeBorro;
  LoQueSeBorro _borrarEnMemoria(const std::string& chatId, const std::string& messageId, bool paraTodos);
  void _devolverLoQueSeBorro(const std::string& chatId, const std::string& messageId, const LoQueSeBorro& quitado);
  // Takes messages out of a chat's list; answers the ids it found.
  std::vector<std::string> _quitarDelChat(const std::string& chatId, const std::vector<std::string>& ids);
  // The identity written into votes and answers: my id, else "yo".
  std::string _miIdParaRespuestas() const;
  bool _ponerDestacado(const std::string& chatId, const std::string& messageId, bool starred,
                       std::optional<Json> message = std::nullopt,
                       std::optional<std::int64_t> starredAt = std::nullopt);
  bool _sacarDeDestacados(const std::string& messageId);
  bool _desfijarSiEsElFijado(const std::string& chatId, const std::string& messageId);
  void _ponerMensajeFijado(const std::string& chatId, const Json& pinnedMessage);
  Task<> _hydrateWallpapers();
  void _podarSeleccion();

  // --- chats, groups, profile and stickers ---
  // Puts a chat the server answered into the list (replacing one with its
  // id) and makes it the active chat, without opening it.
  void _activarChatNuevo(Json chat);
  void _removeChatLocally(const std::string& chatId);
  // Copies the group keys of a server answer onto its chat, nulls included.
  void _applyChatUpdate(const Json& answer);
  // A confirmed change of the active group: `cambiar` edits the chat map
  // and answers its undo, `pedir` is the server step given the chat id.
  Task<std::optional<std::string>> _cambiarGrupo(std::function<std::function<void(Json&)>(Json&)> cambiar,
                                                 std::function<Task<Json>(std::string)> pedir, std::string textoBase);
  Task<std::optional<std::string>> _subirFotoDeGrupo(std::string chatId, std::string ruta, std::string nombre);
  void _applyMeUpdate(const Json& user);
  // The profile's own "avatarChar" when it has one, else the first
  // character of the name in upper case ("?" for a blank name).
  static std::string _letraDeAvatar(const Json& perfil, const std::string& nombre);
  // A profile request with the busy flag up while it runs.
  Task<std::optional<std::string>> _pedirPerfil(std::function<Task<Json>()> pedir, std::string textoBase);

  // --- realtime (events, history, resync) ---
  void _initWebSocket();
  void _sendTyping(const std::string& chatId, bool isTyping);
  Task<> _cargarMensajes(std::string chatId);
  Task<std::vector<Json>> _pedirDesde(std::string chatId, std::optional<std::int64_t> cursor);
  // Stores a batch, then moves the sync marks; nothing past a failed step.
  static Task<> _guardarTandaSincronizada(std::shared_ptr<LocalStore> store, std::string chatId,
                                          std::vector<Json> tanda, std::optional<std::int64_t> masNuevo,
                                          std::optional<std::int64_t> inicio);
  // Fetches and merges what the server has after `desde` or the sync
  // cursor, whichever is older.
  Task<> _traerNuevos(std::string chatId, std::optional<std::int64_t> desde);
  // `pedidaEn`: the star count (`_vueltaDeEstrellas`) when the batch was
  // asked for; stars changed here since then keep their value over it.
  ReglasDeFusion _reglasDeFusion(const Json& chat, std::optional<std::uint64_t> pedidaEn) const;
  bool _fusionarMensajes(const std::string& chatId, const std::vector<Json>& tanda, bool delDisco,
                         std::optional<std::uint64_t> pedidaEn = std::nullopt);

  // The socket's reconnection and revocation, and every frame it receives
  // (workspace_controller_tiempo_real.cc).
  void _escucharSocket();
  // Applies one frame in one batch: one full notification at its end unless
  // a handler marked it quiet and the connection did not change.
  void _despacharSobre(const std::function<void()>& accion);
  void _handleWsEnvelope(const std::string& texto);
  void _handleLegacyString(const std::string& texto);
  void _alRevocarseLaSesion();
  // An event handler; answers whether the chat is still written afterwards.
  // It may take the payload out of the frame: nothing reads it after.
  using ManejadorDeEvento = bool (WorkspaceController::*)(SobreDeTiempoReal& sobre);
  static ManejadorDeEvento _manejadorDe(std::string_view type);

  // Message events (workspace_controller_eventos.cc).
  bool _alLlegarMensaje(SobreDeTiempoReal& sobre);
  bool _alConfirmarseEco(Json& chat, std::size_t pendiente, const std::string& tempId, Json mensaje);
  bool _alRechazarseMensaje(SobreDeTiempoReal& sobre);
  bool _alActualizarseMensaje(SobreDeTiempoReal& sobre);
  Task<> _traerChatDesconocido(std::string chatId);
  // The send of a temporary id is confirmed: its timer and its job end, and
  // the id is remembered so a late echo is not shown twice.
  void _confirmarEnvio(const std::string& tempId, std::string serverId);
  bool _reconciliarPendientes(const std::string& chatId, const std::vector<Json>& tanda);
  void _precargarAudio(const Json& message) const;
  void _precargarAudiosDe(const std::string& chatId) const;

  // Receipts, read sync, typing and presence (workspace_controller_eventos.cc).
  bool _alEntregarse(SobreDeTiempoReal& sobre);
  bool _alLeerse(SobreDeTiempoReal& sobre);
  bool _alAcusarse(SobreDeTiempoReal& sobre);
  // Answers whether a status was raised.
  bool _applyReceipt(const std::optional<std::string>& chatId, const Json& payload, MessageStatus status);
  void _avisarAcuse(const std::optional<std::string>& chatId, const Json& payload);
  bool _alLeerseEnOtroLado(SobreDeTiempoReal& sobre);
  bool _alEscribir(SobreDeTiempoReal& sobre);
  bool _alCambiarPresencia(SobreDeTiempoReal& sobre);

  // Chat, board, link and availability events
  // (workspace_controller_eventos_de_chat.cc).
  bool _alActualizarseChat(SobreDeTiempoReal& sobre);
  bool _alQuitarseChat(SobreDeTiempoReal& sobre);
  bool _alFijarseChat(SobreDeTiempoReal& sobre);
  bool _alFijarseMensaje(SobreDeTiempoReal& sobre);
  bool _aplicarArchivoOMarcaRemota(SobreDeTiempoReal& sobre);
  bool _alCambiarFiltros(SobreDeTiempoReal& sobre);
  bool _aplicarDestacadoRemoto(SobreDeTiempoReal& sobre);
  bool _alActualizarseTarea(SobreDeTiempoReal& sobre);
  bool _alActualizarseEtiqueta(SobreDeTiempoReal& sobre);
  bool _alBorrarseEtiqueta(SobreDeTiempoReal& sobre);
  bool _alReordenarseTablero(SobreDeTiempoReal& sobre);
  bool _alCambiarColumnas(SobreDeTiempoReal& sobre);
  bool _alCambiarPresenciaDeEnlace(SobreDeTiempoReal& sobre);
  bool _alCerrarseEnlace(SobreDeTiempoReal& sobre);
  bool _alCambiarDisponibilidad(SobreDeTiempoReal& sobre);
  // The chat of an event, when it names one that is in memory.
  Json* _chatDelSobre(const SobreDeTiempoReal& sobre);
  // The chat list sorted again after the time of one chat (in memory)
  // changed: that chat alone moves when the others are in order, which is
  // what sorting would do.
  void _reubicarChat(const Json& chat);

  // Older history (workspace_controller_anteriores.cc).
  struct TandaAgregada {
    bool agrego = false;  // messages were added
    bool avanzo = false;  // the contiguous start moved down without adding anything
  };
  Task<bool> _cargarAnteriores(std::string chatId, int pasadas);
  Task<TandaAgregada> _unaTandaAnterior(std::string chatId);

  // After a reconnection (workspace_controller_resync.cc).
  Task<> _resincronizarTrasReconectar();

  // ---------------------------------------------------------------------
  // State
  // ---------------------------------------------------------------------

  // Construction.
  const std::shared_ptr<WorkspaceRepository> repository;
  const std::optional<std::string> deviceToken;
  const std::shared_ptr<LocalStore> localStore;
  Clock& _clock;
  Alive _alive;
  // Runs the server half of every action.
  EjecutorDeAcciones _acciones{_alive, repository != nullptr, [this] { notifyListeners(); }};

  // Companions: the audio service that voice-note playback and the
  // recorder share, and the playback.
  std::unique_ptr<AudioService> _audio;
  NotasDeVoz _notas;

  // Session and connection.
  std::unique_ptr<WebSocketClient> _wsClient;
  ScopedConnection _wsSub;
  CrearCliente _crearCliente;
  bool _listos = false;
  bool _cacheLeida = false;
  std::vector<std::function<void()>> _alLeerLaCache;
  bool _hayDatosFrescos = false;
  bool _disposed = false;
  // The application is in the foreground; only then is a chat being read.
  bool _enPrimerPlano = true;

  // Newest answer wins, per kind of reload.
  RespuestaMasNueva _pedidosDeChats;
  CambiosEnCamino _cambiosEnCamino;
  RespuestaMasNueva _pedidosDeContactos;
  RespuestaMasNueva _pedidosDeFiltros;
  RespuestaMasNueva _pedidosDeBloqueados;
  RespuestaMasNueva _pedidosDeEnlaces;

  // Data. `_chats` and `_contacts` are filled once and then only changed in
  // place.
  std::vector<Json> _chats;
  std::vector<Json> _contacts;
  std::vector<Json> _chatFilters;
  std::optional<std::vector<std::string>> _ordenDeLaBarra;

  // View state behind the setters.
  bool _chatElegido = false;
  bool _showChatOnMobile = false;
  bool _showRightPanelOnMobile = false;
  std::string _leftPanelMode = "chats";
  bool _showRightSidebar = false;
  std::string _searchContactQuery;
  std::string _chatSearchQuery;
  std::string _chatFilter = "todos";
  std::int64_t _ultimoIdDeFiltroLocal = 0;

  // Read tracking: the 1 s window per chat and the chats read again in it.
  VentanasDeLeido _ventanasDeLeido;

  // Profile.
  std::optional<std::string> _perfilId;
  std::optional<std::string> _miIdDeDisponibilidad;
  std::string _profileInfo;

  // Availability.
  std::set<std::string> _onlineUsers;
  std::int64_t _availabilityVersion = 0;

  // History synchronisation.
  std::map<std::string, std::shared_ptr<CargaDeHistoria>> _cargasEnCurso;
  std::set<std::string> _historiaCargada;
  std::map<std::string, std::int64_t> _recargasPendientes;
  std::set<std::string> _sinMasAnteriores;
  std::set<std::string> _pidiendoAnteriores;
  std::unordered_set<std::string> _quitadosLocalmente;
  // The ids of the lists that new messages of this turn were looked for in.
  IdsDelTurno _idsDelTurno;
  // The chats to store at the end of this turn.
  std::set<std::string> _chatsPorGuardar;
  FinDelTurno _guardadoDeChats{[this] { _guardarChatsPendientes(); }};

  // Sending.
  EnvioDeMensajes _envio{*this};
  GrabadoraDeNotas _grabadora{*_audio, _clock, repository != nullptr,
                              {[this] { notifyListeners(); },
                               [this](const std::string& texto) {
                                 if (onRecordingError) onRecordingError(texto);
                               }}};

  // Typing, both ways.
  EstadoDeEscritura _escritura{_clock, [this](const std::string& chatId) { avisoEscritura.avisar(chatId); },
                               [this](const std::string& chatId, bool isTyping) { _sendTyping(chatId, isTyping); }};

  // Notification machinery.
  int _profundidadDeGrupo = 0;
  bool _avisoPendiente = false;
  bool _despachoSilencioso = false;

  // Neighbouring state of the actions.
  std::unordered_set<std::string> _bloqueados;
  // The people blocked here while they stay blocked: a history page asked
  // for before the block still carries their messages, and must not bring
  // them back into view.
  std::unordered_set<std::string> _ocultosPorBloqueo;
  std::vector<MensajeDestacado> _destacados;  // newest first
  bool _destacadosCargados = false;
  // Every star set or taken here (by the user or an event) counts one; a
  // history page asked before a message's last change carries its older star.
  std::uint64_t _vueltaDeEstrellas = 0;
  std::unordered_map<std::string, std::uint64_t> _estrellaCambiadaEn;
  bool _cargandoDestacados = false;
  std::map<std::string, Json> _wallpapers;  // chat id, or "*" for every chat
  // The picture picker; see `Opciones`.
  std::shared_ptr<ElectorDeImagenes> _elector;
  ColeccionDeStickers _stickers;
  BusquedaEnChat _busqueda;
  TareasDelWorkspace _tareas{*this};
};

}  // namespace zavilo
