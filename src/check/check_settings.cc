#include "check/check_settings.h"

const char* const default_texts[5] = {
    "FIX ME: missing javadoc",  // missing_javadoc_text
    "FIX ME: param",            // missing_param_text
    "FIX ME: return",           // missing_return_text
    "FIX ME: throws",           // missing_throws_text
    "FIX ME",                   // fixme_text
};
