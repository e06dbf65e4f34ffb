// --shard K/N of the commands that work instance by instance over a
// dataset (solve, bound): the instances whose position among the
// dataset's instance rows (1 for the first) is K modulo N, so that N
// processes with K = 1 .. N cover the dataset once.
#ifndef ORVANEL_SHARDOPTION_H
#define ORVANEL_SHARDOPTION_H

#include <string>

// "K/N" with 1 <= K <= N (digits only): true with both.
bool ReadShard(const std::string& text, int& k, int& n);
// The refusal of a malformed --shard, on standard error.
void RefuseShard(const std::string& text);

#endif
