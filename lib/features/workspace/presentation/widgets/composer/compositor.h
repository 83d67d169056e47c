#pragma once
// The composer at the bottom of the chat pane: mention suggestions, the
// reply bar and the writing row (text field with the attach and emoji
// buttons and the round microphone/send button, the recording row, the
// locked bar or the preview bar), or the notice that replaces it in a chat
// with a blocked person. It keeps the composer text and the mentions chosen
// since the last send, reads everything else from the controller, and sends
// through it; photos and videos go to the screen's callbacks, which own
// their dialogs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/image.h>
#include <gtkmm/overlay.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>
#include <gtkmm/textview.h>

#include "core/desktop/portapapeles.h"
#include "core/runtime/alive.h"
#include "core/runtime/notifier.h"
#include "core/runtime/task.h"
#include "features/workspace/presentation/composer/adjuntos_del_compositor.h"
#include "features/workspace/presentation/composer/menciones.h"
#include "features/workspace/presentation/composer/reglas_del_compositor.h"
#include "features/workspace/presentation/widgets/composer/barras_de_grabacion.h"
#include "features/workspace/presentation/widgets/composer/elector_de_archivos.h"

namespace zavilo {

class WorkspaceController;

// A picture on its way to the send-image dialog.
struct ImagenParaConfirmar {
  std::vector<std::uint8_t> bytes;
  std::string nombre;
  std::optional<std::string> editadaComo;  // the name when edited
  std::string caption;                     // the composer text
};

// A video on its way to the send-video dialog.
struct VideoParaConfirmar {
  std::string path;
  std::string nombre;
  std::int64_t pesoEnBytes = 0;
  std::string caption;
};

// What the screen does for the composer. The two dialogs answer whether
// they sent, so the composer text is emptied only then.
struct LlamadasDelCompositor {
  std::function<Task<bool>(ImagenParaConfirmar)> onEnviarImagenes;
  std::function<Task<bool>(VideoParaConfirmar)> onEnviarVideo;
  // The attach menu's entries that open a flow of the screen (camera,
  // contact, poll, event, location, sticker, screenshot).
  std::function<void(OpcionDeAdjuntar)> onOpcionDeAdjuntar;
  // Asked each time the menu opens: whether a location source can give a
  // fix, so that "Ubicación" is offered. Unset: it is not offered.
  std::function<Task<bool>()> puedeDarUbicacion;
};

class Compositor : public Gtk::Box {
 public:
  Compositor(WorkspaceController& controller, LlamadasDelCompositor llamadas);
  ~Compositor() override;

  // The composer text, as typed.
  std::string texto() const;
  void ponerTexto(const std::string& texto);
  // Another chat's unsent text, cursor at its end; it is not typing, so
  // nobody is told the user writes.
  void ponerBorrador(const std::string& texto);
  void enfocar();
  // Not the desktop layout (the window is 900 px wide or narrower).
  void ponerCompacto(bool compacto);
  // Desktop input (the default): Enter sends and the microphone records by
  // clicks. Off: hold mode, where the microphone is held to record, slid
  // left to cancel and up to lock.
  void ponerModoEscritorio(bool escritorio);

  // The held microphone in hold mode (the gestures call these).
  void empezarPresion();
  void moverPresion(double dx, double dy);
  void soltarPresion();
  void cancelarPresion();

  // The flows the screen and the drop layer reach too.
  Task<> enviar();
  // The upload limit, then the video or image dialog or a file message; the
  // file is read off the main loop, and one that cannot be read is told.
  Task<> enviarArchivoElegido(ArchivoAdjunto archivo);
  // Each dropped or shared file through `enviarArchivoElegido`, in order.
  Task<> enviarArchivosSoltados(std::vector<std::string> paths);
  Task<> confirmarImagenPegada(ImagenPegada imagen);
  // The send-image dialog with the composer text as caption, emptied once sent.
  Task<> confirmarImagen(std::vector<std::uint8_t> bytes, std::string nombre,
                         std::optional<std::string> editadaComo = std::nullopt);
  void insertarMencion(const std::string& nombre, const std::optional<std::string>& id);

  const Menciones& menciones() const { return menciones_; }
  Gtk::TextView& campo() { return campo_; }
  Gtk::Button& botonAdjuntar() { return *adjuntar_; }
  Gtk::Button& botonEmojis() { return *emojis_; }

 private:
  void armarFilaDeEntrada();
  void armarAvisoDeBloqueo();
  void refrescar();
  void refrescarRespuesta();
  void refrescarBoton();
  void refrescarSugerencias();
  void alCambiarElTexto();
  bool alPresionarTecla(GdkEventKey* evento);
  bool teclaEnSugerencias(GdkEventKey* evento);
  void alPulsarBotonRedondo();
  void terminarGrabacion(std::optional<int> segundos, bool cancelada);
  void vaciarTexto();
  std::size_t caret() const;
  Task<> mostrarAdjuntos();
  Task<> adjuntarArchivo(FiltroDeArchivos filtro);
  Task<> adjuntarAudio();
  Task<> buscarImagenPegada();
  Task<> desbloquear(std::string userId, std::string nombre);
  Task<> grabarConDialogo();
  void refrescarPista();

  WorkspaceController& controller_;
  LlamadasDelCompositor llamadas_;
  Menciones menciones_;
  bool compacto_ = false;
  bool modoEscritorio_ = true;
  bool presionando_ = false;
  bool cambiandoTexto_ = false;
  bool abriendoAdjuntos_ = false;  // the menu waits for its options

  Gtk::Stack vista_;  // the composer or the blocked notice
  Gtk::Box columna_;
  Gtk::Box sugerencias_;
  Gtk::ScrolledWindow scrollDeSugerencias_;
  Gtk::Box listaDeSugerencias_;
  Gtk::Box barraRespuesta_;
  Gtk::Label remitenteRespuesta_;
  Gtk::Label resumenRespuesta_;
  Gtk::Stack filaEscribir_;
  Gtk::Box filaEntrada_;
  Gtk::Stack campoBox_;
  Gtk::Box filaTexto_;
  Gtk::ScrolledWindow scrollDelCampo_;
  Gtk::TextView campo_;
  Gtk::Label marcador_;
  Gtk::Button* adjuntar_ = nullptr;
  Gtk::Button* emojis_ = nullptr;
  Gtk::Button botonRedondo_;
  Gtk::Image* iconoRedondo_ = nullptr;  // the round button's own, kept for its life
  // What the round button shows, kept so an unrelated notice leaves it be.
  struct AspectoDelBoton {
    BotonRedondo boton;
    bool escritorio = true;
    bool grabando = false;
    bool cancelando = false;  // hold mode, slid far enough to cancel
    bool sinTexto = true;     // the placeholder shows
    bool operator==(const AspectoDelBoton&) const = default;
  };
  std::optional<AspectoDelBoton> botonMostrado_;
  // What the reply bar shows, kept for the same reason.
  struct AspectoDeRespuesta {
    bool visible = false;
    std::string remitente;
    std::string resumen;
    bool operator==(const AspectoDeRespuesta&) const = default;
  };
  std::optional<AspectoDeRespuesta> respuestaMostrada_;
  Glib::RefPtr<Gtk::GestureLongPress> presion_;
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  Gtk::Overlay filaConPista_;
  Gtk::Box pista_;
  Gtk::Image candado_;
  BarrasDeGrabacion barras_;
  Gtk::Box avisoBloqueo_;
  Gtk::Label textoBloqueo_;
  Gtk::Button desbloquear_;

  ScopedConnection escucha_;
  Alive vida_;
};

}  // namespace zavilo
