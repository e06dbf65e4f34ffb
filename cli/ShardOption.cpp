// --shard K/N (see ShardOption.h).
#include "ShardOption.h"

#include <cstdio>

bool ReadShard(const std::string& text, int& k, int& n) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
  for (std::size_t i = 0; i < text.size(); i++)
    if (i != slash && (text[i] < '0' || text[i] > '9')) return false;
  // Six digits at most each: no overflow, and more shards than that are
  // no real use.
  if (slash > 6 || text.size() - slash - 1 > 6) return false;
  k = std::stoi(text.substr(0, slash));
  n = std::stoi(text.substr(slash + 1));
  return n >= 1 && k >= 1 && k <= n;
}

void RefuseShard(const std::string& text) {
  std::fprintf(stderr, "--shard %s: expected K/N with 1 <= K <= N, such as 2/8\n", text.c_str());
}
