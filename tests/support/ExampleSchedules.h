// Verified schedules of the example instances 1 to 4 (examples/results.csv:
// instances/j301_1.sm, j305_3.sm, j3013_2.sm, j3025_1.sm), and result rows
// made of them: the schedule with the end activity put off by delay is a
// longer schedule, still valid.
#ifndef ORVANEL_EXAMPLESCHEDULES_H
#define ORVANEL_EXAMPLESCHEDULES_H

#include <string>

const char* const kExampleSchedules[] = {
    "0;8;0;0;10;31;8;4;6;6;16;13;4;15;16;13;23;10;13;25;29;29;36;38;32;25;15;32;18;41;35;",
    "0;0;10;17;29;14;46;29;56;10;41;23;28;28;37;10;37;14;59;59;41;56;65;69;45;37;65;47;72;82;73;",
    "0;9;0;0;14;6;17;4;17;13;23;14;49;44;30;19;21;27;35;21;36;39;45;33;41;41;54;56;63;63;65;",
    "0;0;9;19;16;32;58;9;29;42;19;28;19;46;66;49;36;42;26;49;56;58;62;67;74;77;77;86;90;89;90;"};
const int kExampleMakespans[] = {43, 87, 69, 99};

// "<id>;heuristic;<makespan>;<time>;<schedule>" for example instance id.
inline std::string ExampleUpper(int id, int delay, int time) {
  const int makespan = kExampleMakespans[id - 1] + delay;
  return std::to_string(id) + ";heuristic;" + std::to_string(makespan) + ";" + std::to_string(time) + ";" +
         kExampleSchedules[id - 1] + std::to_string(makespan) + "\n";
}

#endif
