#pragma once
// What reaches the running instance from later starts of the program: their
// command lines, deep links among them. The runner publishes the GTK
// application's under "application_access".

#include "engine/plugin_registry.h"

#include <sigc++/connection.h>

#include <functional>
#include <string>
#include <vector>

namespace zavilo::plugins {

class ApplicationAccess : public engine::Plugin {
 public:
  using OyenteDeArgumentos = std::function<void(const std::vector<std::string>& arguments)>;

  // `listener` hears the arguments of every later start, less the program
  // name, until the connection is dropped.
  virtual sigc::connection onArguments(OyenteDeArgumentos listener) = 0;
};

}  // namespace zavilo::plugins
