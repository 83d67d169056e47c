/*
 * Decides what a tap on the button leads to and computes the numbers its animations draw. The menu
 * and the entrance each own a Progreso: an animated start or close only sets its direction,
 * avanzar moves it to the frame's time, and the drawing getters then read the stored value. So
 * within a frame avanzar has to come before the getters, or they give the previous frame's
 * picture. The menu's direction also selects its curves, so opening and closing are eased
 * differently.
 */
#include "features/resumen/domain/boton_mas.h"

#include <algorithm>

#include "core/utils/curvas.h"

namespace zavilo {
namespace {

constexpr double kPasoMs = 50;
constexpr double kElementoMs = 200;
constexpr TramoDeElemento kTramoDelGiro{0, 0.8};
constexpr TramoDeElemento kTramoDelVelo{0, 0.6};
constexpr TramoDeElemento kTodo{0, 1};

double aceleradaInvertida(double t) { return invertida(curvaAceleradaEnfatizada, t); }

}  // namespace

std::vector<OpcionDelBotonMas<DestinoDeNuevaTarea>> opcionesDeMiTablero() {
  return {
      {"mi-tablero-crear-personal", "avatar-default-symbolic", "Tarea personal", "Solo para vos, en Mi tablero",
       DestinoDeNuevaTarea::personal},
      {"mi-tablero-crear-grupo", "system-users-symbolic", "Tarea para un grupo", "Elegís el grupo y quién se encarga",
       DestinoDeNuevaTarea::grupo},
  };
}

TaskWorkflow estadoDeNuevaTarea(bool porEstado, bool vistaTablero, TaskWorkflow visible) {
  if ((porEstado || vistaTablero) && visible == TaskWorkflow::active) return TaskWorkflow::active;
  return TaskWorkflow::pending;
}

std::optional<MenuDelBotonMas<DestinoDeNuevaTarea>> menuDeMiTablero(bool hayGrupos, TaskWorkflow estado,
                                                                    const AccionNuevaTarea& onNewTask) {
  if (!hayGrupos) {
    if (onNewTask) onNewTask(estado, DestinoDeNuevaTarea::personal);
    return std::nullopt;
  }
  MenuDelBotonMas<DestinoDeNuevaTarea> menu;
  menu.opciones = opcionesDeMiTablero();
  // Copies the action and the state, since the choice comes after this function has returned.
  menu.elegir = [onNewTask, estado](DestinoDeNuevaTarea destino) {
    if (onNewTask) onNewTask(estado, destino);
  };
  if (estado != TaskWorkflow::pending) menu.rotulo = "Nace en " + std::string(nombre(estado));
  return menu;
}

void Progreso::adelante() {
  // Only the remaining part is timed: from 0.4 forward over 300 ms, 0.6 is left and takes 180 ms.
  // Clearing inicio_ lets the next en() start the clock.
  desde_ = valor_;
  inicio_.reset();
  haciaAdelante_ = true;
  corre_ = valor_ < 1;
}

void Progreso::atras() {
  desde_ = valor_;
  inicio_.reset();
  haciaAdelante_ = false;
  corre_ = valor_ > 0;
}

void Progreso::saltarA(double valor) {
  valor_ = std::clamp(valor, 0.0, 1.0);
  // Only a jump to 1 counts as forward, which is what lets a menu at rest read as open.
  haciaAdelante_ = valor_ >= 1;
  corre_ = false;
}

double Progreso::en(std::int64_t ahora) {
  if (!corre_) return valor_;
  if (!inicio_) inicio_ = ahora;
  const double pasado = static_cast<double>(ahora - *inicio_);
  if (haciaAdelante_) {
    valor_ = std::min(1.0, desde_ + pasado / static_cast<double>(adelanteMs_));
    corre_ = valor_ < 1;
  } else {
    valor_ = std::max(0.0, desde_ - pasado / static_cast<double>(atrasMs_));
    corre_ = valor_ > 0;
  }
  return valor_;
}

TramoDeElemento tramoDeElemento(int i) {
  const double total = static_cast<double>(MenuDelBoton::kAbrirMs);
  // With 300 ms in all, element 0 gets 0 to 0.67, element 1 0.17 to 0.83 and element 2 0.33 to 1;
  // the cap gives later ones the slice of element 2, so each keeps its full 200 ms.
  const double inicio = std::min(i * kPasoMs / total, 1 - kElementoMs / total);
  return {inicio, std::min(inicio + kElementoMs / total, 1.0)};
}

void MenuDelBoton::abrir(int elementos, bool animado) {
  elementos_ = elementos;
  visible_ = true;
  if (animado) menu_.adelante();
  else menu_.saltarA(1);
}

bool MenuDelBoton::cerrar(bool animado) {
  if (!visible_) return false;
  // A menu still at 0 has nothing to run back, so it goes at once even when animated.
  if (animado && menu_.valor() > 0) {
    menu_.atras();
    return false;
  }
  menu_.saltarA(0);
  visible_ = false;
  return true;
}

bool MenuDelBoton::avanzar(std::int64_t ahora) {
  menu_.en(ahora);
  // Clearing visible_ makes the end of a closing reported once; later frames return false at this
  // test.
  if (!visible_ || menu_.haciaAdelante() || menu_.corre()) return false;
  visible_ = false;
  return true;
}

MenuDelBoton::Estado MenuDelBoton::estado() const {
  if (!visible_) return Estado::cerrado;
  if (!menu_.haciaAdelante()) return Estado::cerrando;
  return menu_.corre() ? Estado::abriendo : Estado::abierto;
}

bool MenuDelBoton::haciaAbierto() const { return visible_ && menu_.haciaAdelante(); }

double MenuDelBoton::giro() const {
  const double v = menu_.valor();
  return menu_.haciaAdelante() ? enTramo(v, kTramoDelGiro, curvaRebote) : enTramo(v, kTodo, aceleradaInvertida);
}

double MenuDelBoton::velo() const {
  const double v = menu_.valor();
  return menu_.haciaAdelante() ? enTramo(v, kTramoDelVelo, curvaEstandar) : enTramo(v, kTodo, aceleradaInvertida);
}

double MenuDelBoton::movimiento(int i) const {
  const double v = menu_.valor();
  return enTramo(v, tramoDeElemento(i), menu_.haciaAdelante() ? curvaRebote : aceleradaInvertida);
}

double MenuDelBoton::opacidad(int i) const {
  const double v = menu_.valor();
  return std::clamp(enTramo(v, tramoDeElemento(i), menu_.haciaAdelante() ? curvaEstandar : aceleradaInvertida), 0.0,
                    1.0);
}

void EntradaDelBoton::empezar(bool animado) {
  // Back to 0 first, because adelante starts from the current value.
  progreso_.saltarA(0);
  if (animado) progreso_.adelante();
  else progreso_.saltarA(1);
}

bool EntradaDelBoton::avanzar(std::int64_t ahora) {
  progreso_.en(ahora);
  return progreso_.corre();
}

double EntradaDelBoton::escala() const { return 0.6 + 0.4 * curvaRebote(progreso_.valor()); }

double EntradaDelBoton::opacidad() const {
  return std::clamp(enTramo(progreso_.valor(), kTramoDelVelo, curvaEstandar), 0.0, 1.0);
}

double curvaRebote(double t) { return curvaBezier(0.34, 1.4, 0.64, 1.0, t); }
double curvaAceleradaEnfatizada(double t) { return curvaBezier(0.3, 0, 0.8, 0.15, t); }

double enTramo(double t, TramoDeElemento tramo, double (*curva)(double)) {
  // These two exits also cover a slice whose ends coincide, so the division below is not reached
  // with 0. Inside, t 0.4 in a slice 0 to 0.8 gives the curve 0.5.
  if (t <= tramo.inicio) return curva(0);
  if (t >= tramo.fin) return curva(1);
  return curva((t - tramo.inicio) / (tramo.fin - tramo.inicio));
}

// When t falls from 1 to 0 the curve's input rises from 0 to 1, so a closing begins as slowly as
// the curve itself does.
double invertida(double (*curva)(double), double t) { return 1 - curva(1 - t); }

}  // namespace zavilo
