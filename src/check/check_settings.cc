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
