#pragma once
// Shared by the XML readers (property lists, tile maps): parsing a text with
// pugixml and turning byte offsets into line numbers for error messages.
#include <pugixml.hpp>

#include <string>

#include "engine/res/load_result.h"

namespace engine::detail {

class XmlSource {
 public:
  // Parses text; on failure error() says where and why.
  XmlSource(std::string text, std::string fileName);

  bool ok() const { return ok_; }
  const LoadError& error() const { return error_; }
  const pugi::xml_document& doc() const { return doc_; }
  const std::string& fileName() const { return fileName_; }

  int lineOf(const pugi::xml_node& node) const;
  int lineOfOffset(ptrdiff_t offset) const;
  LoadError errorAt(const pugi::xml_node& node, const std::string& message) const;

 private:
  std::string text_;
  std::string fileName_;
  pugi::xml_document doc_;
  bool ok_ = false;
  LoadError error_;
};

// "<dict>" for an element node.
std::string elementName(const pugi::xml_node& node);

}  // namespace engine::detail
