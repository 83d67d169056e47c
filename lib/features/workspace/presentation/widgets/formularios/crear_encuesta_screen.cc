#include "features/workspace/presentation/widgets/formularios/crear_encuesta_screen.h"

#include "core/navegacion/navegacion_segura.h"
#include "core/navegacion/navegador.h"
#include "features/workspace/presentation/widgets/formularios/piezas_de_formulario.h"
#include "features/workspace/presentation/widgets/selectores/piezas.h"

namespace zavilo {

CrearEncuestaScreen::CrearEncuestaScreen() : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("crear-encuesta");
  pack_start(selectores::barraSuperior("Crear encuesta", "Atrás", [this] { cerrarSiSigueAbierta(*this); }),
             Gtk::PACK_SHRINK);
  auto& columna = *Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  columna.set_border_width(16);
  columna.pack_start(formularios::encabezado("Pregunta"), Gtk::PACK_SHRINK);
  pregunta_ = &formularios::campo("Hacé una pregunta", "encuesta-pregunta", 255);
  pregunta_->signal_changed().connect([this] { refrescar(); });
  columna.pack_start(*pregunta_, Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Opciones"), Gtk::PACK_SHRINK);
  columna.pack_start(opciones_, Gtk::PACK_SHRINK);
  columna.pack_start(formularios::encabezado("Ajustes de la encuesta"), Gtk::PACK_SHRINK);
  columna.pack_start(formularios::filaConInterruptor("Permitir varias respuestas", "encuesta-varias", varias_,
                                                     [this](bool si) { varias_ = si; }),
                     Gtk::PACK_SHRINK);
  columna.pack_start(formularios::filaConInterruptor("Ocultar quién votó", "encuesta-ocultar", ocultarVotantes_,
                                                     [this](bool si) { ocultarVotantes_ = si; }),
                     Gtk::PACK_SHRINK);
  pack_start(formularios::cuerpo(columna, enviar_, "encuesta-enviar", [this] { enviar(); }), Gtk::PACK_EXPAND_WIDGET);
  sumarCampo();
  sumarCampo();
  refrescar();
  show_all();
  pregunta_->grab_focus();
}

NuevaEncuesta CrearEncuestaScreen::encuesta() const {
  std::vector<std::string> textos;
  for (const Gtk::Entry* campo : campos_) textos.push_back(campo->get_text());
  return NuevaEncuesta(pregunta_->get_text(), textos, varias_, ocultarVotantes_);
}

void CrearEncuestaScreen::sumarCampo() {
  auto& campo = formularios::campo("+ Agregar", "encuesta-campo-" + std::to_string(campos_.size()), 100);
  campo.signal_changed().connect([this, &campo] { alEscribir(campo); });
  campos_.push_back(&campo);
  opciones_.pack_start(campo, Gtk::PACK_SHRINK);
  campo.show();
}

void CrearEncuestaScreen::alEscribir(Gtk::Entry& campo) {
  // Writing in the last field offers the next one, up to the most a poll takes.
  const bool ultimo = &campo == campos_.back();
  const bool conTexto = campo.get_text().raw().find_first_not_of(" \t\n") != std::string::npos;
  if (ultimo && conTexto && campos_.size() < kMaximoDeOpciones) sumarCampo();
  refrescar();
}

void CrearEncuestaScreen::refrescar() {
  formularios::ponerEnviable(enviar_, encuesta().valida(), "Enviar encuesta", "Escribí la pregunta y dos opciones");
}

void CrearEncuestaScreen::enviar() {
  NuevaEncuesta nueva = encuesta();
  if (nueva.valida()) cerrarSiSigueAbierta(*this, std::move(nueva));
}

Task<std::optional<NuevaEncuesta>> abrirCrearEncuesta(const Gtk::Widget& contexto) {
  Navegador* navegador = Navegador::de(contexto);
  if (!navegador) co_return std::nullopt;
  co_return co_await navegador->push<NuevaEncuesta>(*Gtk::make_managed<CrearEncuestaScreen>());
}

}  // namespace zavilo
