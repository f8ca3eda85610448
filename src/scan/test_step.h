#ifndef FERRULE_SCAN_TEST_STEP_H_
#define FERRULE_SCAN_TEST_STEP_H_

// The test seam of the steps of a pass: with the environment variable
// `variable` set to a directory, the step `step` first creates
// STEP.reached there and then waits until STEP.go exists (at most a
// minute), so that a test can hold a pass at that step while it runs
// another pass or changes the file. Without the variable it returns at
// once. Nothing but tests sets these variables.
void wait_at_test_step(const char* variable, const char* step);

#endif  // FERRULE_SCAN_TEST_STEP_H_
