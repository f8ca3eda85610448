#include "check/check_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

uint32_t bit(finding_kind_t kind) { return 1u << static_cast<unsigned>(kind); }

TEST(CheckSettings, DisabledKindsNamed) {
  static const struct {
    const char* list;
    uint32_t kinds;
  } cases[] = {
      {"missing-javadoc", bit(finding_kind_t::missing_javadoc)},
      {"fixme-count", bit(finding_kind_t::fixme_count)},
      {"tag-empty,param-not-in-code",
       bit(finding_kind_t::tag_empty) | bit(finding_kind_t::param_not_in_code)},
      {"return-for-void,return-for-void", bit(finding_kind_t::return_for_void)},
  };
  for (const auto& c : cases) {
    uint32_t kinds = 0;
    std::string_view unknown;
    EXPECT_TRUE(disabled_kinds_named(c.list, &kinds, &unknown)) << c.list;
    EXPECT_EQ(kinds, c.kinds) << c.list;
  }
  static const struct {
    const char* list;
    const char* unknown;
  } errors[] = {
      {"", ""},
      {",", ""},
      {"missing-javadoc,", ""},
      {",missing-javadoc", ""},
      {"missing-javadoc, tag-empty", " tag-empty"},
      {"Missing-Javadoc", "Missing-Javadoc"},
      {"tag-empty,comment-layout,x", "comment-layout"},
  };
  for (const auto& e : errors) {
    uint32_t kinds = 7;
    std::string_view unknown = "none";
    EXPECT_FALSE(disabled_kinds_named(e.list, &kinds, &unknown)) << e.list;
    EXPECT_EQ(unknown, e.unknown) << e.list;
    EXPECT_EQ(kinds, 7u) << e.list;
  }
  // Every kind by its identifier.
  for (int k = 0; k < finding_kind_count; ++k) {
    const finding_kind_t kind = static_cast<finding_kind_t>(k);
    uint32_t kinds = 0;
    std::string_view unknown;
    EXPECT_TRUE(disabled_kinds_named(finding_id(kind), &kinds, &unknown)) << finding_id(kind);
    check_settings_t settings;
    settings.disabled_kinds = kinds;
    EXPECT_TRUE(is_disabled(settings, kind)) << finding_id(kind);
    EXPECT_EQ(kinds, bit(kind));
  }
}

}  // namespace
