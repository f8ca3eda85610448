#include "check/check_scope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kind = declaration_kind_t;

// One level of a declaration's path: its kind and modifiers.
struct level_t {
  kind k;
  modifier_set_t modifiers;
};

// The declaration at the end of `path`, declared in the types before it.
visibility_t visibility_along(const std::vector<level_t>& path) {
  std::vector<enclosing_type_t> types;
  for (size_t i = 0; i + 1 < path.size(); ++i)
    types.push_back({path[i].k, "T", path[i].modifiers, {}});
  declaration_t d;
  d.kind = path.back().k;
  d.modifiers = path.back().modifiers;
  d.enclosing_types = types;
  return effective_visibility(d);
}

TEST(CheckScope, EffectiveVisibility) {
  constexpr modifier_set_t pub = modifier_public, prot = modifier_protected,
                           priv = modifier_private, none = 0;
  using v = visibility_t;
  static const struct {
    const char* name;
    std::vector<level_t> path;
    visibility_t expected;
  } cases[] = {
      {"public top-level class", {{kind::class_type, pub}}, v::public_access},
      {"package-private top-level class", {{kind::class_type, none}}, v::package_access},
      {"public method of a public class", {{kind::class_type, pub}, {kind::method, pub}},
       v::public_access},
      {"protected field of a public class", {{kind::class_type, pub}, {kind::field, prot}},
       v::protected_access},
      {"public method of a package-private class",
       {{kind::class_type, none}, {kind::method, pub}}, v::package_access},
      {"public member of a private nested class",
       {{kind::class_type, pub}, {kind::class_type, priv}, {kind::method, pub}},
       v::private_access},
      {"protected nested class's public member",
       {{kind::class_type, pub}, {kind::class_type, prot}, {kind::field, pub}},
       v::protected_access},
      {"interface method without modifier", {{kind::interface_type, pub}, {kind::method, none}},
       v::public_access},
      {"private interface method", {{kind::interface_type, pub}, {kind::method, priv}},
       v::private_access},
      {"class nested in a public interface",
       {{kind::interface_type, pub}, {kind::class_type, none}, {kind::method, pub}},
       v::public_access},
      {"member of a package-private interface",
       {{kind::interface_type, none}, {kind::method, none}}, v::package_access},
      {"annotation type element", {{kind::annotation_type, pub}, {kind::method, none}},
       v::public_access},
      {"enum constant of a public enum", {{kind::enum_type, pub}, {kind::enum_constant, none}},
       v::public_access},
      {"enum constant of a private nested enum",
       {{kind::class_type, pub}, {kind::enum_type, priv}, {kind::enum_constant, none}},
       v::private_access},
      {"enum constructor without modifier", {{kind::enum_type, pub}, {kind::constructor, none}},
       v::private_access},
      {"class constructor without modifier", {{kind::class_type, pub}, {kind::constructor, none}},
       v::package_access},
      {"record member", {{kind::record_type, pub}, {kind::method, none}}, v::package_access},
      {"member of a compact source file", {{kind::method, none}}, v::package_access},
  };
  for (const auto& c : cases)
    EXPECT_EQ(visibility_along(c.path), c.expected) << c.name;
}

TEST(CheckScope, ScopeLevelCutsBelowIt) {
  declaration_t d;
  d.kind = kind::method;
  d.modifiers = modifier_protected;
  const std::vector<enclosing_type_t> types = {{kind::class_type, "A", modifier_public, {}}};
  d.enclosing_types = types;
  check_settings_t settings;
  const struct {
    visibility_t scope;
    check_scope_t expected;
  } cases[] = {
      {visibility_t::private_access, check_scope_t::checked},
      {visibility_t::package_access, check_scope_t::checked},
      {visibility_t::protected_access, check_scope_t::checked},
      {visibility_t::public_access, check_scope_t::not_checked},
  };
  for (const auto& c : cases) {
    settings.scope = c.scope;
    EXPECT_EQ(check_scope_of(d, settings), c.expected) << static_cast<int>(c.scope);
  }
}

TEST(CheckScope, SuppressionByAnnotations) {
  const check_scope_t checked = check_scope_t::checked, none = check_scope_t::not_checked,
                      partly = check_scope_t::without_missing;
  static const struct {
    const char* name;
    const char* arguments;
    bool on_enclosing;   // on the enclosing type, else on the method itself
    check_scope_t expected;
  } cases[] = {
      {"SuppressWarnings", "\"javadoc\"", false, none},
      {"SuppressWarnings", "\"doclint\"", false, none},
      {"SuppressWarnings", "\"ferrule\"", false, none},
      {"SuppressWarnings", "{\"unchecked\", \"javadoc\"}", false, none},
      {"SuppressWarnings", "value = {\"rawtypes\",\n \"doclint\"}", false, none},
      {"java.lang.SuppressWarnings", "\"javadoc\"", false, none},
      {"java .lang.SuppressWarnings", "\"javadoc\"", false, none},
      {"SuppressWarnings", "\"javadoc\"", true, none},
      {"SuppressWarnings", "\"doclint:missing\"", false, partly},
      {"SuppressWarnings", "{\"doclint:missing\", \"unused\"}", true, partly},
      {"SuppressWarnings", "{\"doclint:missing\", \"javadoc\"}", false, none},
      // Values that suppress nothing.
      {"SuppressWarnings", "\"unchecked\"", false, checked},
      {"SuppressWarnings", "\"Javadoc\"", false, checked},
      {"SuppressWarnings", "\"doclint:html\"", false, checked},
      {"SuppressWarnings", "\"javadoc \"", false, checked},
      {"SuppressWarnings", "/* \"javadoc\" */ \"unused\"", false, checked},
      {"SuppressWarnings", "'\"' + \"x\"", false, checked},
      {"SuppressWarnings", "", false, checked},
      {"com.acme.SuppressWarnings", "\"javadoc\"", false, checked},
      {"Suppress", "\"javadoc\"", false, checked},
      // @Generated on a type, of any package, skips it and its members;
      // on a method it is no suppression.
      {"Generated", "", true, none},
      {"javax.annotation.Generated", "\"x\"", true, none},
      {"javax.annotation.processing.Generated", "value = \"x\"", true, none},
      {"jakarta.annotation.Generated", "", true, none},
      {"Generated", "", false, checked},
      {"NotGenerated", "", true, checked},
  };
  check_settings_t settings;
  for (const auto& c : cases) {
    const annotation_t annotation{c.name, c.arguments};
    std::vector<enclosing_type_t> types = {{kind::class_type, "A", modifier_public, {}}};
    declaration_t d;
    d.kind = kind::method;
    d.modifiers = modifier_public;
    if (c.on_enclosing)
      types[0].annotations = {&annotation, 1};
    else
      d.annotations = {&annotation, 1};
    d.enclosing_types = types;
    EXPECT_EQ(check_scope_of(d, settings), c.expected)
        << "@" << c.name << "(" << c.arguments << ")" << (c.on_enclosing ? " on the type" : "");
  }
}

}  // namespace
