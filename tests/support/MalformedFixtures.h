// The malformed instance files of tests/engines/rcpsp/fixtures/malformed,
// one or more per layout, each with the line and a key phrase of the
// reason its reader must give.  The engine tests load them; the command
// tests run orvanel info on them.
#ifndef ORVANEL_MALFORMED_FIXTURES_H
#define ORVANEL_MALFORMED_FIXTURES_H

// Pairs malformed inputs with the refusal expected for them, as constant data without code of its
// own. A row carries the input side (file name and layout, the layout both as a word and as a
// number) and the answer side (line and part of the reason), so one table can serve runs of the
// program and direct loads. Rows are filled by position: swapping the two neighbouring ints still
// compiles, and a row cut short gets a null phrase. The strings are literals, so nothing is
// allocated or freed.
struct TMalformedFixture {
  // A bare name, to which the user of the table must add the folder. The extension is part of the
  // key: cut_in_half and repeated_successor exist both as .sm and as .rcp, with other lines and
  // phrases. It does not replace the format, since .sm and .mm rows both use psplib.
  const char* file;    // under tests/engines/rcpsp/fixtures/malformed/
  // Must name the same layout as code in the same row; nothing in the struct ties the two
  // together. The pairs used are psplib 0, patterson 1, binpacking 2, jobshop 3, dimacs 4,
  // openshop 5, boctor 6 and combined 7.
  const char* format;  // the orvanel info format name
  // The kind of number CheckInstanceInput hands to SetParameter(0, ...) before Load; there 1 reads
  // the Patterson copy back, as in the patterson rows here. The groups of the table do not follow
  // the order of these numbers, so a row's position says nothing about its code.
  int code;            // its LoadFormat
  int line;
  // Only a piece of the reason, to be searched for and not compared for equality: "three entries
  // per term" starts in mid-sentence, and others stop before the reason ends. The name and line
  // prefix is left out, as line holds that number. Rewording a reader's message means changing the
  // phrase here too.
  const char* phrase;
};

// The size comes from the rows and there is no end marker, so loop over the array itself and a new
// row is included. Being const at namespace scope, it is private to each source file that includes
// the header. Self loops and cycles share one phrase because arcs must run from a lower to a
// higher number, which already rules out both. In durations_overflow.rcp each duration fits 32
// bits alone; only the sum, 2147483653, passes the limit of 2147483647, by 6.
const TMalformedFixture kMalformedFixtures[] = {
    // PSPLIB single-mode
    {"negative_duration.sm", "psplib", 0, 30, "the duration of job 2 mode 1 is -3: it cannot be negative"},
    {"successor_beyond_jobs.sm", "psplib", 0, 20, "successor \"99\" of job 2 is outside the jobs 1..6"},
    {"self_loop.sm", "psplib", 0, 21, "arc 3 -> 3 does not run from a lower to a higher number"},
    {"repeated_successor.sm", "psplib", 0, 20, "job 2 lists successor 4 twice"},
    {"cycle.sm", "psplib", 0, 23, "arc 5 -> 2 does not run from a lower to a higher number"},
    {"header_too_few_jobs.sm", "psplib", 0, 22, "successor \"6\" of job 4 is outside the jobs 1..5 the header announces"},
    {"header_too_many_jobs.sm", "psplib", 0, 25, "the precedence table ends after job 6; the header announces 8 jobs"},
    {"precedence_line_deleted.sm", "psplib", 0, 22, "expected job 4, found job \"5\""},
    {"successor_count_too_high.sm", "psplib", 0, 22, "job 4 announces 2 successors but lists 1"},
    {"cut_in_half.sm", "psplib", 0, 31, "the file ends inside the requests table, at job 4 of 6"},
    {"request_missing.sm", "psplib", 0, 33, "expected 5 numbers (job, mode, duration and 2 requests), found 4"},
    {"request_extra.sm", "psplib", 0, 33, "unexpected \"7\" after the requests for the 2 resources"},
    {"request_row_deleted.sm", "psplib", 0, 31, "expected job 3, found \"4\""},
    {"availability_missing.sm", "psplib", 0, 38, "expected the availability of resource 2 (of 2) at the end of the line"},
    {"availability_not_a_number.sm", "psplib", 0, 38, "expected the availability of resource 2, found \"x\""},
    {"request_beyond_32_bits.sm", "psplib", 0, 31, "for resource 2 is beyond the 32-bit range"},
    {"duration_not_a_number.sm", "psplib", 0, 33, "expected the duration of job 5 mode 1, found \"4d\""},
    {"no_requests_table.sm", "psplib", 0, 29, "expected the requests table"},
    {"no_availabilities.sm", "psplib", 0, 35, "the file ends without the availabilities of the 2 resources"},
    {"no_header.sm", "psplib", 0, 2, "the precedence table begins before the header gave the number of renewable"},
    {"project_information_jobs.sm", "psplib", 0, 15, "the project information announces 5 jobs, the header 6 with source"},
    {"renewable_not_a_number.sm", "psplib", 0, 9, "expected the number of renewable resources after \":\", found \"two\""},
    // Whole numbers only, as in every other layout: nothing truncated.
    {"decimal_request.sm", "psplib", 0, 30, "expected the request of job 2 mode 1, found \"2.9\""},
    {"exponent_duration.sm", "psplib", 0, 32, "expected the duration of job 4 mode 1, found \"1e9\""},
    {"decimal_availability.sm", "psplib", 0, 38, "expected the availability of resource 2, found \"12.9\""},
    // PSPLIB multi-mode
    {"mode_skipped.mm", "psplib", 0, 30, "expected mode 2 of job 2, found \"3\""},
    {"modes_missing.mm", "psplib", 0, 33, "job 3 lists 2 of the 3 modes its precedence line announces"},
    {"no_modes.mm", "psplib", 0, 20, "the number of modes of job 2 is 0, outside 1..100"},
    {"negative_nonrenewable.mm", "psplib", 0, 39, "the availability of resource 2 is -9: it cannot be negative"},
    {"mode_request_missing.mm", "psplib", 0, 32, "job 3 mode 2: expected 4 numbers (mode, duration and 2 requests)"},
    // Patterson
    {"cut_in_half.rcp", "patterson", 1, 5, "the file ends where the duration of activity 3 was expected"},
    {"backward_arc.rcp", "patterson", 1, 8, "arc 5 -> 2 does not run from a lower to a higher number"},
    {"repeated_successor.rcp", "patterson", 1, 5, "activity 2 lists successor 4 twice"},
    {"successor_beyond_activities.rcp", "patterson", 1, 6, "successor 1 of activity 3 is 99, outside 1..6"},
    {"negative_request.rcp", "patterson", 1, 7, "the request of activity 4 for resource 1 is -1: it cannot be negative"},
    {"header_too_few_activities.rcp", "patterson", 1, 7, "successor 1 of activity 4 is 6, outside 1..5"},
    {"header_too_many_activities.rcp", "patterson", 1, 9, "the file ends where the duration of activity 7"},
    {"successor_deleted.rcp", "patterson", 1, 6, "arc 2 -> 2 does not run from a lower to a higher number"},
    {"not_a_number.rcp", "patterson", 1, 6, "expected the request of activity 3 for resource 2, found \"x\""},
    {"trailing_record.rcp", "patterson", 1, 10, "unexpected \"1\" after the last of the 6 activities"},
    {"sink_with_successor.rcp", "patterson", 1, 9, "the successor count of activity 6 is 1, outside 0..0"},
    // Times a schedule cannot hold: 2000000000 + 2 + 147483651 + ... .
    {"durations_overflow.rcp", "patterson", 1, 7,
     "the durations add up to 2147483653, beyond the 32-bit range of a schedule's times"},
    // Boctor
    {"backward_predecessor.prb", "boctor", 6, 5, "arc 3 -> 2 does not run from a lower to a higher number"},
    {"availability_missing.prb", "boctor", 6, 10, "the file ends where the availability of resource 2 was expected"},
    {"trailing.prb", "boctor", 6, 11, "unexpected \"9\" after the availabilities of the 2 resources"},
    {"no_modes.prb", "boctor", 6, 5, "the number of modes of activity 2 is 0, outside 1..100"},
    {"negative_duration.prb", "boctor", 6, 3, "the duration of activity 1 in mode 1 is -3: it cannot be negative"},
    {"repeated_predecessor.prb", "boctor", 6, 7, "activity 3 lists predecessor 1 twice"},
    {"predecessor_beyond.prb", "boctor", 6, 7, "predecessor 2 of activity 3 is 7, outside 1..3"},
    // Job shop
    {"machine_beyond.jss", "jobshop", 3, 6, "the machine of operation 3 of job 2 is 3, outside 0..2"},
    {"job_cut_short.jss", "jobshop", 3, 6, "the file ends where the machine of operation 3 of job 2 was expected"},
    {"extra_job.jss", "jobshop", 3, 7, "unexpected \"0\" after the 2 jobs the file announces"},
    {"negative_time.jss", "jobshop", 3, 5, "the processing time of operation 2 of job 1 is -4: it cannot be negative"},
    {"header_not_a_number.jss", "jobshop", 3, 4, "expected the number of machines, found \"three\""},
    // Open shop
    {"cut_short.os", "openshop", 5, 4, "the file ends where the processing time of job 2 on machine 2 was expected"},
    {"extra_time.os", "openshop", 5, 5, "unexpected \"7\" after the 2 jobs the file announces"},
    {"negative_time.os", "openshop", 5, 3, "the processing time of job 1 on machine 2 is -4: it cannot be negative"},
    {"capacity_missing.os", "openshop", 5, 2, "the file ends where the capacity of machine 1 was expected"},
    // Bin packing
    {"size_missing.bpp", "binpacking", 2, 5, "the file ends where the size of item 4 (of 4) was expected"},
    {"extra_size.bpp", "binpacking", 2, 7, "unexpected \"7\" after the 4 item sizes the first line announces"},
    {"negative_size.bpp", "binpacking", 2, 4, "the size of item 2 (of 4) is -5: it cannot be negative"},
    {"no_items.bpp", "binpacking", 2, 1, "the number of items is 0: it must be at least 1"},
    // DIMACS
    {"edge_count.col", "dimacs", 4, 3, "the problem line announces 5 edges, the file has 4"},
    {"node_beyond.col", "dimacs", 4, 7, "the second node of the edge is 6, outside 1..5"},
    {"second_problem_line.col", "dimacs", 4, 8, "a second problem line (the first is line 3)"},
    {"unknown_line.col", "dimacs", 4, 5, "expected a comment (c), problem (p), node (n) or edge (e) line, found \"x\""},
    {"edge_before_problem.col", "dimacs", 4, 1, "an edge line before the problem line"},
    {"no_problem_line.col", "dimacs", 4, 3, "an edge line before the problem line"},
    {"edge_not_a_number.col", "dimacs", 4, 6, "expected the second node of the edge, found \"two\""},
    // Combined satisfiability + Patterson
    {"no_satk.rcs", "combined", 7, 9, "the file ends without a \"<satk>\" line"},
    {"no_closing_satk.rcs", "combined", 7, 12, "the file ends without the \"</satk>\" line"},
    {"no_rcpsp.rcs", "combined", 7, 14, "the file ends without a \"<rcpsp>\" line before the project"},
    {"bad_literal.rcs", "combined", 7, 10, "expected an integer, found \"-3x\""},
    {"variable_beyond.rcs", "combined", 7, 11, "literal 9 names variable 9, beyond the 5 variables"},
    {"pseudo_boolean_layout.rcs", "combined", 7, 12, "three entries per term"},
    {"project_cut_short.rcs", "combined", 7, 20, "the file ends where the duration of activity 4 was expected"},
    {"project_backward_arc.rcs", "combined", 7, 21, "arc 4 -> 2 does not run from a lower to a higher number"},
};

#endif
