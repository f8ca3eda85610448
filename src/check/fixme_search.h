#ifndef FERRULE_CHECK_FIXME_SEARCH_H_
#define FERRULE_CHECK_FIXME_SEARCH_H_

#include <cstdint>
#include <string_view>

// The number of times `needle` occurs in `text`, found left to right by
// exact byte comparison, never overlapping. An empty needle occurs nowhere.
uint32_t count_occurrences(std::string_view text, std::string_view needle);

#endif  // FERRULE_CHECK_FIXME_SEARCH_H_
