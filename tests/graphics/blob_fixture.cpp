/*
 * Wraps a set's bytes as a resource entry: set 7 becomes kBST 3079.
 */
#include "blob_fixture.h"


namespace blobfixture {

ce::testing::ResourceEntry Kbst(int setId, std::vector<std::uint8_t> bytes) {
  return {{0, u"kBST"}, {static_cast<unsigned>(kSetResourceBase + setId), {}}, std::move(bytes)};
}

}  // namespace blobfixture
