/*
 * Writes a demo contact as a JSON map, with empty texts kept as empty strings.
 */
#include "features/workspace/domain/models/contact.h"

namespace zavilo {

Json Contact::toMap() const { return Json{{"name", name}, {"phone", phone}, {"info", info}}; }

}  // namespace zavilo
