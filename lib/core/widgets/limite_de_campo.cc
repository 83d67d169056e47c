#include "core/widgets/limite_de_campo.h"

#include "core/utils/utf16.h"

namespace zavilo {

void limitarEnUtf16(const Glib::RefPtr<Gtk::TextBuffer>& texto, std::size_t maximo) {
  Gtk::TextBuffer* buffer = texto.get();
  // After the insertion, `fin` stands right after the inserted text: only
  // that text is cut, so the cursor and everything else stay put.
  texto->signal_insert().connect(
      [buffer, maximo](const Gtk::TextBuffer::iterator& fin, const Glib::ustring& insertado, int caracteres) {
        const std::string todo = buffer->get_text(true);
        const std::size_t largo = utf16::length(todo);
        if (largo <= maximo) return;
        const std::size_t sobra = largo - maximo;
        const std::string nuevo = insertado.raw();
        const std::size_t nuevoEnUnidades = utf16::length(nuevo);
        const std::size_t queda = nuevoEnUnidades > sobra ? nuevoEnUnidades - sobra : 0;
        const Glib::ustring guardado(std::string(utf16::cutAt(nuevo, queda)));
        auto desde = fin;
        desde.backward_chars(caracteres - static_cast<int>(guardado.length()));
        auto hasta = fin;
        buffer->erase(desde, hasta);
      },
      true);
}

}  // namespace zavilo
