#include "check/check_settings.h"

#include <iterator>

const char* const default_texts[5] = {
    "FIX ME: missing javadoc",  // missing_javadoc_text
    "FIX ME: param",            // missing_param_text
    "FIX ME: return",           // missing_return_text
    "FIX ME: throws",           // missing_throws_text
    "FIX ME",                   // fixme_text
};

// ORDER visibility_t
const char* const visibility_names[4] = {"private", "package", "protected", "public"};
static_assert(std::size(visibility_names) == static_cast<size_t>(visibility_t::public_access) + 1,
              "visibility_names names every visibility");

bool visibility_named(std::string_view name, visibility_t* out) {
  for (size_t i = 0; i < std::size(visibility_names); ++i) {
    if (name == visibility_names[i]) {
      *out = static_cast<visibility_t>(i);
      return true;
    }
  }
  return false;
}

bool disabled_kinds_named(std::string_view list, uint32_t* out, std::string_view* unknown) {
  uint32_t kinds = 0;
  for (;;) {
    const size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    int found = -1;
    for (int k = 0; k < finding_kind_count && found < 0; ++k) {
      if (finding_id(static_cast<finding_kind_t>(k)) == item)
        found = k;
    }
    if (found < 0) {
      *unknown = item;
      return false;
    }
    kinds |= 1u << found;
    if (comma == std::string_view::npos)
      break;
    list.remove_prefix(comma + 1);
  }
  *out = kinds;
  return true;
}

std::string finding_id_choices() {
  std::string text;
  for (int k = 0; k < finding_kind_count; ++k) {
    if (k != 0)
      text += k + 1 == finding_kind_count ? " or " : ", ";
    text += finding_id(static_cast<finding_kind_t>(k));
  }
  return text;
}
