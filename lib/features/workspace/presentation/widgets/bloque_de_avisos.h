#pragma once
// The block a run of system notices folds into in the feed: its title and,
// folded, the last notice's text on a button that opens or folds it; open,
// each notice with its time. A block holding the focused search hit stays
// open, its button insensitive.

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/label.h>

#include "core/utils/json.h"
#include "features/workspace/presentation/util/fechas.h"

namespace zavilo {

// A label of the feed's own, with its style class and widget name.
Gtk::Label& chipDelFeed(const std::string& texto, const char* clase, const char* nombre);

// `alTocar` runs when the button is clicked (the feed opens or folds it).
Gtk::Widget& bloqueDeAvisos(const std::vector<const Json*>& avisos, bool abierto, bool forzado,
                            const ZonaHoraria& zona, std::function<void()> alTocar);

}  // namespace zavilo
