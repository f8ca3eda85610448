#ifndef FERRULE_CHECK_TAG_CHECKS_H_
#define FERRULE_CHECK_TAG_CHECKS_H_

#include <span>
#include <string_view>
#include <vector>

#include "check/check_settings.h"
#include "check/declaration_check.h"
#include "check/finding.h"
#include "javadoc/javadoc.h"

// The comparisons of a method or constructor with its parsed comment and
// the fills of a new comment. Each comparison appends one finding per
// mismatch to *findings (kind and detail only; the caller names the
// declaration and the position) and returns how many it appended, and
// leaves behind the entries the writer puts into the rewritten comment.
// With `inherited` (the declaration inherits its documentation: an
// @Override method, or a comment holding {@inheritDoc}) a missing tag is
// neither reported nor added; tags that name nothing still are reported.
// A kind named by "-disable" (settings.disabled_kinds) is not reported,
// and its repair is not made: a missing tag is not added (nor filled into
// a new comment), a @param that names nothing and the @return of a void
// method are kept as written. check_params takes a null `out` when no one
// writes the entries: it then only reports.

// The @param entries check_params leaves for a comment written anew: per
// parameter the tag that documents it or, without one, the missing text
// (unless that is not written); then the tags kept after the parameters.
// It views the parameters, the tags and the settings, which outlive it,
// and holds a word per parameter at most.
class param_writes_t final : public param_entries_t {
 public:
  void each(visitor_t visit, void* context) const override;

 private:
  friend int check_params(std::span<const parameter_t> params, const named_tag_set& tags,
                          const check_settings_t& settings, param_writes_t* out,
                          finding_list_t* findings, bool inherited);

  std::span<const parameter_t> params_;
  std::string_view missing_text_;
  bool writes_missing_ = false;
  // Per parameter its tag or null; empty when there are no tags.
  std::vector<const javadoc_named_tag_t*> tags_;
  std::vector<const javadoc_named_tag_t*> kept_;  // after the parameters
};

int check_params(std::span<const parameter_t> params, const named_tag_set& tags,
                 const check_settings_t& settings, param_writes_t* out,
                 finding_list_t* findings, bool inherited = false);
int check_throws(bool has_throws, std::span<const std::string_view> throws,
                 const named_tag_set& tags, const check_settings_t& settings,
                 named_tag_set* out, finding_list_t* findings, bool inherited = false);
int check_return(std::string_view return_type, const javadoc_tag_t& tag,
                 const check_settings_t& settings, javadoc_tag_t* out,
                 finding_list_t* findings, bool inherited = false);

void fill_params(std::span<const parameter_t> params, const check_settings_t& settings,
                 param_write_map* out);
void fill_throws(std::span<const std::string_view> throws, const check_settings_t& settings,
                 named_tag_set* out);
void fill_return(std::string_view return_type, const check_settings_t& settings,
                 javadoc_tag_t* out);

#endif  // FERRULE_CHECK_TAG_CHECKS_H_
