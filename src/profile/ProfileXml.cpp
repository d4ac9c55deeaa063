/*
 * Holds the XML reading and writing steps the profile classes share. Writers append attributes and
 * elements, while readers take them back strictly and throw a Fault with a byte offset at the
 * first mismatch. Children walks the top-level lists in order, ForEachItem walks the items in one
 * list, and RecordFields and the Element functions take an item apart. Number and flag text from
 * attributes and from elements ends up in the same ParseInt and ParseBool.
 */
#include "profile/ProfileXml.h"

#include <fmt/format.h>

#include <charconv>

namespace nk::profilexml {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// For " 12 " the first kept index is 1 and the last is 2, giving the two characters "12". Text
// made only of blanks has to leave early, since substr would throw for a start at npos.
std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds the ASCII letters only, so the result does not depend on the locale.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Returns the node itself if it is an element, else the next sibling that is one, passing over
// text between elements. At the end of the siblings pugixml gives a null node, which stops the
// loop and is returned.
pugi::xml_node NextElement(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element) {
        node = node.next_sibling();
    }
    return node;
}

pugi::xml_node FirstElement(const pugi::xml_node& parent) {
    return NextElement(parent.first_child());
}

// pugixml answers a missing attribute with a null handle whose value is empty text. Checking here
// lets the message say that the attribute is absent rather than malformed.
pugi::xml_attribute RequiredAttribute(const pugi::xml_node& element, const char* name) {
    pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) {
        throw Fault(element.offset_debug(),
                    fmt::format("<{}> lacks the attribute '{}'", element.name(), name));
    }
    return attribute;
}

}  // namespace

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

bool ParseBool(std::string_view text, ptrdiff_t offset) {
    std::string_view word = Trim(text);
    if (EqualsIgnoringCase(word, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(word, "false")) {
        return false;
    }
    throw Fault(offset, fmt::format("'{}' is not True or False", text));
}

int ParseInt(std::string_view text, ptrdiff_t offset) {
    std::string_view digits = Trim(text);
    // from_chars takes a minus sign but not a plus sign.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') {
        digits.remove_prefix(1);
    }
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Three cases fail: no digits, a value outside int such as "3000000000", and characters left
    // over, as in "12x", where parsing stops before the end. "+5" gives 5, but "+-5" keeps its
    // plus sign above and so is refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw Fault(offset, fmt::format("'{}' is not a whole number", text));
    }
    return value;
}

void SetAttribute(pugi::xml_node element, const char* name, std::string_view value) {
    // The view need not end in a null character, which set_value relies on, so it is copied into a
    // string first.
    element.append_attribute(name).set_value(std::string(value).c_str());
}

void SetAttribute(pugi::xml_node element, const char* name, int value) {
    SetAttribute(element, name, std::string_view(fmt::format("{}", value)));
}

void SetAttribute(pugi::xml_node element, const char* name, bool value) {
    // The explicit string_view matters: a plain const char* would convert to bool first, pick this
    // same overload again and recurse without end.
    SetAttribute(element, name, std::string_view(BoolText(value)));
}

std::string TextAttribute(const pugi::xml_node& element, const char* name) {
    return element.attribute(name).value();
}

int IntAttribute(const pugi::xml_node& element, const char* name) {
    // The offset is the element's, so a message names the line where the element starts, even if
    // the attribute stands on a later one.
    return ParseInt(RequiredAttribute(element, name).value(), element.offset_debug());
}

bool BoolAttribute(const pugi::xml_node& element, const char* name) {
    return ParseBool(RequiredAttribute(element, name).value(), element.offset_debug());
}

void AppendText(pugi::xml_node parent, const char* name, std::string_view value) {
    pugi::xml_node element = parent.append_child(name);
    if (!value.empty()) {
        element.text().set(std::string(value).c_str());
    }
}

void AppendInt(pugi::xml_node parent, const char* name, int value) {
    AppendText(parent, name, fmt::format("{}", value));
}

void AppendBool(pugi::xml_node parent, const char* name, bool value) {
    AppendText(parent, name, BoolText(value));
}

// Nested elements are refused because text() gives only the first piece of text; content split by
// an element would otherwise be cut short unnoticed.
std::string ElementText(const pugi::xml_node& element) {
    if (pugi::xml_node inner = FirstElement(element)) {
        throw Fault(inner.offset_debug(),
                    fmt::format("<{}> holds the element <{}>", element.name(), inner.name()));
    }
    return element.text().get();
}

int ElementInt(const pugi::xml_node& element) {
    return ParseInt(ElementText(element), element.offset_debug());
}

bool ElementBool(const pugi::xml_node& element) {
    return ParseBool(ElementText(element), element.offset_debug());
}

Children::Children(const pugi::xml_node& parent) : _parent(parent), _next(FirstElement(parent)) {}

// Moves on only when the name matches. If Trophies is expected but Achievements comes next, the
// fault points at Achievements; if no element is left, it points at the parent. Elements after the
// last one asked for are not looked at.
pugi::xml_node Children::Expect(const char* name) {
    pugi::xml_node found = _next;
    if (!found) {
        throw Fault(_parent.offset_debug(),
                    fmt::format("<{}> ends where <{}> was expected", _parent.name(), name));
    }
    if (std::string_view(found.name()) != name) {
        throw Fault(found.offset_debug(),
                    fmt::format("<{}> found where <{}> was expected", found.name(), name));
    }
    _next = NextElement(found.next_sibling());
    return found;
}

// Gathers all the child elements before comparing the count, so callers can index up to count - 1
// without a check of their own.
std::vector<pugi::xml_node> RecordFields(const pugi::xml_node& record, size_t count) {
    std::vector<pugi::xml_node> fields;
    for (pugi::xml_node field = FirstElement(record); field; field = NextElement(field.next_sibling())) {
        fields.push_back(field);
    }
    if (fields.size() != count) {
        throw Fault(record.offset_debug(),
                    fmt::format("<{}> holds {} elements instead of {}", record.name(), fields.size(), count));
    }
    return fields;
}

void ForEachItem(const pugi::xml_node& wrapper, const char* item,
                 const std::function<void(const pugi::xml_node&)>& read) {
    for (pugi::xml_node node = FirstElement(wrapper); node; node = NextElement(node.next_sibling())) {
        // The string_view makes this compare the characters; two char pointers would compare
        // addresses.
        if (std::string_view(node.name()) != item) {
            throw Fault(node.offset_debug(), fmt::format("<{}> found in <{}>, which holds only <{}>",
                                                         node.name(), wrapper.name(), item));
        }
        read(node);
    }
}

void WriteTextList(pugi::xml_node parent, const char* wrapper, const char* item,
                   const std::vector<std::string>& texts) {
    // The wrapper is written even for an empty list, because Expect faults when it is absent.
    pugi::xml_node list = parent.append_child(wrapper);
    for (const std::string& text : texts) {
        AppendText(list, item, text);
    }
}

void ReadTextList(Children& children, const char* wrapper, const char* item,
                  std::vector<std::string>& texts) {
    ForEachItem(children.Expect(wrapper), item,
                [&](const pugi::xml_node& node) { texts.push_back(ElementText(node)); });
}

}  // namespace nk::profilexml
