// A file's whole text, and a text written as a whole file, for tests.
#ifndef ORVANEL_FILETEXT_H
#define ORVANEL_FILETEXT_H

#include <fstream>
#include <sstream>
#include <string>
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

#endif
