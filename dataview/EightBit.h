// Conversions between the 8-bit texts of the files and the database and
// the toolkit's strings.
//
// FromEightBit reads UTF-8 when the text is valid UTF-8 and Latin-1
// otherwise, so that no byte of a file is lost from view.  PathOf gives a
// name chosen in a dialog as the bytes the file system knows it by.
#ifndef ORVANEL_EIGHTBIT_H
#define ORVANEL_EIGHTBIT_H

#include <string>

#include <wx/string.h>

wxString FromEightBit(const char* text);
inline wxString FromEightBit(const std::string& text) { return FromEightBit(text.c_str()); }
std::string PathOf(const wxString& name);
wxString NameOfPath(const std::string& path);

#endif
