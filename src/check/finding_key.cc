// The stable key of a finding: what it is about, by name rather than by
// line, so that it survives moved lines and edits of other declarations.
// The path is built once per declaration with findings (into a string the
// caller reuses), the key from it per finding. Tested by
// check/finding_key_test.cc and end to end (tests/e2e/cases/baseline.case).

#include "check/finding_key.h"

#include "check/declaration_check.h"

namespace {

// Appends `type` as written, without generics ("<...>", nested), type
// annotations ("@Name" and its parenthesised arguments) and white space.
void append_plain_type(std::string_view type, std::string* out) {
  int angles = 0;
  for (size_t i = 0; i < type.size(); ++i) {
    const char c = type[i];
    if (c == '<') {
      ++angles;
    } else if (c == '>') {
      angles -= angles > 0 ? 1 : 0;
    } else if (angles > 0 || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      // inside generics, or white space
    } else if (c == '@') {
      // "@" Name ["(" ... ")"]: the name's letters, digits, "_", "$", "."
      ++i;
      while (i < type.size() && type[i] != '(' && type[i] != ' ' && type[i] != '\t' &&
             type[i] != '\n' && type[i] != '\r' && type[i] != '\f')
        ++i;
      while (i < type.size() && (type[i] == ' ' || type[i] == '\t' || type[i] == '\n' ||
                                 type[i] == '\r' || type[i] == '\f'))
        ++i;
      if (i < type.size() && type[i] == '(') {
        // To the matching ")", past string and character literals.
        int depth = 0;
        for (; i < type.size(); ++i) {
          const char d = type[i];
          if (d == '"' || d == '\'') {
            while (++i < type.size() && type[i] != d)
              i += type[i] == '\\' ? 1 : 0;
            continue;
          }
          depth += d == '(' ? 1 : d == ')' ? -1 : 0;
          if (depth == 0)
            break;
        }
      } else {
        --i;  // the byte after the name is read again
      }
    } else {
      out->push_back(c);
    }
  }
}

void append_escaped(std::string_view text, std::string* out) {
  // Most texts hold nothing to escape: one pass to see, one append.
  bool plain = true;
  for (char c : text)
    plain = plain && c != '\\' && c != '\t' && c != '\n' && c != '\r';
  if (plain) {
    out->append(text);
    return;
  }
  for (char c : text) {
    switch (c) {
      case '\\': out->append("\\\\"); break;
      case '\t': out->append("\\t"); break;
      case '\n': out->append("\\n"); break;
      case '\r': out->append("\\r"); break;
      default: out->push_back(c); break;
    }
  }
}

}  // namespace

void append_declaration_path(const declaration_t& decl, std::string* out) {
  for (size_t i = 0; i < decl.enclosing_types.size(); ++i) {
    if (i != 0)
      out->push_back('.');
    out->append(decl.enclosing_types[i].name);
  }
  if (!decl.enclosing_types.empty())
    out->push_back(is_type(decl.kind) ? '.' : '#');
  out->append(decl.name);
  if (decl.kind != declaration_kind_t::method && decl.kind != declaration_kind_t::constructor)
    return;
  out->push_back('(');
  bool first = true;
  for (const parameter_t& p : decl.params) {
    if (!p.name.empty() && p.name[0] == '<')
      continue;  // a type parameter
    if (!first)
      out->push_back(',');
    first = false;
    append_plain_type(p.type, out);
  }
  out->push_back(')');
}

void append_finding_key(std::string_view file, const finding_t& finding, std::string* out) {
  append_escaped(file, out);
  out->push_back('\t');
  append_key_rest(finding, out);
}

void append_key_rest(const finding_t& finding, std::string* out) {
  append_escaped(finding.path, out);
  out->push_back('\t');
  out->append(finding_id(finding.kind));
  out->push_back('\t');
  if (finding.kind == finding_kind_t::tag_repeated) {
    append_escaped(finding.tag, out);
    out->push_back(' ');
  }
  append_escaped(finding.detail, out);
}

std::string finding_key(std::string_view file, const finding_t& finding) {
  std::string out;
  append_finding_key(file, finding, &out);
  return out;
}

bool is_finding_key(std::string_view line) {
  // Three tabs cut the four fields; a backslash must begin an escape, and
  // a line feed or carriage return is no part of a key.
  size_t tabs[3];
  size_t from = 0;
  for (size_t& tab : tabs) {
    tab = line.find('\t', from);
    if (tab == std::string_view::npos)
      return false;
    from = tab + 1;
  }
  if (line.find('\t', from) != std::string_view::npos || tabs[0] == 0 || tabs[1] == tabs[0] + 1)
    return false;
  if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos)
    return false;
  for (size_t i = line.find('\\'); i != std::string_view::npos; i = line.find('\\', i + 2)) {
    if (i + 1 == line.size())
      return false;
    const char e = line[i + 1];
    if (e != '\\' && e != 't' && e != 'n' && e != 'r')
      return false;
  }
  const std::string_view kind = line.substr(tabs[1] + 1, tabs[2] - tabs[1] - 1);
  for (int k = 0; k < finding_kind_count; ++k) {
    if (finding_id(static_cast<finding_kind_t>(k)) == kind)
      return true;
  }
  return false;
}
