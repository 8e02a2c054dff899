/*
 * Turns manifest text into a flat list of elements in one forward pass. ReadXml keeps a cursor at
 * the start of the next construct, and each turn of its loop consumes one text run, comment,
 * declaration, end tag or start tag. A stack of open elements supplies the parent path for a new
 * element and the place where text is collected, so nesting survives only in the paths. The first
 * malformed construct ends the read with a message and a byte position.
 */
#include "tools/exe_check/manifest_xml.h"

#include <cctype>

namespace exe_check {
namespace {

// Cuts at the first colon, so "asmv3:application" gives "application". The result is a view into
// the argument and lives no longer than that text.
std::string_view LocalName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Goes once from left to right and never rereads what it replaced: "&amp;lt;" becomes "&lt;", not
// "<". An ampersand that starts none of the five entities stays as it is.
std::string Unescape(std::string_view s) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool done = false;
    for (const auto& [entity, c] : kEntities) {
      if (s.substr(i, entity.size()) == entity) {
        out += c;
        i += entity.size();
        done = true;
        break;
      }
    }
    if (!done) out += s[i++];
  }
  return out;
}

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return std::string(s.substr(a, b - a));
}

// Bytes from 0x80 up count as name characters, so a UTF-8 name is taken whole.
bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '_' || c == '-' ||
         c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

std::optional<std::vector<XmlElement>> ReadXml(std::string_view s, std::string& error) {
  std::vector<XmlElement> out;
  std::vector<size_t> open;  // indices into `out` of the elements not yet closed
  // Names as written, pushed and popped together with `open`. End tags are matched with their
  // prefix, which the paths drop.
  std::vector<std::string> names;
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);  // a UTF-8 byte order mark
  size_t i = 0;
  auto fail = [&](const std::string& what) {
    error = what + " at byte " + std::to_string(i);
    return std::nullopt;
  };
  while (i < s.size()) {
    if (s[i] != '<') {
      const size_t next = s.find('<', i);
      const std::string_view text = s.substr(i, next == std::string_view::npos ? s.size() - i : next - i);
      if (!open.empty()) out[open.back()].text += Unescape(text);
      else if (!Trim(text).empty()) return fail("text outside the root");
      if (next == std::string_view::npos) break;
      i = next;
      continue;
    }
    if (s.substr(i, 4) == "<!--") {
      // The search starts behind the opening four characters, so that the dashes of "<!-->" do not
      // close their own comment.
      const size_t end = s.find("-->", i + 4);
      if (end == std::string_view::npos) return fail("an open comment");
      i = end + 3;
      continue;
    }
    if (s.substr(i, 2) == "<?") {
      const size_t end = s.find("?>", i + 2);
      if (end == std::string_view::npos) return fail("an open declaration");
      i = end + 2;
      continue;
    }
    if (s.substr(i, 2) == "</") {
      const size_t end = s.find('>', i);
      if (end == std::string_view::npos) return fail("an open end tag");
      const std::string name = Trim(s.substr(i + 2, end - i - 2));
      if (names.empty() || names.back() != name) return fail("a stray </" + name + ">");
      out[open.back()].text = Trim(out[open.back()].text);
      open.pop_back();
      names.pop_back();
      i = end + 1;
      continue;
    }
    // A start tag: its name, its attributes, and whether it closes itself.
    size_t p = i + 1;
    while (p < s.size() && NameChar(s[p])) ++p;
    const std::string name(s.substr(i + 1, p - i - 1));
    // "<!DOCTYPE" and "<![CDATA[" end here too, as '!' is not a name character.
    if (name.empty()) return fail("a tag without a name");
    XmlElement element;
    element.path = (open.empty() ? "" : out[open.back()].path + "/") + std::string(LocalName(name));
    for (;;) {
      while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
      if (p >= s.size()) return fail("an open tag");
      if (s[p] == '>' || s.substr(p, 2) == "/>") break;
      const size_t at = p;
      while (p < s.size() && NameChar(s[p])) ++p;
      const std::string_view attribute = s.substr(at, p - at);
      while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
      if (attribute.empty() || p >= s.size() || s[p] != '=') return fail("a bad attribute");
      ++p;
      while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
      if (p >= s.size() || (s[p] != '"' && s[p] != '\'')) return fail("an unquoted attribute");
      const char quote = s[p];
      const size_t end = s.find(quote, p + 1);
      if (end == std::string_view::npos) return fail("an open attribute value");
      // LocalName would turn "xmlns:asmv3" into "asmv3", which could overwrite a real attribute of
      // that name.
      if (attribute != "xmlns" && attribute.substr(0, 6) != "xmlns:")
        element.attributes[std::string(LocalName(attribute))] = Unescape(s.substr(p + 1, end - p - 1));
      p = end + 1;
    }
    // The loop above stops only at '>' or "/>", so a slash here has its '>' behind it.
    const bool empty = s[p] == '/';
    i = p + (empty ? 2 : 1);
    out.push_back(std::move(element));
    if (!empty) {
      open.push_back(out.size() - 1);
      names.push_back(name);
    }
  }
  if (!open.empty()) return fail("<" + names.back() + "> not closed");
  if (out.empty()) return fail("no element");
  return out;
}

}  // namespace exe_check
