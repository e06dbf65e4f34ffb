// The texts of a dataset as UTF-8 for what other programs read (JSON, web
// pages): dataset files are 8-bit text, mostly UTF-8 or ASCII, sometimes
// Latin-1 (an older file's author names).  Each valid UTF-8 sequence is
// kept as it is; any other byte is read as Latin-1.
#ifndef ORVANEL_TEXTENCODING_H
#define ORVANEL_TEXTENCODING_H

#include <string>

// Length of the valid UTF-8 sequence of 2 to 4 bytes at p (0 when it is
// none: an ASCII byte, a stray byte, an overlong form, a surrogate).
int Utf8SequenceLength(const unsigned char* p);

// text with every byte that begins no valid UTF-8 sequence read as Latin-1.
std::string Utf8Text(const std::string& text);

// Utf8Text for the text or an attribute value of HTML, XML or SVG: "&",
// "<", ">", '"' and "'" as entities, control characters (none is allowed
// in XML 1.0 but tab and line breaks) as blanks.
std::string MarkupText(const std::string& text);

#endif
