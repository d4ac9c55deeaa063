#pragma once

#include <pugixml.hpp>

namespace nk {

/// The deepest nesting the game's XML readers accept. Its files nest a dozen levels; a
/// file far deeper is broken, and the recursive walks over it would run out of stack.
inline constexpr int kMaxXmlNesting = 256;

/// The first node, in document order, that lies more than `levels` levels below `top`
/// (top's children are level 1); an empty node when there is none. Walks without
/// recursion, so any depth is safe to ask about.
inline pugi::xml_node NodeDeeperThan(const pugi::xml_node& top, int levels) {
    pugi::xml_node node = top.first_child();
    int depth = 1;
    while (node) {
        if (depth > levels)
            return node;
        if (pugi::xml_node child = node.first_child()) {
            node = child;
            ++depth;
            continue;
        }
        while (!node.next_sibling()) {
            node = node.parent();
            --depth;
            if (!node || node == top)
                return {};
        }
        node = node.next_sibling();
    }
    return {};
}

}  // namespace nk
