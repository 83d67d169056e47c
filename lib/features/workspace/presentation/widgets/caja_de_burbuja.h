#pragma once
// A bubble's look and the box of a bubble of several parts. GTK would blur
// a box's shadow again on every frame that draws it; a bubble paints its
// background and shadow from the copy cut in nine instead, and its border
// over them, the same way whether it is the text's own widget or a box of a
// quote, a picture, a document, a voice note, a poll...

#include <cairomm/context.h>
#include <gtkmm/box.h>

namespace zavilo {

// Paints `burbuja`'s look from its style classes over its allocation: its
// background and shadow from the copy cut in nine, then its border.
void pintarAspectoDeBurbuja(Gtk::Widget& burbuja, const Cairo::RefPtr<Cairo::Context>& cr);

// A column of a bubble's parts that paints the bubble's look under them.
class CajaDeBurbuja : public Gtk::Box {
 public:
  explicit CajaDeBurbuja(int espacio);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
};

}  // namespace zavilo
