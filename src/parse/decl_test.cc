#include "parse/decl.h"

#include <gtest/gtest.h>

TEST(DeclRegistry, EveryRecordRegistersAndFreeAllEmptiesIt) {
  free_all_decls();
  auto* type = new name_t("int");
  auto* name = new name_t("count");
  auto* params = new param_list_t;
  EXPECT_EQ(params->size(), 0u);
  params->add(new param_t(type, name));
  auto* method = new method_t(new name_t("void"), new name_t("run"), params);
  EXPECT_EQ(method->throws_list(), nullptr);
  ASSERT_EQ(decl_registry.size(), 7u);
  EXPECT_EQ(decl_registry[0], type);
  size_t capacity = decl_registry.capacity();
  free_all_decls();
  EXPECT_TRUE(decl_registry.empty());
  EXPECT_EQ(decl_registry.capacity(), capacity);
}

TEST(DeclRegistry, DottedNameGrowsInPlace) {
  auto* name = new name_t("java");
  auto* part = new name_t("io");
  name->append(".");
  name->append(*part);
  EXPECT_EQ(name->text(), "java.io");
  EXPECT_EQ(decl_registry.size(), 2u);  // the part stays registered
  free_all_decls();
}
