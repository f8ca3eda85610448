#ifndef FERRULE_DRIVER_BASELINE_FILE_H_
#define FERRULE_DRIVER_BASELINE_FILE_H_

#include <iosfwd>
#include <string>
#include <vector>

#include "check/baseline.h"
#include "driver/whole_file.h"
#include "output/rewrite_file.h"

// Reads the baseline FILE ("-baseline") into *file and *baseline, whose
// keys view the file's text: *file must outlive *baseline. True on
// success; else false after printing `cannot read baseline "FILE": reason`
// or `bad baseline line N in "FILE"` on `err`.
bool read_baseline(const std::string& name, whole_file_t* file, baseline_t* baseline,
                   std::ostream& err);

// Writes `keys`, sorted, one a line, to NAME.new and renames it to NAME
// ("-writebaseline"), through `ops`. True on success; else false after
// printing `cannot write baseline "NAME": reason` on `err`, NAME as it was
// and NAME.new removed.
bool write_baseline(const std::string& name, std::vector<std::string> keys, std::ostream& err,
                    const file_ops_t& ops = posix_file_ops());

#endif  // FERRULE_DRIVER_BASELINE_FILE_H_
