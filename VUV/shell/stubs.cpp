/*
 * Keeps one process-wide list of calls, which Called appends to and Reset empties, so entries stay
 * in call order.
 */
#include "stubs.h"

#include "stub_log.h"

namespace vuv::stub {

namespace detail {

ZQStatus Called(const std::string& name, const std::string& argument) {
  Calls().push_back(argument.empty() ? name : name + "(" + argument + ")");
  return vuv::status::kOk;
}

}  // namespace detail

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

void Reset() { Calls().clear(); }

}  // namespace vuv::stub
