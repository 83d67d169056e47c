/*
 * Translates notices into toasts and numbers them from 1.
 */
#include "features/multimedia/presentation/widgets/avisos_del_toaster.h"

namespace zavilo {

int AvisosDelToaster::mostrar(Aviso aviso) {
  OpcionesDeToast opciones;
  if (!aviso.descripcion.empty()) opciones.descripcion = aviso.descripcion;
  if (!aviso.accion.empty()) opciones.accion = aviso.accion;
  opciones.onAccion = aviso.alActuar;
  opciones.error = aviso.esError;
  // Without a duration of its own, the notice keeps the toast's default.
  if (aviso.duracion) opciones.duracion = *aviso.duracion;
  if (aviso.icono != Aviso::Icono::ninguno) opciones.icono = "folder-download-symbolic";
  toaster_.mostrar(aviso.titulo, std::move(opciones));
  return ++ultimo_;
}

void AvisosDelToaster::ocultar(int id) {
  // An older id is ignored, so a late call cannot hide the notice that replaced its own.
  if (id == ultimo_) Toaster::ocultar();
}

}  // namespace zavilo
