// The help and version texts; the README's options table in short, kept
// beside it by hand. Tested end to end (tests/e2e/cases/usage.case).

#include "driver/help_text.h"

#ifndef FERRULE_VERSION
#error "FERRULE_VERSION comes from CMakeLists.txt"
#endif

const char* const help_text =
    "usage: ferrule [options] [-f FILE] [-dir DIR] [options] [@RESPONSE_FILE]\n"
    "\n"
    "options:\n"
    "  -f FILE               a Java source file to check; repeatable\n"
    "  -dir DIR              every .java file below DIR; repeatable\n"
    "  -checkonly            only report, never rewrite a file\n"
    "  -diff                 print the rewrite as a unified diff, rewrite nothing\n"
    "  -failonfindings       exit 1 when there were findings (with -diff: changes)\n"
    "  -keeplineends         rewrite a file that begins with CR LF with CR LF\n"
    "  -missingjavadoc TEXT  description of a new comment\n"
    "  -missingparam TEXT    text of an added @param tag\n"
    "  -missingreturn TEXT   text of an added @return tag\n"
    "  -missingthrows TEXT   text of an added @throws tag\n"
    "  -fixme TEXT           the text that -checkfixme counts (FIX ME)\n"
    "  -checkfixme           report how often the search text occurs in a comment\n"
    "  -layout NAME          fixed (default) or keep: how the rewrite writes comments\n"
    "  -source RELEASE       Java release: 1.1 to 1.4 (default 1.4), 5, 1.5 to 1.8\n"
    "                        or 6 to 25\n"
    "  -format NAME          report: text (default), gnu, checkstyle or sarif\n"
    "  -j N                  up to N files at the same time; 0: one per processor\n"
    "  -scope LEVEL          check only declarations of LEVEL and higher: public,\n"
    "                        protected, package or private (default)\n"
    "  -disable KIND[,KIND]  findings of these kinds are not reported or acted on\n"
    "  -baseline FILE        the findings FILE lists are not reported or acted on\n"
    "  -writebaseline FILE   write the keys of the run's findings to FILE, sorted\n"
    "  -changes FILE         check only the declarations a unified diff changes;\n"
    "                        - reads standard input\n"
    "  @FILE                 read further options from a response file\n"
    "  --help, -help         print this text\n"
    "  --version, -version   print the version\n"
    "\n"
    "exit codes:\n"
    "  0  no file failed (findings do not count, unless -failonfindings)\n"
    "  1  -failonfindings: no file failed, and there were findings\n"
    "  2  an error in the options, a response file, a baseline or the changes, or\n"
    "     no input file\n"
    "  4  a file failed (not read, not parsed or not rewritten), or the report\n"
    "     or the baseline could not be written\n"
    "  5  no arguments: the usage text was printed\n";

const char* const version_line = "ferrule " FERRULE_VERSION "\n";

const char* const help_hint = "Run \"ferrule --help\" for all options.\n";

bool asks_for_help(std::string_view argument) {
  return argument == "--help" || argument == "-help";
}

bool asks_for_version(std::string_view argument) {
  return argument == "--version" || argument == "-version";
}
