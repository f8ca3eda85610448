// The comparisons of a method or constructor with its parsed comment, and
// the fills of a new comment. Each comparison adds one finding per
// mismatch and leaves behind exactly the entries the writer puts into the
// rewritten comment: one @param entry per parameter (in parameter order,
// repeated names included), one @throws entry per distinct exception of
// the throws clause (in key order), and the @return entry that suits the
// return type. Entries made for the declaration are named "param", "throws"
// and "return", whatever the comment's tag was called. A @throws or
// @exception tag matches a clause name when the two are equal, or when
// exactly one of them is qualified and their simple names are equal; each
// tag serves one clause name. Tags that match nothing are reported; those
// of @param get no entry, those of @throws and @exception are kept as
// written, since they may document unchecked exceptions (in the modern
// grammar those that name one of the platform's are not reported,
// check/unchecked_exceptions.h). Tested by check/tag_checks_test.cc.

#include "check/tag_checks.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/unchecked_exceptions.h"
#include "scan/char_class.h"

namespace {

const char* const void_type = "void";

// The return type compares with "void" as a whole, case-sensitive text.
bool is_void(std::string_view return_type) { return return_type == void_type; }

bool is_qualified(std::string_view name) { return name.find('.') != std::string_view::npos; }

// The part of a class name after its last ".".
std::string_view simple_part(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

// `count` values, each `value` at first: in the object itself when they
// are few (a throws clause, a comment's @throws tags), else on the heap.
template <typename T>
class short_list_t {
 public:
  short_list_t(size_t count, T value) : count_(count) {
    if (count > local_.size())
      heap_.assign(count, value);
    else
      std::fill_n(local_.begin(), count, value);
  }
  short_list_t(const short_list_t&) = delete;
  short_list_t& operator=(const short_list_t&) = delete;

  T* begin() { return count_ > local_.size() ? heap_.data() : local_.data(); }
  T* end() { return begin() + count_; }
  T& operator[](size_t i) { return begin()[i]; }

 private:
  static constexpr size_t local_count = 16;
  size_t count_;
  std::array<T, local_count> local_{};
  std::vector<T> heap_;
};

void add(finding_list_t* findings, finding_kind_t kind, std::string_view detail) {
  finding_t& f = findings->emplace_back();
  f.kind = kind;
  f.detail = detail;
}

// The tag of `name` among `tags` when one of the two spells it with a
// Unicode escape and the other does not, or the same with other escapes;
// tags.end() when none does.
named_tag_set::const_iterator find_escaped(const named_tag_set& tags, std::string_view name) {
  const bool escaped = name.find('\\') != std::string_view::npos;
  for (auto it = tags.begin(); it != tags.end(); ++it) {
    const std::string_view key = it->key();
    if ((escaped || key.find('\\') != std::string_view::npos) && spelled_alike(name, key))
      return it;
  }
  return tags.end();
}

}  // namespace

void param_writes_t::each(visitor_t visit, void* context) const {
  for (size_t i = 0; i < params_.size(); ++i) {
    const javadoc_named_tag_t* tag = tags_.empty() ? nullptr : tags_[i];
    const auto position = static_cast<int32_t>(i);
    if (tag != nullptr)
      visit(param_entry(position, *tag), context);
    else if (writes_missing_)
      visit({position, false, params_[i].name, missing_text_}, context);
  }
  for (size_t j = 0; j < kept_.size(); ++j)
    visit(param_entry(static_cast<int32_t>(params_.size() + j), *kept_[j]), context);
}

int check_params(std::span<const parameter_t> params, const named_tag_set& tags,
                 const check_settings_t& settings, param_writes_t* out,
                 finding_list_t* findings, bool inherited) {
  // Room for every finding at once: a declaration of many parameters or
  // tags does not copy its findings as they grow.
  findings->reserve(findings->size() + params.size() + tags.size());
  if (out != nullptr) {
    // A parameter without a tag is written with the missing text, unless
    // its documentation is inherited or "-disable" leaves it out.
    out->params_ = params;
    out->missing_text_ = settings.missing_param_text;
    out->writes_missing_ =
        !inherited && !is_disabled(settings, finding_kind_t::param_not_documented);
    out->tags_.clear();
    out->kept_.clear();
    if (!tags.empty())
      out->tags_.assign(params.size(), nullptr);
  }
  // The keys the parameters take, for the tags that name nothing.
  std::vector<std::string_view> keys;
  keys.reserve(tags.empty() ? 0 : params.size());
  int count = 0;
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string_view name = params[i].name;
    std::string_view key = name;
    auto found = tags.find(javadoc_named_tag_t("param", name));
    if (found == tags.end()) {
      // Written with other escapes: the tag keeps its spelling.
      found = find_escaped(tags, name);
      if (found != tags.end())
        key = found->key();
    }
    if (!tags.empty())
      keys.push_back(key);
    if (found == tags.end() &&
        (inherited || is_disabled(settings, finding_kind_t::param_not_documented)))
      continue;
    if (found == tags.end()) {
      ++count;
      add(findings, finding_kind_t::param_not_documented, name);
    }
    if (out != nullptr && found != tags.end())
      out->tags_[i] = &*found;
  }
  if (tags.empty())
    return count;
  std::sort(keys.begin(), keys.end());
  for (const javadoc_named_tag_t& tag : tags) {
    if (std::binary_search(keys.begin(), keys.end(), std::string_view(tag.key())))
      continue;
    if (is_disabled(settings, finding_kind_t::param_not_in_code)) {
      if (out != nullptr)
        out->kept_.push_back(&tag);  // kept after the parameters' tags
      continue;
    }
    ++count;
    add(findings, finding_kind_t::param_not_in_code, tag.key());
  }
  return count;
}

int check_throws(bool has_throws, std::span<const std::string_view> throws,
                 const named_tag_set& tags, const check_settings_t& settings,
                 named_tag_set* out, finding_list_t* findings, bool inherited) {
  const size_t n = has_throws ? throws.size() : 0;
  // The tag that serves each clause entry, or null. Exact matches come
  // first, then the simple-name matches among the tags still free; a name
  // that the clause repeats shares the result of its first occurrence.
  short_list_t<const javadoc_named_tag_t*> served(n, nullptr);
  short_list_t<uint32_t> first(n, 0);
  if (n != 0) {
    // The first occurrence of each name: through the places in name order.
    short_list_t<uint32_t> order(n, 0);
    for (size_t i = 0; i < n; ++i)
      order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(), [&throws](uint32_t a, uint32_t b) {
      const int order_of_names = throws[a].compare(throws[b]);
      return order_of_names < 0 || (order_of_names == 0 && a < b);
    });
    for (size_t k = 0; k < n; ++k)
      first[order[k]] = k != 0 && throws[order[k - 1]] == throws[order[k]] ? first[order[k - 1]]
                                                                            : order[k];
  }
  // Which tags serve an entry, by their place in the set.
  short_list_t<char> used(tags.size(), 0);
  size_t used_count = 0;
  const auto place = [&tags](const javadoc_named_tag_t* tag) {
    return static_cast<size_t>(tag - &*tags.begin());
  };
  const auto use = [&](const javadoc_named_tag_t* tag) {
    used[place(tag)] = 1;
    ++used_count;
  };
  for (size_t i = 0; i < n; ++i) {
    if (first[i] != i)
      continue;
    auto found = tags.find(javadoc_named_tag_t("throws", throws[i]));
    if (found != tags.end()) {
      served[i] = &*found;
      use(served[i]);
    }
  }
  if (used_count < tags.size()) {
    // Qualified tag keys by their simple part, in key order.
    std::multimap<std::string_view, const javadoc_named_tag_t*> qualified_tags;
    for (const javadoc_named_tag_t& tag : tags) {
      if (used[place(&tag)] == 0 && is_qualified(tag.key()))
        qualified_tags.emplace(simple_part(tag.key()), &tag);
    }
    for (size_t i = 0; i < n; ++i) {
      if (first[i] != i || served[i] != nullptr)
        continue;
      const std::string_view name = throws[i];
      const javadoc_named_tag_t* match = nullptr;
      if (is_qualified(name)) {
        auto found = tags.find(javadoc_named_tag_t("throws", simple_part(name)));
        if (found != tags.end() && used[place(&*found)] == 0)
          match = &*found;
      } else {
        auto [from, to] = qualified_tags.equal_range(name);
        for (; from != to && match == nullptr; ++from) {
          if (used[place(from->second)] == 0)
            match = from->second;
        }
      }
      if (match != nullptr) {
        served[i] = match;
        use(match);
      }
    }
  }

  int count = 0;
  out->reserve(out->size() + n + tags.size() - used_count);
  for (size_t i = 0; i < n; ++i) {
    javadoc_named_tag_t entry("throws", throws[i]);
    const javadoc_named_tag_t* tag = served[first[i]];
    if (tag == nullptr &&
        (inherited || is_disabled(settings, finding_kind_t::throws_not_documented)))
      continue;
    if (tag == nullptr) {
      // Reported at each occurrence, even when the clause repeats it.
      ++count;
      entry.set_text(settings.missing_throws_text);
      add(findings, finding_kind_t::throws_not_documented, throws[i]);
    } else {
      entry.set_text(tag->text());
      entry.set_joined(tag->joined());
    }
    out->insert(std::move(entry));  // a repeated name keeps the first entry
  }
  // A tag that serves no clause entry may document an unchecked exception:
  // it is kept as written, and reported unless, in the modern grammar, it
  // names one of the platform's (check/unchecked_exceptions.h).
  for (const javadoc_named_tag_t& tag : tags) {
    if (used[place(&tag)] != 0)
      continue;
    out->insert(tag);
    if (is_disabled(settings, finding_kind_t::throws_not_in_code) ||
        (settings.modern_java && names_unchecked_exception(tag.key())))
      continue;
    ++count;
    add(findings, finding_kind_t::throws_not_in_code, tag.key());
  }
  return count;
}

int check_return(std::string_view return_type, const javadoc_tag_t& tag,
                 const check_settings_t& settings, javadoc_tag_t* out,
                 finding_list_t* findings, bool inherited) {
  bool has_tag = !tag.name().empty();
  if (!is_void(return_type)) {
    if (has_tag) {
      *out = tag;
      return 0;
    }
    if (inherited || is_disabled(settings, finding_kind_t::return_not_documented))
      return 0;
    add(findings, finding_kind_t::return_not_documented, {});
    fill_return(return_type, settings, out);
    return 1;
  }
  if (has_tag && is_disabled(settings, finding_kind_t::return_for_void)) {
    *out = tag;  // not acted on: kept as written
    return 0;
  }
  if (has_tag) {
    add(findings, finding_kind_t::return_for_void, {});
    return 1;
  }
  return 0;
}

void fill_params(std::span<const parameter_t> params, const check_settings_t& settings,
                 param_write_map* out) {
  if (is_disabled(settings, finding_kind_t::param_not_documented))
    return;
  out->reserve(out->size() + params.size());
  for (size_t i = 0; i < params.size(); ++i)
    out->push_back({static_cast<int32_t>(i), false, params[i].name, settings.missing_param_text});
}

void fill_throws(std::span<const std::string_view> throws, const check_settings_t& settings,
                 named_tag_set* out) {
  if (is_disabled(settings, finding_kind_t::throws_not_documented))
    return;
  for (std::string_view name : throws) {
    javadoc_named_tag_t entry("throws", name);
    entry.set_text(settings.missing_throws_text);
    out->insert(std::move(entry));
  }
}

void fill_return(std::string_view return_type, const check_settings_t& settings,
                 javadoc_tag_t* out) {
  if (is_void(return_type) || is_disabled(settings, finding_kind_t::return_not_documented))
    return;
  *out = javadoc_tag_t("return");
  out->set_text(settings.missing_return_text);
}
