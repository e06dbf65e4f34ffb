// 8-bit texts to the toolkit's strings and back.
#include "EightBit.h"

#include <wx/strconv.h>

wxString FromEightBit(const char* text) {
  if (text == nullptr || *text == '\0') return wxString();
  wxString utf8 = wxString::FromUTF8(text);
  if (!utf8.empty()) return utf8;
  return wxString(text, wxConvISO8859_1);
}

std::string PathOf(const wxString& name) {
  auto bytes = name.fn_str();
  if (bytes.data() != nullptr && (bytes.length() > 0 || name.empty())) return std::string(bytes.data(), bytes.length());
  // A name the file system encoding cannot express: keep its UTF-8 form.
  return name.utf8_string();
}

wxString NameOfPath(const std::string& path) {
  wxString name(path.c_str(), *wxConvFileName);
  return name.empty() ? FromEightBit(path) : name;
}
