#ifndef FERRULE_CHECK_CHECK_SCOPE_H_
#define FERRULE_CHECK_CHECK_SCOPE_H_

#include <cstdint>

#include "check/check_settings.h"
#include "check/declaration_check.h"

// How far a declaration is checked.
enum class check_scope_t : uint8_t {
  checked = 0,          // as usual
  // @SuppressWarnings("doclint:missing") on it or on a type it is declared
  // in: a missing comment, @param, @return or @throws is neither reported
  // nor added, as for a declaration that inherits its documentation.
  without_missing = 1,
  // Below "-scope", suppressed, or in a generated type: no finding and no
  // edit, so that its comment stays exactly as written.
  not_checked = 2,
};

// The declaration's effective visibility: the lesser of its own and that
// of every type it is declared in. Its own is the one its modifiers name;
// without one, a member of an interface or an annotation type is public,
// an enum constant is public (it has its type's visibility), an enum's
// constructor is private, and anything else is package-private.
visibility_t effective_visibility(const declaration_t& declaration);

// Whether and how `declaration` is checked under `settings`: not checked
// when its effective visibility is below settings.scope, when it or a
// type it is declared in is annotated @SuppressWarnings (or
// @java.lang.SuppressWarnings) with the value "javadoc", "doclint" or
// "ferrule", in a single string or an array, or when a type it is or is
// declared in is annotated @Generated of any package; else without the
// missing kinds when one of them has @SuppressWarnings("doclint:missing").
check_scope_t check_scope_of(const declaration_t& declaration, const check_settings_t& settings);

#endif  // FERRULE_CHECK_CHECK_SCOPE_H_
