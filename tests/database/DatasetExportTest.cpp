// The export of a dataset: numbers and texts as JSON and CSV write them,
// and the whole text of a small dataset in both forms.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DatasetExport.h"
#include "InstanceTestSupport.h"

namespace {
// The twenty indicator fields, from Sum PT to # Modes, that follow the CPM field of an instance
// row. The leading semicolon lets the text be appended directly after that field's 38. Decimals
// use the comma of the dataset files, and the -1 stands in the RF/NR column, where the exports are
// expected to give null in JSON and an empty field in CSV.
const std::string kIndicators = ";158;30;1,400;0,331;0,276;0,482;0,010;0,705;0,393;4;0,250;1,000;0,398;0,456;0;-1;"
                                "0,000;0,000;0,000;1,000";
}  // namespace

TEST(DatasetExport, Numbers) {
  // The expected text keeps the digits after the decimal mark, so "0,250" gives 0.250 and not
  // 0.25. A plus sign, extra leading zeros and the sign of a zero go, while a missing leading zero
  // is added: ",5" gives 0.5. Digits must follow a decimal mark, and blanks, exponents and
  // hexadecimal forms are refused.
  struct Case {
    const char* text;
    const char* number;  // null: no number
  } cases[] = {{"43", "43"},     {"0,250", "0.250"}, {"1.5", "1.5"},    {"-1", "-1"},   {"007", "7"},
               {"0", "0"},       {"+3", "3"},        {",5", "0.5"},     {"-0", "0"},    {"-0,000", "0.000"},
               {"CPM", nullptr}, {"", nullptr},      {"4,", nullptr},   {"1e5", nullptr}, {"1,2,3", nullptr},
               {"-", nullptr},   {" 4", nullptr},    {"4 ", nullptr},   {"0x10", nullptr}};
  for (const Case& c : cases) {
    std::string number;
    const bool read = NumberText(c.text, number);
    EXPECT_EQ(read, c.number != nullptr) << c.text;
    // A null expectation must not reach the text comparison below, which would read through the
    // null pointer. A wrongly accepted text has already failed the check above.
    if (read && c.number) {
      EXPECT_EQ(number, c.number) << c.text;
    }
  }
}

TEST(DatasetExport, JsonStrings) {
  // Bytes that do not form valid UTF-8 are converted one by one: the cut sequence E2 82 becomes C3
  // A2 and C2 82. ED A0 80 would encode the surrogate U+D800, so its three bytes are converted the
  // same way.
  struct Case {
    const char* text;
    const char* json;
  } cases[] = {{"plain", "\"plain\""},
               {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
               {"a\tb\nc\rd\x01", "\"a\\tb\\nc\\rd\\u0001\""},
               {"J\xC3\xBCrgens", "\"J\xC3\xBCrgens\""},  // UTF-8 stays
               {"J\xFCrgens", "\"J\xC3\xBCrgens\""},      // Latin-1 becomes UTF-8
               {"\xE2\x82\xAC", "\"\xE2\x82\xAC\""},
               {"\xE2\x82", "\"\xC3\xA2\xC2\x82\""},      // a cut sequence is Latin-1
               {"\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xC2\x80\""}};  // no surrogates
  for (const Case& c : cases) {
    std::string out;
    AppendJsonString(out, c.text);
    EXPECT_EQ(out, c.json) << c.text;
  }
}

TEST(DatasetExport, SmallDatasetAsJsonAndCsv) {
  TCSVTable table;
  // Row 1 has all 34 fields, a comma in its file name and a -1 indicator. Row 2 stops after CPM,
  // has texts as references, no optimum and a CPM of -1. Row 3 has only four fields and is left
  // out of both exports. In the record set, the author holds a Latin-1 byte, and # Note has no key
  // of its own, so it lands under "other".
  TableFromText(table, "Title;Two \"rows\"\nFormat;sm\n"
                       "ID;Ref1;Ref2;Ref3;LB value;LB ref;LB time;UB value;UB ref;UB time;OPT value;OPT ref;OPT time;"
                       "CPM;Sum PT\n"
                       "1;j30/j301,1.sm;0;0;43;2;120;43;2;7;43;2;9;38" + kIndicators + "\n"
                       "2;morph.rcp;res.txt;B1;54;CPM;0;176;Sum PT;0;0;0;0;-1\n"
                       "3;short.rcp;0;0\n"
                       "# Record sets:\n"
                       "ID;2\n# Author(s);A. \xFC\n# Reference;R\n# Note;n\n# Date;2026\n");
  std::string json;
  TExportOutcome outcome = ExportJson(table, "set.csv", json);
  EXPECT_EQ(outcome.instances, 2);
  EXPECT_EQ(outcome.recordSets, 1);
  // Neither the references CPM and Sum PT nor the indicators absent from row 2 count as failed
  // numbers.
  EXPECT_EQ(outcome.notNumbers, 0);
  // The whole text is compared, so key order, spacing and line breaks are part of the expectation.
  // The table stores each bound as value, reference, time, but the export writes value, time,
  // reference: 43;2;120 becomes value 43, time 120, reference 2.
  EXPECT_EQ(json,
            "{\"dataset\": \"set.csv\", \"title\": \"Two \\\"rows\\\"\", \"description\": null, \"format\": \"sm\",\n"
            "  \"instances\": [\n"
            "    {\"id\": 1, \"file\": \"j30/j301,1.sm\", \"resource_file\": null, \"resource_block\": null, "
            "\"critical_path\": 38, \"lower_bound\": {\"value\": 43, \"time\": 120, \"reference\": 2}, "
            "\"upper_bound\": {\"value\": 43, \"time\": 7, \"reference\": 2}, \"optimum\": {\"value\": 43, \"time\": 9, "
            "\"reference\": 2}, \"indicators\": {\"Sum PT\": 158, \"# Act\": 30, \"CNC\": 1.400, \"OS\": 0.331, "
            "\"SP/I2\": 0.276, \"AD/I3\": 0.482, \"LA/I4\": 0.010, \"I5\": 0.705, \"TF/I6\": 0.393, \"# RR\": 4, "
            "\"RF/RR\": 0.250, \"RU/RR\": 1.000, \"RS/RR\": 0.398, \"RC/RR\": 0.456, \"# NR\": 0, \"RF/NR\": null, "
            "\"RU/NR\": 0.000, \"RS/NR\": 0.000, \"RC/NR\": 0.000, \"# Modes\": 1.000}},\n"
            "    {\"id\": 2, \"file\": \"morph.rcp\", \"resource_file\": \"res.txt\", \"resource_block\": \"B1\", "
            "\"critical_path\": null, \"lower_bound\": {\"value\": 54, \"time\": 0, \"reference\": \"CPM\"}, "
            "\"upper_bound\": {\"value\": 176, \"time\": 0, \"reference\": \"Sum PT\"}, \"optimum\": null, "
            "\"indicators\": {\"Sum PT\": null, \"# Act\": null, \"CNC\": null, \"OS\": null, \"SP/I2\": null, "
            "\"AD/I3\": null, \"LA/I4\": null, \"I5\": null, \"TF/I6\": null, \"# RR\": null, \"RF/RR\": null, "
            "\"RU/RR\": null, \"RS/RR\": null, \"RC/RR\": null, \"# NR\": null, \"RF/NR\": null, \"RU/NR\": null, "
            "\"RS/NR\": null, \"RC/NR\": null, \"# Modes\": null}}\n"
            "  ],\n"
            "  \"record_sets\": [\n"
            "    {\"number\": 2, \"author\": \"A. \xC3\xBC\", \"reference\": \"R\", \"date\": \"2026\", "
            "\"hardware\": null, \"stop_criteria\": null, \"submission_date\": null, \"other\": [[\"# Note\", \"n\"]]}\n"
            "  ]}\n");

  std::string csv;
  outcome = ExportCsv(table, csv);
  EXPECT_EQ(outcome.instances, 2);
  // Only the file name with a comma is quoted, and what is null in the JSON is an empty field
  // here. The title and the record sets do not appear.
  EXPECT_EQ(csv,
            "ID,File,Resource file,Resource block,CPM,LB value,LB time,LB ref,UB value,UB time,UB ref,OPT value,"
            "OPT time,OPT ref,Sum PT,# Act,CNC,OS,SP/I2,AD/I3,LA/I4,I5,TF/I6,# RR,RF/RR,RU/RR,RS/RR,RC/RR,# NR,"
            "RF/NR,RU/NR,RS/NR,RC/NR,# Modes\n"
            "1,\"j30/j301,1.sm\",,,38,43,120,2,43,7,2,43,9,2,158,30,1.400,0.331,0.276,0.482,0.010,0.705,0.393,4,0.250,"
            "1.000,0.398,0.456,0,,0.000,0.000,0.000,1.000\n"
            "2,morph.rcp,res.txt,B1,,54,0,CPM,176,0,Sum PT,,,,,,,,,,,,,,,,,,,,,,,\n");

  // Streamed to a file, the same texts.
  for (bool asJson : {true, false}) {
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE((asJson ? ExportJson(table, "set.csv", file) : ExportCsv(table, file)).written);
    // The export leaves the position at the end of the file, so without this the loop would read
    // nothing.
    std::rewind(file);
    std::string streamed;
    // c is an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(file)) != EOF;) streamed += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(streamed, asJson ? json : csv);
  }
}

TEST(DatasetExport, FieldsThatAreNoNumberAreCountedAndNull) {
  TCSVTable table;
  // Counting fields from 0, the texts that are no number are 4x in field 4 (LB value), abc in
  // field 9 (UB time) and n/a in field 14 (Sum PT).
  TableFromText(table, "1;a.sm;0;0;4x;1;0;50;1;abc;0;0;0;38;n/a\n");
  std::string json;
  TExportOutcome outcome = ExportJson(table, "d.csv", json);
  EXPECT_EQ(outcome.notNumbers, 3);
  // Row and column both count from 0, and the row is that of the table, which has no header rows
  // here.
  EXPECT_EQ(outcome.firstNotNumberRow, 0);
  EXPECT_EQ(outcome.firstNotNumberColumn, 4);
  // A bad value makes the whole bound null, while a bad time makes only the time null and keeps
  // the value 50.
  EXPECT_NE(json.find("\"lower_bound\": null, \"upper_bound\": {\"value\": 50, \"time\": null"), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"Sum PT\": null"), std::string::npos);
}

// A bound is written when its value is above 0, whatever way the number
// is written; 0 in any form, negative values and no numbers are null.
TEST(DatasetExport, ABoundIsWrittenWhenAboveZero) {
  struct TCase {
    const char* value;
    const char* json;  // the lower bound's value, or "null"
  };
  // The cases 0,5 and 0,001 would fail if the value were cut to a whole number before the
  // comparison with 0.
  const TCase cases[] = {{"0", "null"},   {"-0", "null"},  {"0,0", "null"},  {"0.000", "null"},     {"00", "null"},
                         {"-2", "null"},  {"abc", "null"}, {"0,5", "0.5"},   {"0,001", "0.001"},   {"+3", "3"},
                         {"007", "7"},    {"12", "12"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.value);
    TCSVTable table;
    // The tested value is the LB value, followed by reference 1 and time 3. The upper bound of 50
    // stays the same in each case.
    TableFromText(table, std::string("1;a.sm;0;0;") + c.value + ";1;3;50;1;0;0;0;0;38\n");
    std::string json;
    ExportJson(table, "d.csv", json);
    // Including the time ties the match to the complete number: for 12 the text must continue with
    // a comma and time 3.
    const std::string expected = std::string(c.json) == "null"
                                     ? "\"lower_bound\": null"
                                     : std::string("\"lower_bound\": {\"value\": ") + c.json + ", \"time\": 3";
    EXPECT_NE(json.find(expected), std::string::npos) << json;
  }
}
