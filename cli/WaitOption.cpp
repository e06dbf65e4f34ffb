// The --wait option of the commands that read or change a dataset.
#include "Commands.h"

#include "Session.h"

void AddWaitOption(CLI::App* command, double& seconds) {
  seconds = kDefaultLockWaitSeconds;
  command
      ->add_option("--wait", seconds,
                   "Seconds to wait for a dataset that another process is changing before giving up (default 300)")
      ->check(CLI::NonNegativeNumber);
}
