#ifndef FERRULE_CHECK_CHECK_SETTINGS_H_
#define FERRULE_CHECK_CHECK_SETTINGS_H_

#include <cstdint>
#include <string>

// The five default texts, in this order: missing javadoc, parameter,
// return, throws, search text.
extern const char* const default_texts[5];

// How a rewrite writes the comments it changes.
enum class comment_layout_t : uint8_t {
  fixed,  // every checked comment written anew in one fixed layout
  keep,   // only what a finding asks for changes, in the comment's own style
};

// What the checks of every file read. The driver builds it once after all
// options are read; the passes only read it.
struct check_settings_t {
  std::string missing_javadoc_text = default_texts[0];  // "-missingjavadoc"
  std::string missing_param_text = default_texts[1];    // "-missingparam"
  std::string missing_return_text = default_texts[2];   // "-missingreturn"
  std::string missing_throws_text = default_texts[3];   // "-missingthrows"
  std::string fixme_text = default_texts[4];            // "-fixme"
  bool check_fixme = false;                             // "-checkfixme"
  bool check_only = false;                              // "-checkonly"
  // Java 5 and later ("-source 5" and up): today's javadoc tags are standard.
  bool modern_java = false;
  comment_layout_t layout = comment_layout_t::fixed;   // "-layout"
};

#endif  // FERRULE_CHECK_CHECK_SETTINGS_H_
