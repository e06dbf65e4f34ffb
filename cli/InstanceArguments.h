// The instance file a command names (info, convert): its format and its
// load, with the command line's messages and exit codes.
#ifndef ORVANEL_INSTANCEARGUMENTS_H
#define ORVANEL_INSTANCEARGUMENTS_H

#include <string>

class CRCPSP;

// The load format of a file: the text given with option (a name or its
// number) when given, else from the file's extension.  -1, with a message
// on stderr naming the choices, when neither decides.
int ChooseInstanceFormat(const std::string& file, const std::string& given, const char* option);

// The name of a load format ("psplib", ...; "unknown" for none).
const char* InstanceFormatName(int code);

// Loads file into engine in the format; kExitDone when it loaded.  A file
// that does not open gives 2 ("cannot open FILE"), one the reader refuses
// 1 ("cannot read FILE as FORMAT" and the reader's reason), on stderr.
int LoadInstanceFile(CRCPSP& engine, const std::string& file, int format);

#endif
