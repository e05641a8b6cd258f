// A resource-id list the size of the largest game's (1,741 records: blob
// sets for two graphics modes, forms, and texts in six languages with their
// fallbacks last), searched for its first record, its last and an id it
// lacks. ZQMappedResource::getMappedID finds the list among the program's
// resources and walks it on every call; the peer is the bare walk over the
// same bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "byte_order.h"
#include "ce/testing.h"
#include "ce/testing_resources.h"
#include "resource_list.h"
#include "vuv/mapped_resource.h"

namespace {

constexpr std::uint32_t kBlobSet = vuv::ResourceTag("kBST");
constexpr std::uint32_t kForm = vuv::ResourceTag("kFRM");
constexpr std::uint16_t kLanguages[] = {1033, 1034, 1040, 1031, 1036, 1046};

struct Query {
  std::uint32_t tag;
  std::uint16_t id, mode, language;
};

struct List {
  std::vector<std::uint8_t> bytes;
  Query first, last, missing;
};

const List& TheList() {
  static const List list = [] {
    struct Record {
      std::uint16_t mode;
      std::uint32_t tag;
      std::uint16_t language, id, number;
    };
    std::vector<Record> records;
    for (std::uint16_t id = 0; id < 170; ++id) {
      records.push_back({67, kBlobSet, 0, id, static_cast<std::uint16_t>(3000 + id)});
      records.push_back({68, kBlobSet, 0, id, static_cast<std::uint16_t>(4000 + id)});
    }
    records.push_back({0, kForm, 0, 1, 100});
    for (std::uint16_t id = 0; id < 200; ++id) {
      for (int l = 0; l < 6; ++l)
        records.push_back({0, vuv::kTagText, kLanguages[l], id, static_cast<std::uint16_t>(5000 + id * 6 + l)});
    }
    for (std::uint16_t id = 0; id < 200; ++id)
      records.push_back({0, vuv::kTagText, 0, id, static_cast<std::uint16_t>(5000 + id * 6)});
    List out;
    out.bytes.resize(vuv::shell::kResourceListHeader + records.size() * vuv::shell::kResourceListRecord);
    vuv::shell::WriteU16BE(&out.bytes[0], vuv::shell::kResourceListVersion);
    vuv::shell::WriteU16BE(&out.bytes[2], static_cast<std::uint16_t>(records.size()));
    vuv::shell::WriteU16BE(&out.bytes[4], vuv::shell::kResourceListRecord);
    std::uint8_t* p = &out.bytes[vuv::shell::kResourceListHeader];
    for (const Record& r : records) {
      vuv::shell::WriteU16BE(p, r.mode);
      vuv::shell::WriteU32BE(p + 2, r.tag);
      vuv::shell::WriteU16BE(p + 6, r.language);
      vuv::shell::WriteU16BE(p + 8, r.id);
      vuv::shell::WriteU16BE(p + 10, r.number);
      p += vuv::shell::kResourceListRecord;
    }
    out.first = {kBlobSet, 0, 67, 1033};
    out.last = {vuv::kTagText, 199, 68, 1043};  // no Dutch: the last fallback
    out.missing = {vuv::kTagText, 200, 68, 1033};
    return out;
  }();
  return list;
}

const Query& Pick(const List& list, std::int64_t which) {
  return which == 0 ? list.first : which == 1 ? list.last : list.missing;
}

void UseList() {
  static const bool installed = [] {
    ce::testing::StartDevice();
    ce::testing::UseResources({{{0, u"kRIL"}, {1, {}}, TheList().bytes}});
    return true;
  }();
  (void)installed;
}

void MappedLookup(benchmark::State& state) {
  UseList();
  const Query& q = Pick(TheList(), state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(ZQMappedResource::getMappedID(q.tag, q.id, q.mode, q.language));
}

void LinearWalk(benchmark::State& state) {
  const List& list = TheList();
  const Query& q = Pick(list, state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        vuv::shell::FindResourceMapping(list.bytes.data(), list.bytes.size(), q.tag, q.id, q.mode, q.language));
  }
}

// 0: the first record, 1: the last, 2: an id the list lacks.
BENCHMARK(MappedLookup)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(LinearWalk)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
