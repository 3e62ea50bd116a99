/*
 * Parses XML text once at construction and keeps its own copy, so that byte offsets reported by
 * pugixml can later be turned into line numbers for errors.
 */
#include "engine/res/xml_source.h"

#include <algorithm>

namespace engine::detail {

XmlSource::XmlSource(std::string text, std::string fileName) : text_(std::move(text)), fileName_(std::move(fileName)) {
  // parse_default keeps offsets meaningful (no in-place buffer of our own).
  pugi::xml_parse_result r = doc_.load_buffer(text_.data(), text_.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) {
    error_ = LoadError{fileName_, lineOfOffset(r.offset), "", std::string("malformed XML: ") + r.description()};
    return;
  }
  ok_ = true;
}

int XmlSource::lineOfOffset(ptrdiff_t offset) const {
  if (offset < 0) return 0;
  size_t end = std::min(static_cast<size_t>(offset), text_.size());
  return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(end), '\n'));
}

int XmlSource::lineOf(const pugi::xml_node& node) const { return lineOfOffset(node.offset_debug()); }

LoadError XmlSource::errorAt(const pugi::xml_node& node, const std::string& message) const {
  return LoadError{fileName_, lineOf(node), elementName(node), message};
}

std::string elementName(const pugi::xml_node& node) {
  if (!node) return "";
  return std::string("<") + node.name() + ">";
}

}  // namespace engine::detail
