#include "parse/decl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes its own deletion, so that the order of deletion shows.
class noted_t : public decl_t {
 public:
  noted_t(std::vector<int>* deleted, int id) : deleted_(deleted), id_(id) {}
  ~noted_t() override { deleted_->push_back(id_); }
  void each_child(visitor_t, void*) const override {}

 private:
  std::vector<int>* deleted_;
  int id_;
};

TEST(DeclArena, FreeAllDeletesEveryRecordInOrderOfMaking) {
  std::vector<int> deleted;
  decl_arena_t arena;
  for (int id = 0; id < 3; ++id)
    arena.make<noted_t>(&deleted, id);
  EXPECT_EQ(arena.size(), 3u);
  arena.free_all_decls();
  EXPECT_TRUE(arena.empty());
  EXPECT_EQ(deleted, (std::vector<int>{0, 1, 2}));
  // The arena is used again after it was emptied, and deletes what it
  // holds when it ends.
  {
    decl_arena_t again;
    again.make<noted_t>(&deleted, 7);
  }
  EXPECT_EQ(deleted.back(), 7);
}

TEST(DeclArena, RecordsReferToEachOtherWithoutOwning) {
  decl_arena_t arena;
  auto* params = arena.make<param_list_t>();
  params->add({"int", "count"});
  auto* method = arena.make<method_t>(arena.make<name_t>("void"), arena.make<name_t>("run"), params);
  EXPECT_EQ(method->throws_list(), nullptr);
  EXPECT_EQ(method->params()->at(0).name, "count");
  auto* name = arena.make<name_t>("java", 40u, 3u);
  EXPECT_EQ(name->offset(), 40u);
  EXPECT_EQ(name->line(), 3u);
  EXPECT_EQ(arena.size(), 5u);
}

TEST(DeclArena, KeptTextsLiveUntilTheArenaIsEmptied) {
  decl_arena_t arena;
  std::string source = "java";
  const std::string_view joined = arena.keep(source, ".", "io");
  // Long enough for a block of its own, between two short ones.
  const std::string long_text(5000, 'x');
  const std::string_view kept_long = arena.keep(long_text);
  const std::string_view kept_short = arena.keep("util");
  source = "gone";
  EXPECT_EQ(joined, "java.io");
  EXPECT_EQ(kept_long, long_text);
  EXPECT_EQ(kept_short, "util");
  EXPECT_TRUE(arena.keep("", "").empty());
}

TEST(DeclArena, ReleaseDeletesOnlyTheLastRecordAndReusesItsRoom) {
  std::vector<int> deleted;
  decl_arena_t arena;
  auto* first = arena.make<noted_t>(&deleted, 1);
  auto* second = arena.make<noted_t>(&deleted, 2);
  arena.release(first);  // not the last: waits for a sweep
  EXPECT_TRUE(deleted.empty());
  arena.release(second);
  EXPECT_EQ(deleted, (std::vector<int>{2}));
  EXPECT_EQ(arena.size(), 1u);
  // The room of a deleted record goes to the next one of its size.
  auto* third = arena.make<noted_t>(&deleted, 3);
  EXPECT_EQ(static_cast<void*>(third), static_cast<void*>(second));
  arena.release(nullptr);
  EXPECT_EQ(arena.size(), 2u);
}

TEST(DeclArena, KeepReachableDeletesWhatNoRootReaches) {
  decl_arena_t arena;
  // A method with its parts and a throws list, a lone field name, and a
  // method that no root names; a record of another arena is no root here.
  auto* params = arena.make<param_list_t>();
  params->add({"int", "count"});
  auto* method = arena.make<method_t>(arena.make<name_t>("void"), arena.make<name_t>("run"), params);
  auto* throws_list = arena.make<name_list_t>();
  throws_list->add(arena.make<name_t>("E"));
  method->set_throws(throws_list);
  auto* field = arena.make<name_t>("x");
  arena.make<method_t>(arena.make<name_t>("int"), arena.make<name_t>("gone"),
                       arena.make<param_list_t>());
  ASSERT_EQ(arena.size(), 11u);
  decl_arena_t other;
  decl_t* const roots[] = {method, nullptr, other.make<name_t>("elsewhere"), method, field};
  arena.keep_reachable(roots);
  // The method, its two names, the list, the throws list and its name; the
  // field name.
  EXPECT_EQ(arena.size(), 7u);
  EXPECT_EQ(method->params()->at(0).name, "count");
  EXPECT_EQ(method->throws_list()->at(0)->text(), "E");
  decl_t* const field_root[] = {field};
  arena.keep_reachable(field_root);
  EXPECT_EQ(arena.size(), 1u);
  EXPECT_EQ(field->text(), "x");
  arena.keep_reachable({});
  EXPECT_TRUE(arena.empty());
}

// A list holds its first names in itself and all of them, in order, once
// more come; its children are its names either way.
TEST(NameList, KeepsOrderAcrossItsOwnRoom) {
  decl_arena_t arena;
  for (size_t count : {0u, 1u, 2u, 3u, 9u}) {
    auto* list = arena.make<name_list_t>();
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i)
      names.push_back(std::string("n").append(std::to_string(i)));
    for (const std::string& name : names)
      list->add(arena.make<name_t>(name));
    ASSERT_EQ(list->size(), count);
    std::vector<std::string> seen, visited;
    for (const name_t* n : list->items())
      seen.emplace_back(n->text());
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(list->at(i)->text(), names[i]);
    list->each_child(
        [](const decl_t* d, void* c) {
          static_cast<std::vector<std::string>*>(c)->emplace_back(
              static_cast<const name_t*>(d)->text());
        },
        &visited);
    EXPECT_EQ(seen, names) << count;
    EXPECT_EQ(visited, names) << count;
  }
}

}  // namespace
