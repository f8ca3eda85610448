// The comparisons of a method or constructor with its parsed comment, and
// the fills of a new comment. Each comparison writes one report line per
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
// written, since they may document unchecked exceptions. Tested by
// check/tag_checks_test.cc.

#include "parse/java_parser.h"

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

const char* const void_type = "void";

// The return type compares with "void" as a whole, case-sensitive text;
// a missing one (never made by the parser) counts as void.
bool is_void(const name_t* return_type) {
  return return_type == nullptr || return_type->text() == void_type;
}

size_t count_of(const param_list_t* params) {
  return params == nullptr ? 0 : params->size();
}

size_t count_of(const name_list_t* names) {
  return names == nullptr ? 0 : names->size();
}

bool is_qualified(std::string_view name) { return name.find('.') != std::string_view::npos; }

// The part of a class name after its last ".".
std::string_view simple_part(std::string_view name) {
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

}  // namespace

int java_parser_t::check_params(const param_list_t* params,
                                const named_tag_set& tags,
                                param_write_map* out, std::ostream& report) {
  named_tag_set seen;  // parameter names, for the tags that name nothing
  int findings = 0;
  size_t n = count_of(params);
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = params->at(i)->name()->text();
    javadoc_named_tag_t entry("param", name);
    auto found = tags.find(entry);
    if (found == tags.end()) {
      ++findings;
      entry.set_text(*missing_param_text);
      report << '\t' << name << ": parameter not defined in javadoc\n";
    } else {
      entry.set_text(found->text());
    }
    seen.insert(entry);
    out->insert_or_assign(static_cast<int32_t>(i), std::move(entry));
  }
  for (const javadoc_named_tag_t& tag : tags) {
    if (seen.count(tag) != 0)
      continue;
    ++findings;
    report << '\t' << tag.key()
           << ": parameter defined in javadoc but not exists in Java\n";
  }
  return findings;
}

int java_parser_t::check_throws(const name_list_t* throws_list,
                                const named_tag_set& tags, named_tag_set* out,
                                std::ostream& report) {
  const size_t n = count_of(throws_list);
  // The tag that serves each clause entry, or null. Exact matches come
  // first, then the simple-name matches among the tags still free; a name
  // that the clause repeats shares the result of its first occurrence.
  std::vector<const javadoc_named_tag_t*> served(n, nullptr);
  std::vector<size_t> first(n);
  std::set<const javadoc_named_tag_t*> used;
  std::map<std::string_view, size_t> first_of;
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = throws_list->at(i)->text();
    first[i] = first_of.try_emplace(name, i).first->second;
    if (first[i] != i)
      continue;
    auto found = tags.find(javadoc_named_tag_t("throws", name));
    if (found != tags.end()) {
      served[i] = &*found;
      used.insert(served[i]);
    }
  }
  if (used.size() < tags.size()) {
    // Qualified tag keys by their simple part, in key order.
    std::multimap<std::string_view, const javadoc_named_tag_t*> qualified_tags;
    for (const javadoc_named_tag_t& tag : tags) {
      if (used.count(&tag) == 0 && is_qualified(tag.key()))
        qualified_tags.emplace(simple_part(tag.key()), &tag);
    }
    for (size_t i = 0; i < n; ++i) {
      if (first[i] != i || served[i] != nullptr)
        continue;
      const std::string& name = throws_list->at(i)->text();
      const javadoc_named_tag_t* match = nullptr;
      if (is_qualified(name)) {
        auto found = tags.find(javadoc_named_tag_t("throws", std::string(simple_part(name))));
        if (found != tags.end() && used.count(&*found) == 0)
          match = &*found;
      } else {
        auto [from, to] = qualified_tags.equal_range(name);
        for (; from != to && match == nullptr; ++from) {
          if (used.count(from->second) == 0)
            match = from->second;
        }
      }
      if (match != nullptr) {
        served[i] = match;
        used.insert(match);
      }
    }
  }

  int findings = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = throws_list->at(i)->text();
    javadoc_named_tag_t entry("throws", name);
    const javadoc_named_tag_t* tag = served[first[i]];
    if (tag == nullptr) {
      // Reported at each occurrence, even when the clause repeats it.
      ++findings;
      entry.set_text(*missing_throws_text);
      report << '\t' << name << ": throws not defined in javadoc\n";
    } else {
      entry.set_text(tag->text());
    }
    out->insert(std::move(entry));  // a repeated name keeps the first entry
  }
  // A tag that serves no clause entry may document an unchecked exception:
  // it is reported and kept as written.
  for (const javadoc_named_tag_t& tag : tags) {
    if (used.count(&tag) != 0)
      continue;
    ++findings;
    report << '\t' << tag.key()
           << ": throws defined in javadoc but not exists in Java\n";
    out->insert(tag);
  }
  return findings;
}

int java_parser_t::check_return(const name_t* return_type,
                                const javadoc_tag_t& tag, javadoc_tag_t* out,
                                std::ostream& report) {
  bool has_tag = !tag.name().empty();
  if (!is_void(return_type)) {
    if (has_tag) {
      *out = tag;
      return 0;
    }
    report << "\tjavadoc not define return value\n";
    fill_return(return_type, out);
    return 1;
  }
  if (has_tag) {
    report << "\tjavadoc defined return value for void-method\n";
    return 1;
  }
  return 0;
}

void java_parser_t::fill_params(const param_list_t* params, param_write_map* out) {
  size_t n = count_of(params);
  for (size_t i = 0; i < n; ++i) {
    javadoc_named_tag_t entry("param", params->at(i)->name()->text());
    entry.set_text(*missing_param_text);
    out->insert_or_assign(static_cast<int32_t>(i), std::move(entry));
  }
}

void java_parser_t::fill_throws(const name_list_t* throws_list, named_tag_set* out) {
  size_t n = count_of(throws_list);
  for (size_t i = 0; i < n; ++i) {
    javadoc_named_tag_t entry("throws", throws_list->at(i)->text());
    entry.set_text(*missing_throws_text);
    out->insert(std::move(entry));
  }
}

void java_parser_t::fill_return(const name_t* return_type, javadoc_tag_t* out) {
  if (is_void(return_type))
    return;
  *out = javadoc_tag_t("return");
  out->set_text(*missing_return_text);
}
