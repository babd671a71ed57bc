// The main every bench program shares: it runs the benchmarks the flags ask
// for and exits non-zero when any of them reported an error, so that a
// benchmark that cannot measure what it names fails the run.
#pragma once

namespace benchsupport {

// Called once the benchmarks have run, before the program ends: for what a
// program must tidy away (a large folder of its own).
void whenFinished(void (*tidy)());

// Asks for every benchmark measured at both `small` and `large` (its argument)
// to be shown, once all have run, as the ratio of its two times: large over
// small, from the medians when the runs were repeated.
void showGrowth(long small, long large);

}  // namespace benchsupport
