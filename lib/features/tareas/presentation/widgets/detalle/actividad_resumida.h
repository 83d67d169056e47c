#pragma once
// A task's activity in short: one person's runs of attachments folded into
// one entry, the first three entries shown and a "Ver N más" that shows the
// rest ("Ver menos" folds them again).

#include <functional>
#include <vector>

#include <gtkmm/box.h>

#include "core/utils/json.h"

namespace zavilo {

class ActividadResumida : public Gtk::Box {
 public:
  using ConstructorDeFila = std::function<Gtk::Widget&(const Json& entrada)>;
  ActividadResumida(std::vector<Json> entries, ConstructorDeFila rowBuilder, std::size_t visibleCount = 3);

 private:
  void construir();

  std::vector<Json> entradas_;
  ConstructorDeFila constructor_;
  std::size_t visibles_;
  bool expandida_ = false;
};

}  // namespace zavilo
