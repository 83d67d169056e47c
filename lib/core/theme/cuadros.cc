#include "core/theme/cuadros.h"

#include <memory>
#include <utility>

namespace zavilo {
namespace {

// One callback on a frame clock's "before-paint", the first thing of each
// frame. A style sheet changed there is checked and painted in that same
// frame; changed later (in the update phase, where tick callbacks run), GTK
// checks it only in the next frame, so every other step would never show.
class AntesDePintar : public Timer::Control, public std::enable_shared_from_this<AntesDePintar> {
 public:
  AntesDePintar(GdkFrameClock* reloj, std::function<void(std::int64_t)> alCuadro)
      : reloj_(GDK_FRAME_CLOCK(g_object_ref(reloj))), alCuadro_(std::move(alCuadro)) {}
  ~AntesDePintar() override {
    cancel();
    g_object_unref(reloj_);
  }

  void empezar() {
    // The handler holds the control, so a callback that drops its own
    // handle stays safe while it runs.
    id_ = g_signal_connect_data(
        reloj_, "before-paint", G_CALLBACK(&AntesDePintar::cuadro),
        new std::shared_ptr<AntesDePintar>(shared_from_this()),
        [](gpointer datos, GClosure*) { delete static_cast<std::shared_ptr<AntesDePintar>*>(datos); },
        GConnectFlags(0));
    // Frames keep coming while it runs, whether or not anything changed.
    gdk_frame_clock_begin_updating(reloj_);
  }

  void cancel() override {
    if (id_ == 0) return;
    g_signal_handler_disconnect(reloj_, std::exchange(id_, 0));
    gdk_frame_clock_end_updating(reloj_);
  }
  bool isActive() const override { return id_ != 0; }

 private:
  static void cuadro(GdkFrameClock* reloj, gpointer datos) {
    const std::shared_ptr<AntesDePintar> self = *static_cast<std::shared_ptr<AntesDePintar>*>(datos);
    if (self->id_ == 0) return;
    auto alCuadro = self->alCuadro_;
    alCuadro(gdk_frame_clock_get_frame_time(reloj) / 1000);
  }

  GdkFrameClock* reloj_;
  std::function<void(std::int64_t)> alCuadro_;
  gulong id_ = 0;
};

}  // namespace

Timer CuadrosDeWidget::cadaCuadro(std::function<void(std::int64_t ms)> alCuadro) {
  GdkFrameClock* reloj = gtk_widget_get_frame_clock(widget_.gobj());
  if (reloj == nullptr) return Timer();  // not realized: no frames to step with
  auto control = std::make_shared<AntesDePintar>(reloj, std::move(alCuadro));
  control->empezar();
  return Timer(control);
}

}  // namespace zavilo
