// The decision, made before any check of a declaration, whether it is
// checked at all. It reads only what the parser recorded on the
// declaration: its modifiers, its annotations and the types it is
// declared in (outermost first). The visibility follows javac's reading,
// which javadoc's -public/-protected and doclint's /protected use: the
// implicit "public" of interface members and enum constants and the
// implicit "private" of enum constructors count, and a declaration is as
// visible as the least visible of it and its enclosing types. An
// annotation's name is compared with white space around its "." dropped;
// the values of @SuppressWarnings are the string literals among its
// arguments, compared as written. Nothing here allocates. Tested by
// check/check_scope_test.cc and end to end by tests/e2e/cases/scope_*.case.

#include "check/check_scope.h"

#include <algorithm>
#include <string_view>

#include "scan/char_class.h"

namespace {

// What an annotation asks of the checks.
enum class suppression_t : uint8_t { none = 0, missing = 1, all = 2 };

// The visibility that a declaration of `kind` with `modifiers` has in the
// type `parent` (null at the top level).
visibility_t own_visibility(modifier_set_t modifiers, declaration_kind_t kind,
                            const enclosing_type_t* parent) {
  if ((modifiers & modifier_private) != 0)
    return visibility_t::private_access;
  if ((modifiers & modifier_public) != 0)
    return visibility_t::public_access;
  if ((modifiers & modifier_protected) != 0)
    return visibility_t::protected_access;
  if (kind == declaration_kind_t::enum_constant)
    return visibility_t::public_access;
  if (parent == nullptr)
    return visibility_t::package_access;
  if (parent->kind == declaration_kind_t::interface_type ||
      parent->kind == declaration_kind_t::annotation_type)
    return visibility_t::public_access;
  if (parent->kind == declaration_kind_t::enum_type && kind == declaration_kind_t::constructor)
    return visibility_t::private_access;
  return visibility_t::package_access;
}

// Whether `written`, an annotation's name as written, is `name` once its
// white space is dropped.
bool name_is(std::string_view written, std::string_view name) {
  size_t at = 0;
  for (char c : written) {
    if (is_space(c))
      continue;
    if (at == name.size() || name[at] != c)
      return false;
    ++at;
  }
  return at == name.size();
}

// Whether the last part of `written` (after its last ".") is `simple`.
bool simple_name_is(std::string_view written, std::string_view simple) {
  const size_t dot = written.rfind('.');
  return name_is(dot == std::string_view::npos ? written : written.substr(dot + 1), simple);
}

// Takes the next string literal of an annotation's arguments from *rest
// into *value (the text between its quotes, escapes as written),
// passing over comments and character literals; false when none is left.
bool consume_string_literal(std::string_view* rest, std::string_view* value) {
  std::string_view s = *rest;
  while (!s.empty()) {
    const char c = s[0];
    if (c == '/' && s.size() > 1 && s[1] == '*') {
      const size_t end = s.find("*/", 2);
      s = end == std::string_view::npos ? std::string_view() : s.substr(end + 2);
      continue;
    }
    if (c == '/' && s.size() > 1 && s[1] == '/') {
      const size_t end = s.find('\n');
      s = end == std::string_view::npos ? std::string_view() : s.substr(end + 1);
      continue;
    }
    if (c != '"' && c != '\'') {
      s.remove_prefix(1);
      continue;
    }
    size_t end = 1;
    while (end < s.size() && s[end] != c)
      end += s[end] == '\\' ? 2 : 1;
    end = std::min(end, s.size());
    if (c == '"') {
      *value = s.substr(1, end - 1);
      *rest = s.substr(std::min(end + 1, s.size()));
      return true;
    }
    s = s.substr(std::min(end + 1, s.size()));  // a character literal
  }
  *rest = s;
  return false;
}

suppression_t suppression_of(const annotation_t& annotation, bool on_type) {
  if (on_type && simple_name_is(annotation.name, "Generated"))
    return suppression_t::all;
  if (!name_is(annotation.name, "SuppressWarnings") &&
      !name_is(annotation.name, "java.lang.SuppressWarnings"))
    return suppression_t::none;
  suppression_t found = suppression_t::none;
  std::string_view rest = annotation.arguments;
  std::string_view value;
  while (consume_string_literal(&rest, &value)) {
    if (value == "javadoc" || value == "doclint" || value == "ferrule")
      return suppression_t::all;
    if (value == "doclint:missing")
      found = suppression_t::missing;
  }
  return found;
}

suppression_t strongest(suppression_t a, suppression_t b) { return a > b ? a : b; }

suppression_t suppression_of(std::span<const annotation_t> annotations, bool on_type) {
  suppression_t found = suppression_t::none;
  for (const annotation_t& annotation : annotations)
    found = strongest(found, suppression_of(annotation, on_type));
  return found;
}

}  // namespace

visibility_t effective_visibility(const declaration_t& declaration) {
  const std::span<const enclosing_type_t> types = declaration.enclosing_types;
  visibility_t least = own_visibility(declaration.modifiers, declaration.kind,
                                      types.empty() ? nullptr : &types.back());
  for (size_t i = 0; i < types.size(); ++i) {
    const visibility_t own =
        own_visibility(types[i].modifiers, types[i].kind, i == 0 ? nullptr : &types[i - 1]);
    least = std::min(least, own);
  }
  return least;
}

check_scope_t check_scope_of(const declaration_t& declaration, const check_settings_t& settings) {
  if (settings.scope != visibility_t::private_access &&
      effective_visibility(declaration) < settings.scope)
    return check_scope_t::not_checked;
  suppression_t found = suppression_of(declaration.annotations, is_type(declaration.kind));
  for (const enclosing_type_t& type : declaration.enclosing_types)
    found = strongest(found, suppression_of(type.annotations, /*on_type=*/true));
  switch (found) {
    case suppression_t::all:
      return check_scope_t::not_checked;
    case suppression_t::missing:
      return check_scope_t::without_missing;
    case suppression_t::none:
      break;
  }
  return check_scope_t::checked;
}
