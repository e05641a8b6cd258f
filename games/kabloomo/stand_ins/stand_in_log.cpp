/*
 * Holds one shared call log and one set of controls, each built on first use.
 */
#include "stand_in_log.h"

namespace kabloomo::stand_in {

std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

void Record(const char* name, std::initializer_list<std::int32_t> args) {
  if (Control().record) Calls().push_back(Call{name, args});
}

Controls& Control() {
  static Controls controls;
  return controls;
}

void Reset() {
  Calls().clear();
  // Assigned in place, so references from Control() stay valid; its pointers are dropped, not
  // freed.
  Control() = Controls{};
}

}  // namespace kabloomo::stand_in
