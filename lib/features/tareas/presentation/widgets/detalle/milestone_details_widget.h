#pragma once
// The task detail, the "ticket" of one task: its head (state, title,
// creator, description, question), its data (assignees, deadline, photos,
// board), subtasks, the work log slot and attachments, in one column under
// 760 px of its own width and two (with a 320 px side column) from 760 on.
// It edits a draft (BorradorDeTarea) in edit mode, saves with "Guardar" or
// Ctrl+S, and asks before it is left with unsaved changes; every open
// detail joins the process's registry that the workspace asks first. A host
// that is a page wraps it in `ProtegerCambiosSinGuardar` so that its page
// asks too.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "core/runtime/alive.h"
#include "core/runtime/clock.h"
#include "core/runtime/notifier.h"
#include "core/widgets/ancho_limitado.h"
#include "core/widgets/campo_de_varias_lineas.h"
#include "features/multimedia/services/audio_service.h"
#include "features/tareas/domain/borrador_de_tarea.h"
#include "features/tareas/domain/detalles_abiertos.h"

namespace zavilo {

class TareaFotos;

// What the host hands the detail.
struct ParametrosDelDetalle {
  Json milestone;
  std::string currentUserName;
  // Applies and saves a complete task map; false: not saved.
  std::function<Task<bool>(Json tarea)> onChanged;
  std::function<void()> onClose;
  std::function<void()> onCloseDetails;
  bool showHeader = true;
  std::optional<std::string> chatName;
  std::optional<std::string> columnName;
  // The work log of the task, mounted in the main column ("ticket-seguimiento").
  std::function<Gtk::Widget*(const Json& tarea)> seguimientoBuilder;
  // "completed", "deleted", or none to reopen.
  std::function<void(std::optional<std::string>)> onResolve;
  std::function<Gtk::Widget*(const Json& tarea)> stateChips;
  std::function<Gtk::Widget*(const Json& tarea)> questionSection;
  std::vector<std::string> teamMembers;
  std::map<std::string, std::string> memberAvatars;
  std::function<Task<bool>(std::vector<std::uint8_t> bytes, std::string nombre, std::string tipo)> onAddPhoto;
  std::function<Task<bool>(Json adjunto)> onRemoveAttachment;
  std::function<void()> onIrAlChat;
  Clock* reloj = nullptr;  // the system clock when none
  // The player of audio attachments; the platform's when none.
  std::function<std::unique_ptr<AudioService>()> crearAudio;
};

class MilestoneDetailsWidget : public Gtk::Box, public DetalleConBorrador {
 public:
  explicit MilestoneDetailsWidget(ParametrosDelDetalle parametros);
  ~MilestoneDetailsWidget() override;

  // A newer map of the task (or another task) from the host.
  void ponerTarea(Json tarea);

  bool tieneCambiosSinGuardar() const override { return borrador_->hayCambios(); }
  Task<bool> confirmarSalida() override;

  bool editando() const { return editando_; }
  const BorradorDeTarea& borrador() const { return *borrador_; }

 protected:
  void on_size_allocate(Gtk::Allocation& espacio) override;
  bool on_key_press_event(GdkEventKey* evento) override;
  void on_map() override;
  void on_unmap() override;

 private:
  // Frame and head.
  void construirCabecera();
  void construirCabeza();
  void refrescarCabeza();
  void reconstruir();
  void refrescarSucio();
  Gtk::Widget& menu();
  Gtk::Widget& barraGuardar();
  // Bodies.
  Gtk::Widget& cuerpoEnUnaColumna();
  Gtk::Widget& cuerpoEnDosColumnas();
  Gtk::Widget& columnaPrincipal();
  Gtk::Widget& datosCompactos();
  Gtk::Widget& lateral();
  Gtk::Widget& controlesDeEdicion();
  Gtk::Widget& botonCompletar();
  Gtk::Widget& fechaEnLectura();
  Gtk::Widget& equipoRico();
  std::optional<std::string> fotoDe(const std::string& nombre) const;
  bool vencida() const;
  // Sections (secciones_del_detalle.cc).
  Gtk::Widget& tarjetaDeSubtareas();
  Gtk::Widget& seccionDeAdjuntos();
  Gtk::Widget& filaDeAudio(const Json& adjunto, std::size_t indice);
  Gtk::Widget& filaDeArchivo(const Json& adjunto, std::size_t indice);
  Gtk::Widget& seccionDeFecha();
  Gtk::Widget* avisoDeVencida();
  Gtk::Widget& seccionDeResponsables();
  Gtk::Widget& fotosEditables();
  void reproducir(std::size_t indice, const Json& adjunto);
  void pausar();
  void detenerAudio();
  void mostrarAudio();
  Task<> elegirDia();
  Task<> elegirHora();
  // Actions.
  Task<bool> guardarYSalir();
  Task<> alternarEdicion();
  void descartar();
  Task<> salirY(std::function<void()> accion);
  Task<> pegarImagenEnDescripcion();
  void copiarTarea();
  void mostrarResultado(BorradorDeTarea::Resultado resultado);

  ParametrosDelDetalle p_;
  Clock& reloj_;
  std::shared_ptr<BorradorDeTarea> borrador_;
  bool editando_ = false;
  bool sucio_ = false;
  bool dosColumnas_ = false;
  bool anchoMedido_ = false;

  Gtk::Box cabecera_;
  Gtk::ScrolledWindow desplazable_;
  AnchoLimitado limite_;
  Gtk::Box contenido_;
  Gtk::Box cabeza_;
  Gtk::Box ranuraEstado_;
  Gtk::Label titulo_;
  CampoDeVariasLineas campoTitulo_;
  Gtk::Box ranuraCreador_;
  Gtk::Label etiquetaDescripcion_;
  Gtk::Box ranuraDescripcion_;
  CampoDeVariasLineas campoDescripcion_;
  Gtk::Box ranuraPregunta_;
  Gtk::Box resto_;
  Gtk::Box barra_;
  Gtk::Entry campoSubtarea_;
  // The work log's slot: built once, moved from build to build.
  Gtk::Box ranuraSeguimiento_;
  bool seguimientoArmado_ = false;
  TareaFotos* fotosEditables_ = nullptr;

  // The audio row that plays, and its count.
  std::optional<std::size_t> reproduciendo_;
  std::int64_t segundos_ = 0;
  std::unique_ptr<AudioService> audio_;
  ScopedConnection posicion_;
  ScopedConnection estado_;
  Gtk::Label* tiempoDelAudio_ = nullptr;
  std::vector<Gtk::Widget*> barrasDelAudio_;

  sigc::connection teclaDeVentana_;
  Alive vida_;
};

}  // namespace zavilo
