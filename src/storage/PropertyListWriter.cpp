#include "storage/PropertyListWriter.h"

#include <sstream>

#include <pugixml.hpp>

#include "platform/io/Log.h"
#include "storage/NumberText.h"
#include "storage/PropertyListReader.h"

namespace {

class Builder {
 public:
  bool SaveDict(pugi::xml_node parent, const GameEnginePropertyList& table, int depth) {
    if (depth > PropertyListReader::kMaxDepth) return false;
    pugi::xml_node dict = parent.append_child("dict");
    for (const auto& e : table) {
      dict.append_child("key").text().set(e.key.c_str());
      if (!SaveValue(dict, e.value, depth)) {
        failedKey_ = e.key;
        Log::Error("GameEnginePropertyList: failed to save value to plist node: " + e.key);
        return false;
      }
    }
    return true;
  }

  bool SaveValue(pugi::xml_node parent, const PropertyListValue& v, int depth) {
    using K = PropertyListValue::Kind;
    auto element = [&](const char* name, const std::string& text) {
      parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
    };
    switch (v.kind()) {
      case K::String: {
        pugi::xml_node s = parent.append_child("string");
        if (!v.get<std::string>()->empty())
          s.append_child(pugi::node_pcdata).set_value(v.get<std::string>()->c_str());
        return true;
      }
      case K::Int16:
      case K::Int32:
      case K::Int64:
        element("integer", v.ToText());
        return true;
      case K::Float:
        element("real", NumberText::FormatFloat(*v.get<float>()));
        return true;
      case K::Double:
        element("real", NumberText::FormatDouble(*v.get<double>()));
        return true;
      case K::Date:
        element("date", v.get<DateTime>()->ToRoundTripUtc());
        return true;
      case K::Bool:
        parent.append_child(*v.get<bool>() ? "true" : "false");
        return true;
      case K::Dict:
        return SaveDict(parent, *v.dict(), depth + 1);
      case K::Array: {
        if (depth + 1 > PropertyListReader::kMaxDepth) return false;
        pugi::xml_node array = parent.append_child("array");
        for (const PropertyListValue& e : *v.array())
          if (!SaveValue(array, e, depth + 1)) return false;
        return true;
      }
      default:
        element("data", v.ToText());
        return true;
    }
  }

  std::string failedKey_;
};

std::string Serialise(const pugi::xml_document& doc, bool indent) {
  std::ostringstream out;
  unsigned flags = indent ? pugi::format_indent : pugi::format_raw;
  doc.save(out, "  ", flags | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string text = out.str();
  // pugixml writes a carriage return in text as it is, and every XML reader
  // turns it into a line feed; a reference keeps it. Only text holds one.
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\r')
      escaped += "&#13;";
    else
      escaped += c;
  }
  return escaped;
}

void AddProlog(pugi::xml_document& doc) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  doc.append_child(pugi::node_doctype)
      .set_value(
          "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
          "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
}

}  // namespace

std::optional<std::string> PropertyListWriter::Write(const GameEnginePropertyList& table,
                                                     Options options, std::string* error) {
  pugi::xml_document doc;
  AddProlog(doc);
  pugi::xml_node plist = doc.append_child("plist");
  plist.append_attribute("version") = "1.0";
  Builder b;
  if (!b.SaveDict(plist, table, 1)) {
    if (error)
      *error = b.failedKey_.empty() ? "the table nests too deep to be written"
                                    : "cannot write the value of '" + b.failedKey_ + "'";
    return std::nullopt;
  }
  std::string text = Serialise(doc, options.indent);
  if (!options.indent) {
    // pugixml ends the document with a line break; the file is one line.
    while (!text.empty() && text.back() == '\n') text.pop_back();
  }
  // What is written must read back: the reader refuses larger documents.
  if (text.size() > PropertyListReader::kMaxDocumentBytes) {
    if (error)
      *error = "the document would be " + std::to_string(text.size()) +
               " bytes, more than the 16 MiB that can be read back";
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> PropertyListWriter::WriteValue(const PropertyListValue& value,
                                                          Options options) {
  pugi::xml_document doc;
  Builder b;
  if (!b.SaveValue(doc, value, 0)) return std::nullopt;
  return Serialise(doc, options.indent);
}
