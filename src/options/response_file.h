#ifndef FERRULE_OPTIONS_RESPONSE_FILE_H_
#define FERRULE_OPTIONS_RESPONSE_FILE_H_

struct program_options_t;

// Reads the response file at `path` into `options`. Returns true when the
// whole file was read without error; otherwise the messages, ending with
// "error in response file: PATH", were printed on standard error.
bool process_response_file(const char* path, program_options_t* options);

#endif  // FERRULE_OPTIONS_RESPONSE_FILE_H_
