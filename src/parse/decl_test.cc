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
  params->add(arena.make<param_t>(arena.make<name_t>("int"), arena.make<name_t>("count")));
  auto* method = arena.make<method_t>(arena.make<name_t>("void"), arena.make<name_t>("run"), params);
  EXPECT_EQ(method->throws_list(), nullptr);
  EXPECT_EQ(method->params()->at(0)->name()->text(), "count");
  auto* name = arena.make<name_t>("java", 40u, 3u);
  name->append(".");
  name->append(*arena.make<name_t>("io", 45u, 3u));
  EXPECT_EQ(name->text(), "java.io");
  EXPECT_EQ(name->offset(), 40u);  // the place of the first identifier
  EXPECT_EQ(arena.size(), 9u);
}

TEST(DeclArena, KeepReachableDeletesWhatNoRootReaches) {
  decl_arena_t arena;
  // A method with its parts and a throws list, a lone field name, and a
  // method that no root names; a record of another arena is no root here.
  auto* params = arena.make<param_list_t>();
  auto* count = arena.make<name_t>("count");
  params->add(arena.make<param_t>(arena.make<name_t>("int"), count));
  auto* method = arena.make<method_t>(arena.make<name_t>("void"), arena.make<name_t>("run"), params);
  auto* throws_list = arena.make<name_list_t>();
  throws_list->add(arena.make<name_t>("E"));
  method->set_throws(throws_list);
  auto* field = arena.make<name_t>("x");
  arena.make<method_t>(arena.make<name_t>("int"), arena.make<name_t>("gone"),
                       arena.make<param_list_t>());
  ASSERT_EQ(arena.size(), 14u);
  decl_arena_t other;
  decl_t* const roots[] = {method, nullptr, other.make<name_t>("elsewhere"), method, field};
  arena.keep_reachable(roots);
  // The method, its two names, the list, the parameter with its two names,
  // the throws list and its name; the field name.
  EXPECT_EQ(arena.size(), 10u);
  EXPECT_EQ(method->params()->at(0)->name()->text(), "count");
  EXPECT_EQ(method->throws_list()->at(0)->text(), "E");
  decl_t* const field_root[] = {field};
  arena.keep_reachable(field_root);
  EXPECT_EQ(arena.size(), 1u);
  EXPECT_EQ(field->text(), "x");
  arena.keep_reachable({});
  EXPECT_TRUE(arena.empty());
}

}  // namespace
