#pragma once
// Two ways to move a task without dragging it, for any board or list: the
// move sheet, which lists the places the task can go and answers the one
// chosen, and the swipe around a card (right to the next place, left to the
// previous one, past 0.3 of its width; the card springs back and the caller
// moves the task). The swipe also answers Alt+→ and Alt+← while focused,
// and offers one accessible action per place. Values are the caller's and
// compared by equality only.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glibmm/extraclassinit.h>
#include <gtkmm/box.h>
#include <gtkmm/fixed.h>
#include <gtkmm/gesturedrag.h>

#include "core/runtime/task.h"
#include "core/utils/zavilo_colors.h"
#include "features/tableros/domain/deslizar_para_mover.h"

namespace zavilo {

// One place a task can go.
template <typename T>
struct TaskMoveTarget {
  T value;
  std::string label;
  std::string icon;
  Argb color = 0;
};

// A place as the sheet and the swipe show it.
struct LugarDeMovida {
  std::string label;
  std::string icon;
  Argb color = 0;
};

// The sheet's rows; `actual` rows are checked and cannot be chosen. Answers
// the index chosen, or none when dismissed.
Task<std::optional<std::size_t>> mostrarHojaDeMovida(const Gtk::Widget& contexto, std::vector<LugarDeMovida> lugares,
                                                     std::vector<bool> actual, std::string tituloDeTarea);

template <typename T>
Task<std::optional<T>> showTaskMoveSheet(const Gtk::Widget& contexto, T actual, std::vector<TaskMoveTarget<T>> targets,
                                         std::string titulo) {
  std::vector<LugarDeMovida> lugares;
  std::vector<bool> esActual;
  for (const auto& target : targets) {
    lugares.push_back({target.label, target.icon, target.color});
    esActual.push_back(target.value == actual);
  }
  const std::optional<std::size_t> elegido =
      co_await mostrarHojaDeMovida(contexto, std::move(lugares), std::move(esActual), std::move(titulo));
  if (!elegido || *elegido >= targets.size()) co_return std::nullopt;
  co_return targets[*elegido].value;
}

// Gives the swipe an accessible that offers its moves as actions.
class ConAccionesDeMovida : public Glib::ExtraClassInit {
 protected:
  ConAccionesDeMovida();
};

// The swipe around a card, over places without values. A class deriving
// from it names the same type as its own (`Glib::ObjectBase`), so that its
// moves stay accessible actions.
class DeslizadorDeTarea : public ConAccionesDeMovida, public Gtk::Fixed {
 public:
  struct Opciones {
    std::string id;
    std::optional<LugarDeMovida> siguiente;
    std::optional<LugarDeMovida> anterior;
    bool habilitado = true;
    double radio = 12;
    std::string prefijoSiguiente = "Mover a";
    std::string prefijoAnterior = "Mover a";
    std::function<void(SentidoDeMovida)> alMover;
  };
  DeslizadorDeTarea(Gtk::Widget& tarjeta, Opciones opciones);

  // Where the card stands now (0 at rest).
  double desplazamiento() const { return dx_; }

 protected:
  void get_preferred_width_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_vfunc(int& minimo, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int ancho, int& minimo, int& natural) const override;
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void on_size_allocate(Gtk::Allocation& area) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_key_press_event(GdkEventKey* evento) override;

 private:
  void mover(SentidoDeMovida sentido);
  void ponerFondo();
  void volver();

  Gtk::Widget& tarjeta_;
  Opciones opciones_;
  DeslizarParaMover regla_;
  Gtk::Box fondo_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Glib::RefPtr<Gtk::GestureDrag> arrastre_;
  bool tomado_ = false;
  double dx_ = 0;
  int sentidoDelFondo_ = 0;  // 1 next, -1 previous, 0 none shown
  guint tic_ = 0;
};

template <typename T>
class TaskSwipeToMove : public DeslizadorDeTarea {
 public:
  TaskSwipeToMove(std::string id, Gtk::Widget& child, std::function<void(T)> onMove,
                  std::optional<TaskMoveTarget<T>> next, std::optional<TaskMoveTarget<T>> previous, bool enabled,
                  double borderRadius, std::string nextActionPrefix, std::string previousActionPrefix)
      : Glib::ObjectBase("ZaviloDeslizadorDeTarea"),
        DeslizadorDeTarea(child, opciones(std::move(id), std::move(onMove), next, previous, enabled, borderRadius,
                                          std::move(nextActionPrefix), std::move(previousActionPrefix))) {}

 private:
  static std::optional<LugarDeMovida> lugar(const std::optional<TaskMoveTarget<T>>& target) {
    if (!target) return std::nullopt;
    return LugarDeMovida{target->label, target->icon, target->color};
  }
  static Opciones opciones(std::string id, std::function<void(T)> onMove, const std::optional<TaskMoveTarget<T>>& next,
                           const std::optional<TaskMoveTarget<T>>& previous, bool enabled, double radio,
                           std::string prefijoSiguiente, std::string prefijoAnterior) {
    Opciones o;
    o.id = std::move(id);
    o.siguiente = lugar(next);
    o.anterior = lugar(previous);
    o.habilitado = enabled;
    o.radio = radio;
    o.prefijoSiguiente = std::move(prefijoSiguiente);
    o.prefijoAnterior = std::move(prefijoAnterior);
    o.alMover = [onMove = std::move(onMove), next, previous](SentidoDeMovida sentido) {
      const auto& target = sentido == SentidoDeMovida::siguiente ? next : previous;
      if (target && onMove) onMove(target->value);
    };
    return o;
  }
};

}  // namespace zavilo
