% A plain single-mode RCPSP: start times, precedences, one cumulative per
% renewable resource, makespan minimised.  The peer of orvanel's solver in
% bench/solve-vs-minizinc.py.
include "cumulative.mzn";

int: n_res;
array[1..n_res] of int: rc;           % capacities
int: n_tasks;
array[1..n_tasks] of int: d;          % durations
array[1..n_res, 1..n_tasks] of int: rr;  % requests
array[1..n_tasks] of set of int: suc;    % successors

int: t_max = sum(d);
array[1..n_tasks] of var 0..t_max: s;
var 0..t_max: objective;

constraint forall(i in 1..n_tasks, j in suc[i])(s[i] + d[i] <= s[j]);
constraint forall(r in 1..n_res)(cumulative(s, d, [rr[r, i] | i in 1..n_tasks], rc[r]));
constraint forall(i in 1..n_tasks)(s[i] + d[i] <= objective);

solve minimize objective;
output ["makespan = \(objective);\n"];
