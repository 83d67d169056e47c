#pragma once
// The task sheet's form without widgets: what it was opened with, what the
// user has chosen so far, the values derived from both (help and label
// texts, what may be created, the signature that tells edits from the
// opening state) and the actions that change it. The sheet's widgets only
// show this state and hand it the user's input.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/utils/json.h"
#include "features/tareas/domain/hito_desde_mensaje.h"
#include "features/tareas/domain/mensaje_a_hito_subtareas.h"

namespace zavilo {

// What the sheet is opened with.
struct OpcionesDeMensajeAHito {
  std::string tituloDeLaHoja;
  std::string tituloSugerido;
  std::string miNombre;
  std::vector<GrupoDestino> grupos;  // an origin comes first
  bool elegirGrupo = false;          // pick a group from the list
  bool variosDestinos = false;       // the personal board or one group
  bool cambiarGrupo = false;         // the first is preset, may change
  std::string columna = "Pendiente";
  std::string columnaEnOtroGrupo = "Pendiente";
  std::string descripcionInicial;
  std::optional<Json> fotoDelMensaje;
  std::optional<TareaParaEquipo> paraEquipo;  // the team-request form
  std::vector<std::string> responsablesIniciales;
  bool compacta = true;
};

class EstadoDeMensajeAHito {
 public:
  explicit EstadoDeMensajeAHito(OpcionesDeMensajeAHito opciones);

  const OpcionesDeMensajeAHito& opciones() const { return opciones_; }

  // Fields the widgets write.
  std::string titulo;
  std::string descripcion;
  SubtareasEnHoja subtareas;

  // Destination and assignees.
  const std::optional<GrupoDestino>& grupo() const { return grupo_; }
  bool listaAbierta() const { return listaAbierta_; }
  const std::set<std::string>& idsElegidos() const { return idsElegidos_; }
  const std::vector<std::string>& responsables() const { return responsables_; }
  void alternarLista() { listaAbierta_ = !listaAbierta_; }
  void elegirGrupo(const GrupoDestino& destino);
  void alternarGrupo(const GrupoDestino& destino);
  void elegirSoloParaMi();
  void alternar(const std::string& nombre);

  std::string yo() const;
  bool sePuedeCambiar() const;
  bool aOtroGrupo() const;
  std::vector<GrupoDestino> gruposElegidos() const;
  bool meEncargo() const;
  std::vector<std::string> candidatos() const;
  std::map<std::string, std::string> avatares() const;
  // The personal board, in the several-destinations mode.
  bool personal() const { return opciones_.variosDestinos && idsElegidos_.empty(); }
  std::string textoDeAyuda() const;
  // "Tablero de destino", "Destino", "Grupo", or none (no section).
  std::optional<std::string> etiquetaDeDestino() const;
  std::string etiquetaDeResponsables() const;

  // Kind, due date and photos.
  TipoDeTicket tipo = TipoDeTicket::tarea;
  bool importante = false;
  const std::string& fecha() const { return fecha_; }
  // `ahoraMs`: the moment of the choice, what "Hoy" and "Mañana" mean.
  void ponerFecha(std::string fecha, std::int64_t ahoraMs);
  bool incluirFoto() const { return incluirFoto_; }
  const std::vector<Json>& fotosAgregadas() const { return fotosAgregadas_; }
  // The message's photo while it stays, then the added ones.
  std::vector<Json> fotos() const;
  void agregarFoto(std::string bytes, std::string nombre, std::string tipo);
  void quitarFoto(const Json& foto);

  // The team-request form's choice; none outside it.
  std::optional<EleccionDeEquipo>& equipo() { return equipo_; }
  const std::optional<EleccionDeEquipo>& equipo() const { return equipo_; }

  // Creating.
  bool creando() const { return creando_; }
  bool sePuedeCrear() const;
  bool sePuedeCrearParaEquipo() const;
  std::string firma() const;
  bool hayCambios() const { return !creando_ && firma() != firmaInicial_; }
  // The result, once: none while it may not be created or was already.
  std::optional<DatosDeHito> crear();
  std::optional<DatosDeHito> crearParaEquipo();

 private:
  std::optional<std::string> descripcionFinal() const;

  OpcionesDeMensajeAHito opciones_;
  std::optional<GrupoDestino> grupo_;
  bool listaAbierta_ = false;
  std::set<std::string> idsElegidos_;
  std::vector<std::string> responsables_;
  std::string fecha_;
  std::optional<std::int64_t> fechaElegidaMs_;
  bool incluirFoto_ = true;
  std::vector<Json> fotosAgregadas_;
  std::optional<EleccionDeEquipo> equipo_;
  bool creando_ = false;
  std::string firmaInicial_;
};

}  // namespace zavilo
