// A small checker of well-formed XML for tests of written SVG: one root
// element, tags that nest and close, attributes quoted and unique, only the
// predefined and numeric entities, no "<" or bare "&" in text.  It also
// counts the elements by their class attribute.
//
// It is no validating parser (no DTD, no namespaces beyond the names), but
// catches what a writer of XML gets wrong: unescaped texts, unclosed or
// crossed tags, stray characters after the root.
#ifndef ORVANEL_XMLCHECK_H
#define ORVANEL_XMLCHECK_H

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

// Filled while the tags are read, so after a failure the maps and rootName still hold what was
// counted up to that point. Check error before relying on them.
struct TXmlCheck {
  std::string error;                    // empty when well-formed
  std::map<std::string, int> classes;   // class attribute -> elements
  std::map<std::string, int> elements;  // element name -> count
  std::string rootName;
};

namespace xmlcheck {
// The cast matters because std::isalpha is undefined for negative values, which a plain char can
// hold for bytes of 0x80 and up.
inline bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }
inline bool NameChar(char c) {
  return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

// Checks the entities and characters of a text or attribute value.
inline bool CheckText(const std::string& text, bool attribute, std::string& error) {
  for (std::size_t i = 0; i < text.size(); i++) {
    // Unsigned, so that UTF-8 bytes of 0x80 and up don't compare as negative and fail the control
    // character test below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      error = "control character in text";
      return false;
    }
    if (c == '<') {
      error = "'<' in " + std::string(attribute ? "an attribute" : "text");
      return false;
    }
    if (c != '&') continue;
    const std::size_t end = text.find(';', i);
    if (end == std::string::npos) {
      error = "bare '&'";
      return false;
    }
    // For "&amp;" at i = 0, end is 4 and name is "amp". In "a & b; c" the name is " b", which is
    // reported as an unknown entity, not as a bare '&'.
    const std::string name = text.substr(i + 1, end - i - 1);
    static const std::set<std::string> known = {"amp", "lt", "gt", "quot", "apos"};
    bool ok = known.count(name) > 0;
    if (!ok && name.size() > 1 && name[0] == '#') {
      ok = true;
      const bool hex = name[1] == 'x';
      // The digits start after "#x" or "#": "#x41" is tested from index 2 as hexadecimal, "#65"
      // from index 1 as decimal.
      for (std::size_t k = hex ? 2 : 1; k < name.size(); k++)
        if (!(hex ? std::isxdigit(static_cast<unsigned char>(name[k])) : std::isdigit(static_cast<unsigned char>(name[k]))))
          ok = false;
    }
    if (!ok) {
      error = "unknown entity &" + name + ";";
      return false;
    }
    i = end;
  }
  return true;
}
}  // namespace xmlcheck

inline TXmlCheck CheckXml(const std::string& xml) {
  using namespace xmlcheck;
  TXmlCheck result;
  // Names of the elements still open, innermost last. An end tag must match the last one, which is
  // what catches crossed tags.
  std::vector<std::string> open;
  bool rootSeen = false, rootClosed = false;
  std::size_t i = 0;
  // Reports i, which moves only once a whole construct is accepted, so the offset is where the
  // faulty text run or tag begins, not the exact character.
  auto fail = [&](const std::string& what) {
    result.error = what + " at offset " + std::to_string(i);
    return result;
  };
  // Recognised only at offset 0. After leading whitespace, "<?xml" reaches the start tag code and
  // fails there as a bad tag name.
  if (xml.compare(0, 5, "<?xml") == 0) {
    std::size_t end = xml.find("?>");
    if (end == std::string::npos) return fail("unclosed declaration");
    i = end + 2;
  }
  while (i < xml.size()) {
    if (xml[i] != '<') {
      std::size_t end = xml.find('<', i);
      std::string text = xml.substr(i, end == std::string::npos ? std::string::npos : end - i);
      bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
      // Whitespace before and after the root is allowed, such as a final newline.
      if (!blank && (open.empty())) return fail("text outside the root element");
      std::string error;
      if (!CheckText(text, false, error)) return fail(error);
      i = end == std::string::npos ? xml.size() : end;
      continue;
    }
    if (xml.compare(i, 4, "<!--") == 0) {
      // The search starts behind "<!--", so the dashes of the opening can't also serve as the
      // closing ones in "<!-->".
      std::size_t end = xml.find("-->", i + 4);
      if (end == std::string::npos) return fail("unclosed comment");
      i = end + 3;
      continue;
    }
    if (xml.compare(i, 2, "</") == 0) {
      std::size_t end = xml.find('>', i);
      if (end == std::string::npos) return fail("unclosed end tag");
      std::string name = xml.substr(i + 2, end - i - 2);
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
      if (open.empty() || open.back() != name) return fail("end tag </" + name + "> does not match");
      open.pop_back();
      // An empty stack after a pop means the root itself has ended; from here only blanks and
      // comments may follow.
      if (open.empty()) rootClosed = true;
      i = end + 1;
      continue;
    }
    // A start tag.
    if (rootClosed) return fail("a second root element");
    std::size_t k = i + 1;
    // "<!DOCTYPE" and "<![CDATA[" also end here, since '!' can't start a name.
    if (k >= xml.size() || !NameStart(xml[k])) return fail("bad tag name");
    std::size_t nameEnd = k;
    while (nameEnd < xml.size() && NameChar(xml[nameEnd])) nameEnd++;
    std::string name = xml.substr(k, nameEnd - k);
    k = nameEnd;
    std::set<std::string> attributes;
    std::string cls;
    bool empty = false;
    // Reads attribute by attribute instead of searching for '>', because a quoted value may
    // contain '>' itself.
    while (true) {
      while (k < xml.size() && std::isspace(static_cast<unsigned char>(xml[k]))) k++;
      if (k >= xml.size()) return fail("unclosed start tag");
      if (xml[k] == '>') {
        k++;
        break;
      }
      if (xml.compare(k, 2, "/>") == 0) {
        empty = true;
        k += 2;
        break;
      }
      if (!NameStart(xml[k])) return fail("bad attribute in <" + name + ">");
      std::size_t a = k;
      while (k < xml.size() && NameChar(xml[k])) k++;
      std::string attribute = xml.substr(a, k - a);
      if (!attributes.insert(attribute).second) return fail("attribute " + attribute + " twice");
      while (k < xml.size() && std::isspace(static_cast<unsigned char>(xml[k]))) k++;
      if (k >= xml.size() || xml[k] != '=') return fail("attribute without value");
      k++;
      while (k < xml.size() && std::isspace(static_cast<unsigned char>(xml[k]))) k++;
      if (k >= xml.size() || (xml[k] != '"' && xml[k] != '\'')) return fail("unquoted attribute value");
      const char quote = xml[k];
      // Only the same quote character ends the value, so the other kind may appear inside it.
      std::size_t close = xml.find(quote, k + 1);
      if (close == std::string::npos) return fail("unclosed attribute value");
      std::string value = xml.substr(k + 1, close - k - 1);
      std::string error;
      if (!CheckText(value, true, error)) return fail(error);
      if (attribute == "class") cls = value;
      k = close + 1;
    }
    if (!rootSeen) {
      rootSeen = true;
      result.rootName = name;
    } else if (open.empty()) {
      return fail("a second root element");
    }
    result.elements[name]++;
    // The whole value is one key: class="a b" counts under "a b", not under "a" and "b". A missing
    // or empty class isn't counted.
    if (!cls.empty()) result.classes[cls]++;
    if (empty) {
      // A self-closed element is never pushed, so with nothing open it is the root, complete at
      // once, as in "<svg/>".
      if (open.empty()) rootClosed = true;
    } else {
      open.push_back(name);
    }
    i = k;
  }
  // Empty input, or input of only blanks and comments, ends here.
  if (!rootSeen) return fail("no root element");
  if (!open.empty()) return fail("<" + open.back() + "> not closed");
  return result;
}

#endif
