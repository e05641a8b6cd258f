// Alert strings and token replacement on arbitrary text. The input is UTF-16
// units: a token up to the first 0 unit, then the text. The split must keep
// within the text, and every replacement must end within its bound, also when
// the replacement holds the token.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "alert_string.h"
#include "ce/testing_resources.h"
#include "vuv/system.h"

namespace {

// STRING 1 is the token's replacement; once installed, it stays.
void UseReplacement(const std::u16string& text) {
  std::vector<std::uint8_t> block;
  auto put = [&](char16_t c) {
    block.push_back(static_cast<std::uint8_t>(c));
    block.push_back(static_cast<std::uint8_t>(c >> 8));
  };
  put(0);  // string 0: empty
  put(static_cast<char16_t>(text.size()));
  for (char16_t c : text) put(c);
  ce::testing::UseResources({{{6, {}}, {1, {}}, block}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = (UseReplacement(u"<%T%%T%>"), true);
  (void)installed;
  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  std::size_t zero = units.find(u'\0');
  std::u16string token = zero == std::u16string::npos ? u"%T%" : units.substr(0, zero);
  std::u16string text = zero == std::u16string::npos ? units : units.substr(zero + 1);
  text = text.substr(0, text.find(u'\0'));

  vuv::shell::AlertFields fields;
  if (vuv::shell::SplitAlert(text, &fields)) {
    if (fields.kind.empty() || fields.title.empty() || fields.text.empty() || fields.buttons.empty()) std::abort();
    if (fields.kind.size() + fields.title.size() + fields.text.size() + fields.buttons.size() > text.size()) std::abort();
    vuv::shell::AlertBoxType(fields);
  }

  std::vector<char16_t> buffer(1024, 0);
  std::u16string start = text.substr(0, 1023);
  start.copy(buffer.data(), start.size());
  ZQReplaceTokenWithString(buffer.data(), token.c_str(), 1);
  ZQReplaceTokenWithString(buffer.data(), token.c_str(), 2);  // missing: the token goes
  std::size_t length = 0;
  while (length < buffer.size() && buffer[length]) ++length;
  if (length > 1023) std::abort();
  return 0;
}
