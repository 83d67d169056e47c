/*
 * Keeps an entry or a text view within a number of UTF-16 units by stepping in before the text is
 * inserted. An insertion that fits passes; otherwise its emission is stopped and the part given by
 * loQueEntra is inserted instead, or the bell rings when nothing fits.
 */
#include "core/widgets/limite_utf16.h"

#include <string>

#include "core/utils/utf16.h"

namespace zavilo {
namespace {

// What of `insertado` still fits after `ocupadas` units.
std::string_view loQueEntra(std::string_view insertado, std::size_t ocupadas, std::size_t maximo) {
  // With 8 units taken of 10, "hola" leaves "ho". The comparison keeps the unsigned subtraction
  // from wrapping when the field is already over the limit.
  return utf16::cutAt(insertado, ocupadas >= maximo ? 0 : maximo - ocupadas);
}

}  // namespace

void limitarEnUtf16(Gtk::Entry& campo, std::size_t maximo) {
  // Inside the handler the text inserted again must pass untouched.
  auto insertando = std::make_shared<bool>(false);
  // The final false connects this ahead of GTK's own handler, so stopping the emission prevents
  // the insertion.
  campo.signal_insert_text().connect(
      [&campo, maximo, insertando](const Glib::ustring& texto, int* posicion) {
        if (*insertando) return;
        const std::string_view entra = loQueEntra(texto.raw(), utf16::length(campo.get_text().raw()), maximo);
        if (entra.size() == texto.bytes()) return;
        g_signal_stop_emission_by_name(campo.gobj(), "insert-text");
        if (entra.empty()) {
          campo.error_bell();
          return;
        }
        *insertando = true;
        // The position is passed on by reference, so the caller's ends up after the text really
        // inserted.
        campo.insert_text(Glib::ustring(std::string(entra)), static_cast<int>(entra.size()), *posicion);
        *insertando = false;
      },
      false);
}

void limitarEnUtf16(Gtk::TextView& campo, std::size_t maximo) {
  auto buffer = campo.get_buffer();
  auto insertando = std::make_shared<bool>(false);
  buffer->signal_insert().connect(
      [buffer = buffer.get(), &campo, maximo, insertando](const Gtk::TextBuffer::iterator& donde,
                                                          const Glib::ustring& texto, int) {
        if (*insertando) return;
        const std::string_view entra = loQueEntra(texto.raw(), utf16::length(buffer->get_text().raw()), maximo);
        if (entra.size() == texto.bytes()) return;
        // Stopped before the shorter text goes in, which makes an emission of its own.
        g_signal_stop_emission_by_name(buffer->gobj(), "insert-text");
        if (entra.empty()) {
          campo.error_bell();
          return;
        }
        *insertando = true;
        // Inserted at the caller's own iterator, which the insertion keeps valid.
        gtk_text_buffer_insert(buffer->gobj(), const_cast<GtkTextIter*>(donde.gobj()), entra.data(),
                               static_cast<int>(entra.size()));
        *insertando = false;
      },
      false);
}

Gtk::Label& contadorUtf16(Gtk::Entry& campo, std::size_t maximo) {
  auto& contador = *Gtk::make_managed<Gtk::Label>();
  contador.set_xalign(1);
  contador.get_style_context()->add_class("dim-label");
  auto contar = [&campo, &contador, maximo] {
    contador.set_text(std::to_string(utf16::length(campo.get_text().raw())) + "/" + std::to_string(maximo));
  };
  // Fills in the count for the text already there, since the signal tells only of later changes.
  contar();
  campo.signal_changed().connect(contar);
  return contador;
}

}  // namespace zavilo
