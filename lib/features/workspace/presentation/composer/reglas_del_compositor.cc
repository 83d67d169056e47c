#include "features/workspace/presentation/composer/reglas_del_compositor.h"

#include <cstdio>

#include "core/utils/utf16.h"

namespace zavilo {

bool excedeElLimite(const std::string& texto) { return utf16::length(texto) > kLimiteDeTexto; }

std::string cortarAlLimite(const std::string& texto) { return std::string(utf16::cutAt(texto, kLimiteDeTexto)); }

std::string avisoDeTextoLargo() {
  char limite[16];
  std::snprintf(limite, sizeof limite, "%zu.%03zu", kLimiteDeTexto / 1000, kLimiteDeTexto % 1000);
  return std::string("Solo se van a enviar los primeros ") + limite + " caracteres. ¿Querés continuar?";
}

std::string formatoDeDuracion(long long segundos) {
  if (segundos < 0) segundos = 0;
  char texto[32];
  std::snprintf(texto, sizeof texto, "%02lld:%02lld", segundos / 60, segundos % 60);
  return texto;
}

BotonRedondo botonRedondo(bool enBlanco, bool grabando, bool modoEscritorio) {
  if (!enBlanco) return {false, "Enviar mensaje", AccionDelBoton::enviarTexto};
  if (!modoEscritorio) {
    return {true, grabando ? "Enviar nota de voz" : "Grabar nota de voz", AccionDelBoton::grabarConDialogo};
  }
  if (grabando) return {true, "Enviar nota de voz", AccionDelBoton::enviarNota};
  return {true, "Grabar nota de voz", AccionDelBoton::grabar};
}

std::string nombreDeImagenAEnviar(const std::string& nombre, bool editada,
                                  const std::optional<std::string>& editadaComo) {
  if (!editada) return nombre;
  if (editadaComo) return *editadaComo;
  const auto punto = nombre.rfind('.');
  return (punto == std::string::npos ? nombre : nombre.substr(0, punto)) + ".png";
}

TextosDeSoltar textosDeSoltar(const std::optional<std::string>& chatName) {
  if (!chatName) return {"Abrí un chat para enviar archivos", "Elegí una conversación de la lista y volvé a arrastrarlos."};
  return {"Soltá los archivos para enviarlos a " + *chatName, "Antes de enviar vas a ver una vista previa."};
}

}  // namespace zavilo
