// A file's whole text, and a text written as a whole file, for tests.
#ifndef ORVANEL_FILETEXT_H
#define ORVANEL_FILETEXT_H

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines of a file, without their line ends.
inline std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Moves the modification time of path seconds later than it is, as a save
// that much later would: a test of a cache that watches the time sets it
// instead of sleeping until the clock has moved on.
inline bool SetModifiedLater(const std::string& path, int seconds) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_sec += seconds;
  return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

#endif
