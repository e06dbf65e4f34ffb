// Two results files that two processes upload into one dataset at once:
// the bundled example's six PSPLIB j30 instances, repeated so that an
// upload takes long enough to overlap with the other, with the bounds a
// reset gives (critical path, sum of processing times).  One results file
// holds a schedule (upper bound) for every row, the other a lower bound
// (the known optimum) for every row; neither contradicts the other.
#ifndef ORVANEL_TWOWRITERS_H
#define ORVANEL_TWOWRITERS_H

#include <string>

namespace two_writers {

struct TInstance {
  const char* file;
  int cpm, sumPT, optimum, makespan;
  const char* schedule;  // start times of the example's results file
};

// The example's instances, their CPM, Sum PT, optimum and a schedule.
const TInstance kInstances[6] = {
    {"j301_1.sm", 38, 158, 43, 43,
     "0;8;0;0;10;31;8;4;6;6;16;13;4;15;16;13;23;10;13;25;29;29;36;38;32;25;15;32;18;41;35;43"},
    {"j305_3.sm", 54, 176, 76, 87,
     "0;0;10;17;29;14;46;29;56;10;41;23;28;28;37;10;37;14;59;59;41;56;65;69;45;37;65;47;72;82;73;87"},
    {"j3013_2.sm", 32, 147, 62, 69,
     "0;9;0;0;14;6;17;4;17;13;23;14;49;44;30;19;21;27;35;21;36;39;45;33;41;41;54;56;63;63;65;69"},
    {"j3025_1.sm", 63, 175, 93, 99,
     "0;0;9;19;16;32;58;9;29;42;19;28;19;46;66;49;36;42;26;49;56;58;62;67;74;77;77;86;90;89;90;99"},
    {"j3037_4.sm", 62, 190, 83, 85,
     "0;0;0;6;1;1;9;9;19;24;12;19;34;13;34;40;61;40;24;40;56;48;61;51;51;66;61;56;68;77;77;85"},
    {"j3046_5.sm", 56, 191, 57, 59,
     "0;0;0;0;9;38;12;6;12;15;9;15;46;3;12;30;23;33;20;31;30;24;35;42;24;38;42;40;50;50;50;59"},
};

// The dataset: rows 1..6*copies, the instances read from instanceFolder.
inline std::string Dataset(const std::string& instanceFolder, int copies) {
  std::string text =
      "Title;two writers\nFormat;sm\nID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;"
      "OPT ref;OPT time;CPM\n";
  for (int i = 0; i < 6 * copies; i++) {
    const TInstance& instance = kInstances[i % 6];
    text += std::to_string(i + 1) + ";" + instanceFolder + "/" + instance.file + ";0;0;" +
            std::to_string(instance.cpm) + ";CPM;0;" + std::to_string(instance.sumPT) + ";Sum PT;0;0;0;0;" +
            std::to_string(instance.cpm) + "\n";
  }
  return text + "# Record sets:\n";
}

inline std::string Header(const std::string& author) {
  return "# Author(s);" + author + "\n# Reference;" + author +
         " results\n# Date;2026\n# Hardware / software;a laptop\n# Stop criteria;none\n# Submission date;2026\n"
         "ID;Type;Value;Time;Solution\n";
}

// A schedule (heuristic upper bound) for every row.
inline std::string UpperBounds(int copies) {
  std::string text = Header("upper");
  for (int i = 0; i < 6 * copies; i++)
    text += std::to_string(i + 1) + ";heuristic;" + std::to_string(kInstances[i % 6].makespan) + ";5;" +
            kInstances[i % 6].schedule + "\n";
  return text;
}

// A lower bound (the optimum) for every row.
inline std::string LowerBounds(int copies) {
  std::string text = Header("lower");
  for (int i = 0; i < 6 * copies; i++)
    text += std::to_string(i + 1) + ";lower bound;" + std::to_string(kInstances[i % 6].optimum) + ";7\n";
  return text;
}

}  // namespace two_writers

#endif
