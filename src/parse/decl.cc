// The registry of declaration records: records are made freely by the
// parser actions and deleted together at the end of a file's pass.
// Tested by parse/decl_test.cc.

#include "parse/decl.h"

std::vector<decl_t*> decl_registry;

decl_t::decl_t() { register_decl(this); }

decl_t::~decl_t() = default;

void register_decl(decl_t* decl) { decl_registry.push_back(decl); }

void free_all_decls() {
  for (decl_t* decl : decl_registry)
    delete decl;
  decl_registry.clear();
}
