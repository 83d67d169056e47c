#pragma once
// The fixed parts of a chat row drawn as one surface: its background by
// state, the avatar when it has no photo, the name with its "Visita" pill,
// pin and muted marks, the time, the preview's tick and text or the typing
// line, and the unread count or dot. The chat list shows a dozen rows at
// once, and a tree of boxes and labels per row cost more to build, style and
// measure than the rest of the panel. Texts are Pango layouts made once and
// laid out again only for a new width; the places of the parts come from
// `panel::DisposicionDeFila`. What must stay a widget (a photo, the task
// badge, the chevron) is placed over the surface by the row.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/utils/zavilo_colors.h"
#include "core/widgets/dibujo_de_textos.h"
#include "features/workspace/presentation/sidebar/disposicion_de_fila.h"

namespace zavilo {

// What the surface shows, as texts already written.
struct VistaDeFila {
  // The avatar drawn when there is no photo: a person's letter, a group's
  // team square (with its letter, none when the name is blank) or a group's
  // icon circle.
  enum class Avatar { foto, letra, cuadroDeEquipo, iconoDeGrupo };
  Avatar avatar = Avatar::letra;
  std::optional<std::string> letra;
  std::optional<Argb> colorDeEquipo;
  std::optional<Argb> colorDeEstado;  // the availability ring

  std::string nombre;
  std::string hora;
  std::optional<std::string> tilde;
  bool tildeLeida = false;
  std::string vista;                     // the preview, or the typing line
  bool escribiendo = false;
  std::optional<std::string> noLeidos;  // the unread pill's text
  bool punto = false;                   // marked unread without a count
  bool destacada = false;               // unread: time and preview stand out
  bool visita = false, fijado = false, silenciado = false;
  // The task badge's texts, full and compact; none without open tasks.
  std::optional<std::string> tareas, tareasCompactas;
  bool elegida = false;
};

class DibujoDeFilaDeChat : public DibujoDeTextos {
 public:
  explicit DibujoDeFilaDeChat(VistaDeFila vista);
  ~DibujoDeFilaDeChat() override;

  const VistaDeFila& vista() const { return vista_; }
  // The layout at `ancho` (the allocated width when none), kept until
  // another width or font is asked for.
  const panel::DisposicionDeFila& disposicion(std::optional<int> ancho = std::nullopt);
  // Hovered rows draw their raised background and leave the time to the
  // chevron.
  void ponerEncima(bool encima);
  bool horaVisible() const { return !encima_; }
  // The size of the task badge, whole or compact, as the widget over the
  // drawing shows it.
  void medirIndicadorCon(std::function<Tamano(bool compacto)> medir) {
    medirIndicador_ = std::move(medir);
  }
  // Told when a new width turns the task badge compact or whole again.
  void alCambiarElIndicador(std::function<void(bool compacto)> aviso) { avisoDeIndicador_ = std::move(aviso); }

 protected:
  std::pair<int, int> anchosPedidos() const override;
  double altoPara(int ancho) override { return disposicion(ancho).alto(); }
  const Pango::FontDescription* fuenteDeLosTextos() const override;
  void soltarTextos() override;
  // New colours of the theme or the row's state.
  void alRestilarse() override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  struct Textos;
  Textos& textos();
  Tamano medir(panel::ParteDeFila parte, bool compacta);
  void disponer(int ancho);

  VistaDeFila vista_;
  bool encima_ = false;
  std::unique_ptr<Textos> textos_;
  std::optional<int> anchoDispuesto_;
  panel::DisposicionDeFila disposicion_;
  std::optional<bool> compacto_;
  std::function<void(bool)> avisoDeIndicador_;
  std::function<Tamano(bool)> medirIndicador_;
};

}  // namespace zavilo
