#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace nk::profilexml {

/// A place where a profile document differs from the layout the writer produces. It
/// carries the byte offset of the node at fault so the message can name the line.
class Fault : public std::runtime_error {
public:
    Fault(ptrdiff_t offset, const std::string& message) : std::runtime_error(message), _offset(offset) {}
    ptrdiff_t Offset() const { return _offset; }

private:
    ptrdiff_t _offset;
};

/// "True" or "False", as the document writes booleans.
const char* BoolText(bool value);
/// True or false in any letter case, blanks around ignored; anything else is a Fault.
bool ParseBool(std::string_view text, ptrdiff_t offset);
/// A decimal 32-bit integer with an optional sign, blanks around ignored; else a Fault.
int ParseInt(std::string_view text, ptrdiff_t offset);

void SetAttribute(pugi::xml_node element, const char* name, std::string_view value);
void SetAttribute(pugi::xml_node element, const char* name, int value);
void SetAttribute(pugi::xml_node element, const char* name, bool value);

/// A text attribute; a missing one reads as empty text.
std::string TextAttribute(const pugi::xml_node& element, const char* name);
/// Number and flag attributes must be present and well formed, else a Fault.
int IntAttribute(const pugi::xml_node& element, const char* name);
bool BoolAttribute(const pugi::xml_node& element, const char* name);

/// A child element holding `value` as its text; an empty value gives an empty element.
void AppendText(pugi::xml_node parent, const char* name, std::string_view value);
void AppendInt(pugi::xml_node parent, const char* name, int value);
void AppendBool(pugi::xml_node parent, const char* name, bool value);

/// The text of an element that holds no elements itself (empty text for an empty
/// element); a Fault when it holds elements.
std::string ElementText(const pugi::xml_node& element);
int ElementInt(const pugi::xml_node& element);
bool ElementBool(const pugi::xml_node& element);

/// Walks the child elements of one element in document order, as the reader takes
/// them: each step names the element it expects there.
class Children {
public:
    explicit Children(const pugi::xml_node& parent);

    /// The next child element, which must be named `name`; else a Fault.
    pugi::xml_node Expect(const char* name);

private:
    pugi::xml_node _parent;
    pugi::xml_node _next;
};

/// The child elements of a record, which must number exactly `count`; they are taken by
/// position, whatever their names.
std::vector<pugi::xml_node> RecordFields(const pugi::xml_node& record, size_t count);

/// Calls `read` on each item element of a wrapper in order. An element of another name
/// is a Fault when it is reached, so the items before it have been read.
void ForEachItem(const pugi::xml_node& wrapper, const char* item,
                 const std::function<void(const pugi::xml_node&)>& read);

/// A wrapper holding one item element per text, in order.
void WriteTextList(pugi::xml_node parent, const char* wrapper, const char* item,
                   const std::vector<std::string>& texts);
/// Reads the next wrapper of `children` into `texts`, appending item by item, so a
/// fault keeps the items before it. An empty item reads as empty text.
void ReadTextList(Children& children, const char* wrapper, const char* item, std::vector<std::string>& texts);

}  // namespace nk::profilexml
