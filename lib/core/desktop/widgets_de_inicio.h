#pragma once
// The bridges to a phone's home-screen widgets. The desktop has no such
// widgets: the session's start and end reach them and nothing happens, and
// the device token never leaves the session store through them.

#include <string>

#include "core/auth/session_store.h"

namespace zavilo {

// The state widget's bridge (session kept or cleared).
class WidgetEstado : public SessionPanel {
 public:
  static WidgetEstado& instancia();
  void guardarSesion(const std::string&) override {}
  void cerrarSesion() override {}
  bool enTelefono() const { return false; }
};

// The tasks widget's bridge.
class WidgetTareas : public SessionPanel {
 public:
  static WidgetTareas& instancia();
  void guardarSesion(const std::string&) override {}
  void cerrarSesion() override {}
  bool enTelefono() const { return false; }
};

}  // namespace zavilo
