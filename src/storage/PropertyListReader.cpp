/*
 * Turns XML property-list text into a table in stages: a scan of the raw text, the pugixml parse,
 * a depth check, a check of the outer elements, and then a recursive load. The stages before the
 * load leave the table untouched; the load adds entries as it goes, so a late error can leave a
 * partly filled table. Loader's two methods call each other for nested values, and a false from
 * either one ends the whole load. One Reporter per call carries the last message back to the entry
 * points that return it.
 */
#include "storage/PropertyListReader.h"

#include <pugixml.hpp>

#include "platform/io/FileOps.h"
#include "platform/io/Log.h"
#include "storage/NumberText.h"
#include "storage/Utf8.h"

namespace {

// Collects the last message for callers that want it, and logs every one.
struct Reporter {
  std::string last;
  void Error(std::string line) {
    Log::Error(line);
    // The last message wins. As an error passes outwards each level reports again, so callers
    // receive the outermost line while the log keeps the inner cause as well.
    last = std::move(line);
  }
};

bool StartsWith(std::string_view s, std::size_t at, std::string_view what) {
  return s.substr(at, what.size()) == what;
}

// What pugixml lets through: checked on the raw text, outside comments, CDATA
// sections and processing instructions, where '&' and '<!' mean nothing.
std::optional<std::string> CheckRawText(std::string_view s) {
  if (s.size() > PropertyListReader::kMaxDocumentBytes) return "the document is larger than 16 MiB";
  if (s.find('\0') != std::string_view::npos) return "the document holds a NUL character";
  if (!Utf8::IsValid(s)) return "the document is not valid UTF-8";
  // A document type leaves `end` empty, so the scan carries on inside it and still finds an
  // "<!ENTITY" in its internal subset.
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '<' && i + 1 < s.size() && (s[i + 1] == '!' || s[i + 1] == '?')) {
      std::string_view end;
      if (StartsWith(s, i, "<!--"))
        end = "-->";
      else if (StartsWith(s, i, "<![CDATA["))
        end = "]]>";
      else if (StartsWith(s, i, "<?"))
        end = "?>";
      else if (StartsWith(s, i, "<!ENTITY"))
        return "the document declares entities";
      if (!end.empty()) {
        std::size_t close = s.find(end, i + 2);
        if (close == std::string_view::npos) return std::nullopt;  // the XML parser reports it
        // Stops on the last character of the terminator, since the loop's own step moves past it.
        // For "<!--a-->" at 0 the terminator is found at 5, and i becomes 5 + 3 - 1 = 7.
        i = close + end.size() - 1;
      }
    } else if (c == '&' && i + 1 < s.size() && s[i + 1] == '#') {
      std::size_t j = i + 2;
      // XML allows only a lower-case x here, so "&#X41;" is refused as malformed.
      bool hex = j < s.size() && s[j] == 'x';
      if (hex) ++j;
      std::uint32_t cp = 0;
      std::size_t digits = 0;
      for (; j < s.size() && s[j] != ';'; ++j, ++digits) {
        char d = s[j];
        int v = d >= '0' && d <= '9'          ? d - '0'
                : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                              : -1;
        if (v < 0 || digits > 8) return "the document holds a malformed character reference";
        // For "&#x41;" cp goes from 0 to 4 and then to 4 * 16 + 1 = 65.
        cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
      }
      // Catches a reference that is never closed by a semicolon, and the empty "&#;".
      if (j == s.size() || digits == 0) return "the document holds a malformed character reference";
      if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return "the document refers to a character that does not exist";
      i = j;
    }
  }
  return std::nullopt;
}

// The deepest nesting of elements, walked without recursion.
int Depth(const pugi::xml_node& root) {
  int depth = 0, deepest = 0;
  pugi::xml_node n = root.first_child();
  if (!n) return 0;
  depth = 1;
  while (n) {
    // Text inside the deepest value does not count as a level.
    if (n.type() == pugi::node_element) deepest = std::max(deepest, depth);
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n && !n.next_sibling() && n != root) {
      n = n.parent();
      --depth;
    }
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return deepest;
}

// Blank CDATA is not skipped: inside a dict or array it counts as a node and makes the load fail.
bool IsBlankText(const pugi::xml_node& n) {
  if (n.type() != pugi::node_pcdata) return false;
  for (const char* p = n.value(); *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
  return true;
}

// Joins the pieces because a comment or CDATA section splits text into several nodes: "a<!--x-->b"
// gives "ab". Text inside child elements is left out.
std::string TextOf(const pugi::xml_node& n) {
  std::string out;
  for (pugi::xml_node c : n.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
  return out;
}

std::string Describe(const pugi::xml_node& n) {
  if (n.type() == pugi::node_element) return std::string("<") + n.name() + ">, " + n.name();
  if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) return "text, ";
  return "node, ";
}

class Loader {
 public:
  explicit Loader(Reporter& r) : r_(r) {}

  // Children are taken in pairs: an empty keyNode means the next node is a key, a set one means it
  // is that key's value. The key's element name is checked only once its value turns up. `depth`
  // is the level of this dict, with the root dict at 1.
  bool LoadDict(GameEnginePropertyList& table, const pugi::xml_node& node, int depth) {
    if (std::string_view(node.name()) != "dict") {
      r_.Error("GameEnginePropertyList: attempted to load an dict from a non-array node type: " +
               Describe(node));
      return false;
    }
    // Still needed after the check in LoadDocument: an empty dict at level 513 is element level
    // 514, which that check lets through.
    if (depth > PropertyListReader::kMaxDepth) return TooDeep();
    pugi::xml_node keyNode;
    for (pugi::xml_node child : node.children()) {
      if (IsBlankText(child)) continue;
      if (!keyNode) {
        keyNode = child;
        continue;
      }
      if (std::string_view(keyNode.name()) != "key" || keyNode.type() != pugi::node_element) {
        r_.Error("GameEnginePropertyList: the plist being loaded may be corrupt.");
        return false;
      }
      std::string key = TextOf(keyNode);
      ValueObject value;
      if (!LoadValue(value, child, depth)) {
        r_.Error("GameEnginePropertyList: did not load plist value correctly for key in node: " +
                 key + ", " + Describe(child));
        return false;
      }
      // Moved in: a nested table is not copied at every level.
      if (!value.val || !table.AddKeyValueToDict(key, std::move(*value.val))) {
        r_.Error(
            "GameEnginePropertyList: failed to add key value to dict when loading plist from dict");
        return false;
      }
      keyNode = pugi::xml_node();
    }
    // A last key without a value is ignored.
    return true;
  }

  // `depth` is the level of the container around the node, so a nested dict or array lies at depth
  // + 1. Whenever this returns true `out.val` is set, which the array branch relies on when it
  // dereferences it.
  bool LoadValue(ValueObject& out, const pugi::xml_node& node, int depth) {
    // Text and CDATA nodes get an empty name and so end in the error branch.
    std::string_view name = node.type() == pugi::node_element ? node.name() : "";
    if (name == "string" || name == "data") {
      out.val = PropertyListValue(TextOf(node));
    } else if (name == "integer") {
      std::string text = TextOf(node);
      auto v = NumberText::ParseInt32(text);
      // An empty integer element fails here as well; it does not count as 0.
      if (!v) return Bad("not a 32-bit integer", text);
      out.val = PropertyListValue(*v);
    } else if (name == "real") {
      std::string text = TextOf(node);
      auto v = NumberText::ParseFloat(text);
      if (!v) return Bad("not a real number", text);
      out.val = PropertyListValue(*v);
    } else if (name == "date") {
      std::string text = TextOf(node);
      auto v = DateTime::Parse(text);
      if (!v) return Bad("not a date", text);
      out.val = PropertyListValue(*v);
    } else if (name == "true" || name == "false") {
      out.val = PropertyListValue(name == "true");
    } else if (name == "dict") {
      // The nested table is filled apart from its parent, so a failure inside drops it whole. What
      // survives an error is what had already been added to the caller's own table.
      GameEnginePropertyList table;
      if (!LoadDict(table, node, depth + 1)) return false;
      out.val = PropertyListValue(std::move(table));
    } else if (name == "array") {
      if (depth + 1 > PropertyListReader::kMaxDepth) return TooDeep();
      PropertyListArray list;
      for (pugi::xml_node child : node.children()) {
        // A container holding nothing but whitespace keeps that as a text node; skipping it makes
        // the list empty.
        if (IsBlankText(child)) continue;
        ValueObject element;
        if (!LoadValue(element, child, depth + 1)) return false;
        list.push_back(std::move(*element.val));
      }
      out.val = PropertyListValue(std::move(list));
    } else {
      r_.Error("GameEnginePropertyList: attempted to load a value from a non value type node: " +
               Describe(node));
      return false;
    }
    return true;
  }

 private:
  bool Bad(std::string_view what, std::string_view text) {
    // Quotes at most 64 bytes, so that a huge value does not flood the log.
    std::string shown(text.substr(0, 64));
    r_.Error("GameEnginePropertyList: " + std::string(what) + ": '" + shown + "'");
    return false;
  }
  bool TooDeep() {
    r_.Error("GameEnginePropertyList: the plist nests deeper than " +
             std::to_string(PropertyListReader::kMaxDepth) + " levels");
    return false;
  }

  Reporter& r_;
};

bool LoadDocument(GameEnginePropertyList& table, std::string_view xml, std::string_view source,
                  Reporter& r) {
  // An empty source marks a document given as text and changes how the messages name it.
  const bool fromText = source.empty();
  const std::string where = fromText ? std::string("(text)") : std::string(source);
  if (auto bad = CheckRawText(xml)) {
    r.Error("GameEnginePropertyList: " + *bad + ": " + where);
    return false;
  }
  pugi::xml_document doc;
  // The second option keeps whitespace-only text when it is an element's sole child, so a string
  // made of one blank keeps it. Whitespace between sibling elements is dropped.
  unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
  pugi::xml_parse_result res =
      doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
  if (!res) {
    r.Error("GameEnginePropertyList: XML error: " + std::string(res.description()) + " at byte " +
            std::to_string(res.offset) + ": " + where);
    return false;
  }
  // Two levels for "plist" and its "dict", then the table's own nesting.
  if (Depth(doc) > PropertyListReader::kMaxDepth + 2) {
    r.Error("GameEnginePropertyList: the plist nests deeper than " +
            std::to_string(PropertyListReader::kMaxDepth) + " levels: " + where);
    return false;
  }
  // With these options the declaration, document type and comments leave no nodes, so they do not
  // get in the way of the root element.
  pugi::xml_node plist = doc.last_child();
  if (!plist || plist.type() != pugi::node_element || std::string_view(plist.name()) != "plist") {
    r.Error("GameEnginePropertyList: plist file missing <plist> nodes. " + where);
    return false;
  }
  // Only the first child that is not blank is looked at; whatever follows the dict is ignored.
  pugi::xml_node dict = plist.first_child();
  while (dict && IsBlankText(dict)) dict = dict.next_sibling();
  if (!dict || std::string_view(dict.name()) != "dict") {
    r.Error(fromText ? std::string("GameEnginePropertyList: missing root dict from plist from text")
                     : "GameEnginePropertyList: missing root dict from plist file: " + where);
    return false;
  }
  Loader loader(r);
  return loader.LoadDict(table, dict, 1);
}

}  // namespace

// The message goes to the log alone, and after a false the table may hold part of the document.
bool PropertyListReader::Load(GameEnginePropertyList& table, std::string_view xml,
                              std::string_view source) {
  Reporter r;
  return LoadDocument(table, xml, source, r);
}

// Starts from an empty table and discards it on error, so the caller never sees a partial one.
std::optional<GameEnginePropertyList> PropertyListReader::Parse(std::string_view xml,
                                                                std::string* error) {
  Reporter r;
  GameEnginePropertyList table;
  if (!LoadDocument(table, xml, {}, r)) {
    if (error) *error = r.last;
    return std::nullopt;
  }
  return table;
}

std::optional<GameEnginePropertyList> PropertyListReader::LoadFile(
    const std::filesystem::path& path, std::string* error) {
  std::string why;
  // The same size limit is passed to the read, so it applies before the text reaches the parser.
  auto text = Files::ReadAll(path, kMaxDocumentBytes, &why);
  if (!text) {
    std::string line = "GameEnginePropertyList: cannot read '" + path.string() + "': " + why;
    Log::Error(line);
    if (error) *error = line;
    return std::nullopt;
  }
  Reporter r;
  GameEnginePropertyList table;
  if (!LoadDocument(table, *text, path.string(), r)) {
    if (error) *error = r.last;
    return std::nullopt;
  }
  return table;
}
