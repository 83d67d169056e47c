#pragma once
// The rules of the floating "+" of the personal board, without GTK: where a
// new task goes and in which state it starts, the menu a tap asks for, and
// the menu's timeline (opening in 300 ms, closing in 180 ms) with the turn
// of the "+", the veil and each option's rise in its own slice, read at any
// time a frame names, so a manual clock steps it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/curvas.h"
#include "features/workspace/domain/models/task_workflow.h"

namespace zavilo {

// Where a new task of the personal board goes.
enum class DestinoDeNuevaTarea { personal, grupo };

// The workspace screen's new-task action: the state the task starts in and
// where it goes (none: the sheet offers every destination).
using AccionNuevaTarea = std::function<void(TaskWorkflow, std::optional<DestinoDeNuevaTarea>)>;

// One option of the "+" menu.
template <typename T>
struct OpcionDelBotonMas {
  std::string clave;
  std::string icono;
  std::string titulo;
  std::string subtitulo;
  T valor;
};

// What a tap on the "+" opens: its options (the first nearest the button),
// what choosing one does, and a caption above them.
template <typename T>
struct MenuDelBotonMas {
  std::vector<OpcionDelBotonMas<T>> opciones;
  std::function<void(T)> elegir;
  std::optional<std::string> rotulo;
};

// "Tarea personal" and "Tarea para un grupo".
std::vector<OpcionDelBotonMas<DestinoDeNuevaTarea>> opcionesDeMiTablero();

// The state a new task starts in: Activa when the board shows columns
// (by state, or the saved board view) and the column in view is Activa;
// Pendiente otherwise, never Realizada.
TaskWorkflow estadoDeNuevaTarea(bool porEstado, bool vistaTablero, TaskWorkflow visible);

// The phone's tap: with groups, the two options and "Nace en <state>" above
// them when the task would not start as Pendiente; without, `onNewTask` runs
// at once for the personal board and no menu opens.
std::optional<MenuDelBotonMas<DestinoDeNuevaTarea>> menuDeMiTablero(bool hayGrupos, TaskWorkflow estado,
                                                                    const AccionNuevaTarea& onNewTask);

// A progress from 0 to 1 run forward and back over lengths of its own
// (shortened by the part already run), read at the times frames give. A
// run starts at the first frame after it was asked for; it may also jump to
// either end.
class Progreso {
 public:
  Progreso(std::int64_t adelanteMs, std::int64_t atrasMs) : adelanteMs_(adelanteMs), atrasMs_(atrasMs) {}
  // Toward 1 (or 0) from where it stands.
  void adelante();
  void atras();
  void saltarA(double valor);
  // Where it stands at the frame of `ahora`.
  double en(std::int64_t ahora);
  double valor() const { return valor_; }
  bool haciaAdelante() const { return haciaAdelante_; }
  // Still on its way.
  bool corre() const { return corre_; }

 private:
  std::int64_t adelanteMs_;
  std::int64_t atrasMs_;
  double valor_ = 0;
  double desde_ = 0;
  std::optional<std::int64_t> inicio_;
  bool haciaAdelante_ = false;
  bool corre_ = false;
};

// One element's slice of the opening: [inicio, fin] of the 300 ms.
struct TramoDeElemento {
  double inicio = 0;
  double fin = 1;
};
// Element i counts from the button upward (the caption is last).
TramoDeElemento tramoDeElemento(int i);

// How the menu stands as the button draws it.
class MenuDelBoton {
 public:
  static constexpr std::int64_t kAbrirMs = 300;
  static constexpr std::int64_t kCerrarMs = 180;
  static constexpr double kGiroGrados = 45;

  enum class Estado { cerrado, abriendo, abierto, cerrando };

  // `animado` false: every change jumps to its end. Opening a closing
  // menu turns it back from where it stands.
  void abrir(int elementos, bool animado);
  // True when the menu is gone at once (no animation).
  bool cerrar(bool animado);
  // Steps to `ahora`; true when the closing has just ended (the menu is gone).
  bool avanzar(std::int64_t ahora);

  Estado estado() const;
  // Opening or open: a tap closes, choosing is allowed, and it reads "cerrar".
  bool haciaAbierto() const;
  int elementos() const { return elementos_; }

  // The "+" turn, 0 to about 1 (times 45°), with its overshoot.
  double giro() const;
  // The veil, 0 to 1 (times 0.45 of the scrim's opacity).
  double velo() const;
  // Element i's rise (with overshoot) and opacity, each 0 to about 1.
  double movimiento(int i) const;
  double opacidad(int i) const;

 private:
  Progreso menu_{kAbrirMs, kCerrarMs};
  int elementos_ = 0;
  bool visible_ = false;
};

// The button's entrance: scale from 0.6 to 1 with overshoot, opacity over
// its first 60 %, in 240 ms.
class EntradaDelBoton {
 public:
  static constexpr std::int64_t kMs = 240;
  void empezar(bool animado);
  // Steps to `ahora`; true while it still runs.
  bool avanzar(std::int64_t ahora);
  double escala() const;
  double opacidad() const;

 private:
  Progreso progreso_{kMs, kMs};
};

// The eased curves of the button beside the shared `curvaEstandar`.
double curvaRebote(double t);               // cubic(0.34, 1.4, 0.64, 1.0)
double curvaAceleradaEnfatizada(double t);  // cubic(0.3, 0, 0.8, 0.15)
// `curva` applied inside [inicio, fin] of t.
double enTramo(double t, TramoDeElemento tramo, double (*curva)(double));
// 1 - curva(1 - t).
double invertida(double (*curva)(double), double t);

}  // namespace zavilo
