// Instance files of a dataset: LoadInstance finds the files behind one
// dataset row, loads them into a project engine and answers the row's ID.
//
// LoadInstance(session, datasetFile, engine, row, instanceFile,
//              instancePath, dataset, loaded) answers
//  - the ID (> 0) of an instance row (at least 13 fields, field 0 read as a
//    decimal integer above 0);
//  - 0 for any other row, for a negative row and for row == row count (the
//    engine is not touched);
//  - -1 for row > row count; the cached dataset and resource tables are
//    then emptied (the next call reads the files again).
// Callers walk a dataset with rows 0, 1, 2, ... until -1 and skip 0.
//
// Arguments: datasetFile names the dataset (the cache key; read with ";"
// when dataset is null and kept between calls); instanceFile receives field
// 1 of the row, instancePath the last morphology path tried; loaded (all
// three optional) receives whether the engine now holds this row's
// instance: its morphology file was read by the engine's Load and its
// resource file, when it names one, was available.  When loaded is false
// the engine is left empty (N = 0), so that no caller mistakes the previous
// instance for this one; when its morphology file opened but was refused,
// engine.LoadError() holds the reader's reason naming the path tried ("" when
// no file opened).
//
// Files: the morphology file is the morphology folder prefix followed by
// field 1 ("Ref1"); a field starting with "/" is used as it stands.  When
// field 2 ("Ref2") is not "0", the resource folder prefix followed by field
// 2 names a resource file of blank/tab separated tokens whose block for
// field 3 ("Ref3") replaces the instance's resource data:
//   a row "File <any> <key>" (exactly three tokens, the first such row);
//   from there the first row "Number ..." gives R (its last token);
//   after it, the first row "Resource ..." whose next row has exactly R
//   tokens; that next row holds the capacities; one row is skipped; the
//   next 30 rows hold the requests of activities 1..30 (only 1..N used,
//   a short row leaves the remaining resources unchanged).
// The block is applied (SetResources, SetAvailability, SetRequest, every
// request row padded to R entries) only when it is complete up to the
// capacities and R is within the engine's limit; then Prepare runs.
//
// Paths use "/" and are never rewritten.  Both prefixes start as "./" (the
// working folder) and are set back whenever a different dataset file name
// is seen or the table in use is empty.  A file that does not open is
// looked for once per dataset in the session's fallback folder of its kind
// (TSession::fallbackInstanceFolder, fallbackResourceFolder), which becomes
// the prefix when the file opens there; otherwise it leads to a folder
// prompt through the session's AskFolder, with the texts
//   "Instance %s, file %s does not open.\nSelect a path to morphology instances: "
//   "Instance %s, file %s does not open.\nSelect a path to resource instances: "
// (the busy dialog is closed first and, when it was open, opened again
// after the prompt); a chosen folder followed by "/" becomes the prefix for
// every later row of the dataset and the file is tried again.  A cancelled
// morphology prompt leaves the row not loaded.  A cancelled resource prompt
// also leaves the row not loaded and marks that resource path missing: later
// rows naming the same path are not prompted again and are not loaded
// (until another dataset is seen or the caches are emptied).
// A path longer than kMaxPathLength characters is not opened: the row is
// not loaded and LongPathText is shown (ShowMessage, "LoadInstance").
//
// Format: among the first ten rows of the table in use, before the first
// row of more than 12 fields, a row "Format;<text>" sets the session's
// format code (InstanceFormatCode; later rows override earlier ones).  The
// code starts at 1 in a fresh session and is kept across datasets: a
// dataset without a Format row uses the format of the dataset before it.
// LoadInstance sets the engine's LoadFormat (parameter 0) to it before Load.
//
// State kept between calls: session.instanceFiles (Session.h): the cached
// dataset table and its name, both prefixes, the resource table with its
// file name, the missing-resource mark, the format.  A cached table serves
// only while its file keeps the stamp it was read with (FileStamp.h: inode,
// size, times); a dataset or resource file saved since (by another
// process) is read again before the row is used, the folder prefixes of
// the dataset staying as they are.  Not reentrant on one session.
#ifndef ORVANEL_INSTANCEFILES_H
#define ORVANEL_INSTANCEFILES_H

#include <string>
#include <vector>

#include "CSVTable.h"
#include "InstanceFileState.h"

class CRCPSP;
class TSession;

// Paths of more than this many characters are refused.
const int kMaxPathLength = 4095;

int LoadInstance(TSession& session, const std::string& datasetFile, CRCPSP& engine, int row,
                 std::string* instanceFile = nullptr, std::string* instancePath = nullptr, TCSVTable* dataset = nullptr,
                 bool* loaded = nullptr);

// The files LoadInstance may read for instance row row of table (of the
// dataset datasetFile) without asking anyone: Ref1 under the session's
// prefix for the dataset ("./" for a dataset not seen before) and under
// its fallback instance folder, and likewise Ref2 when it names a resource
// file.  For a command that must not write over an input before it knows
// which of them is read.
std::vector<std::string> InstanceFilePlaces(const TSession& session, const std::string& datasetFile,
                                            const TCSVTable& table, int row);

// The LoadFormat a Format row's text gives, starting from current: "mm" or
// "sm" (whole text) 0, containing "rcp" 1, "prb" 6, "rcs" 7, tested in that
// order with later matches overriding; no match keeps current (the table
// of formats, rcpsp/InstanceFormats.h, holds these texts).
int InstanceFormatCode(const char* text, int current);
// The format a dataset table gives (its Format rows as described above).
int DatasetInstanceFormat(const TCSVTable& dataset, int current);

// "\nThe path <path> is longer than 4095 characters: the file is not opened."
std::string LongPathText(const std::string& path);
// The two endings of the folder prompts (they tell the prompts apart).
extern const char* const kMorphologyPromptTail;  // "Select a path to morphology instances: "
extern const char* const kResourcePromptTail;    // "Select a path to resource instances: "

#endif
