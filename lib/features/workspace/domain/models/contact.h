#pragma once
// A contact of the built-in demo data.

#include <string>

#include "core/utils/json.h"

namespace zavilo {

// A person in the demo address book.
struct Contact {
  std::string name;
  std::string phone;
  std::string info;

  Json toMap() const;  // {"name", "phone", "info"}
};

}  // namespace zavilo
