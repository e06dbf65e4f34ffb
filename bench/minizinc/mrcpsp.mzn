% A plain multi-mode RCPSP: a mode and a start per task, precedences with
% the chosen durations, one cumulative per renewable resource over the
% chosen durations and requests, the non-renewable stocks, makespan
% minimised.  The peer of orvanel's solver in bench/solve-vs-minizinc.py.
include "cumulative.mzn";

int: n_res;                            % renewable resources
array[1..n_res] of int: rc;
int: n_nres;                           % non-renewable resources
array[1..n_nres] of int: nc;
int: n_tasks;
int: n_opt;                            % modes over all tasks
array[1..n_tasks] of set of int: modes;
array[1..n_opt] of int: mdur;
array[1..n_res, 1..n_opt] of int: mrr;
array[1..n_nres, 1..n_opt] of int: mnr;
array[1..n_tasks] of set of int: suc;

int: t_max = sum(i in 1..n_tasks)(max([mdur[o] | o in modes[i]]));
array[1..n_tasks] of var 0..t_max: s;
array[1..n_tasks] of var 1..n_opt: m;
array[1..n_tasks] of var 0..max(mdur): d;
var 0..t_max: objective;

constraint forall(i in 1..n_tasks)(m[i] in modes[i] /\ d[i] = mdur[m[i]]);
constraint forall(i in 1..n_tasks, j in suc[i])(s[i] + d[i] <= s[j]);
constraint forall(r in 1..n_res)(cumulative(s, d, [mrr[r, m[i]] | i in 1..n_tasks], rc[r]));
constraint forall(r in 1..n_nres)(sum(i in 1..n_tasks)(mnr[r, m[i]]) <= nc[r]);
constraint forall(i in 1..n_tasks)(s[i] + d[i] <= objective);

solve minimize objective;
output ["makespan = \(objective);\n"];
