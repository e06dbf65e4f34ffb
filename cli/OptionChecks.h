// Checks of option values that CLI11's own checks let through or refuse in
// words a person cannot read: each refusal is a usage error (exit 2) with
// a plain message naming the option.
//  - OutputFileCheck: a file name to write; an empty one ("") is refused,
//    never taken for standard output or for no file at all.
//  - SecondsCheck(most): a number of seconds from 0 to most; "nan", "inf",
//    negative and larger values are refused.
//  - InstanceIdCheck: an instance ID, 1 or more.
#ifndef ORVANEL_OPTIONCHECKS_H
#define ORVANEL_OPTIONCHECKS_H

#include <CLI/CLI.hpp>

CLI::Validator OutputFileCheck();
CLI::Validator SecondsCheck(double most);
CLI::Validator InstanceIdCheck();

#endif
